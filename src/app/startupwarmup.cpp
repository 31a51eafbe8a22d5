// FcInit is safe to race with another thread's first fontconfig call (the loser's configuration
// is dropped), but waiting before the first text keeps the work from being done twice. The code
// page tables are a function-local static: a reader on another thread waits for them. Qt's font
// database takes its own lock around filling it, so a main thread that asks for a font meanwhile
// waits for the list instead of reading half of it.
// Qt's raster engine hands the spans of larger gradient fills (tab pages, buttons) to the global
// thread pool, whose threads are otherwise made at the first such fill, on the main thread, in
// the middle of the first paint. A fill that finds fewer threads than it has parts makes the
// rest itself, as before.
#include "app/startupwarmup.h"
#include "platform/codepage.h"
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <fontconfig/fontconfig.h>
#include <memory>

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
    if (!QGuiApplication::instance())
        return;
    QFontDatabase::families();
    startPaintThreads();
}

void StartupWarmUp::startPaintThreads()
{
    // Each task holds its thread until every one has started (or a moment has passed), so that
    // each gets a thread of its own; the window's first fills split into no more than a few.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable all;
        int started = 0;
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = std::min(pool->maxThreadCount(), 8);
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < threads; ++i)
        pool->start([gate, threads] {
            std::unique_lock lock(gate->mutex);
            if (++gate->started == threads)
                gate->all.notify_all();
            gate->all.wait_for(lock, std::chrono::milliseconds(200),
                               [&] { return gate->started == threads; });
        });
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
