// FcInit is safe to race with another thread's first fontconfig call (the loser's configuration
// is dropped), but waiting before the first text keeps the work from being done twice. The code
// page tables are a function-local static: a reader on another thread waits for them.
#include "app/startupwarmup.h"
#include "platform/codepage.h"
#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp()
    : m_thread([] {
        FcInit();
        canonicalOemTable();
    })
{
}

StartupWarmUp::~StartupWarmUp()
{
    wait();
}

void StartupWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
