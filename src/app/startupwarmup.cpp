// FcInit is safe to race with another thread's first fontconfig call (the loser's configuration
// is dropped), but waiting before the first text keeps the work from being done twice. The code
// page tables are a function-local static: a reader on another thread waits for them. Qt's font
// database takes its own lock around filling it, so a main thread that asks for a font meanwhile
// waits for the list instead of reading half of it.
#include "app/startupwarmup.h"
#include "platform/codepage.h"
#include <QFontDatabase>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp()
    : m_thread([this] { run(); })
{
}

StartupWarmUp::~StartupWarmUp()
{
    finish();
}

// A start-up that ends before the application object exists must not leave the thread waiting
// for it; the thread then skips the font database.
void StartupWarmUp::finish()
{
    letFontsStart();
    if (m_thread.joinable())
        m_thread.join();
}

void StartupWarmUp::run()
{
    FcInit();
    canonicalOemTable();
    std::unique_lock lock(m_mutex);
    m_tablesReady = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_applicationReady; });
    lock.unlock();
    if (QGuiApplication::instance())
        QFontDatabase::families();
}

StartupWarmUp::ApplicationScope::ApplicationScope(StartupWarmUp &warmUp)
    : m_warmUp(warmUp)
{
    m_warmUp.letFontsStart();
}

StartupWarmUp::ApplicationScope::~ApplicationScope()
{
    m_warmUp.finish();
}

void StartupWarmUp::letFontsStart()
{
    {
        std::lock_guard lock(m_mutex);
        m_applicationReady = true;
    }
    m_changed.notify_all();
}

void StartupWarmUp::waitForTables()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_tablesReady; });
}
