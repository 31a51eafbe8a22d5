#pragma once
// Process-wide tables the first paint needs, built on a thread while the main thread starts the
// platform and then builds the window: fontconfig parses its configuration and maps its font
// caches (about as long as the platform's own start), the code page tables the list's marks read
// are asked of the text codecs byte by byte, and, once the application object exists, Qt's font
// database is filled from fontconfig's list (the window's first text waits for that on the
// database's own lock instead of filling it on the main thread) and the threads the first paint's
// fills run on are started.
#include <condition_variable>
#include <mutex>
#include <thread>

class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp(); // waits
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // Made just after the application object: the font database may be filled from then on, and
    // the filling is over before the application object goes.
    class ApplicationScope
    {
    public:
        explicit ApplicationScope(StartupWarmUp &warmUp);
        ~ApplicationScope();
        ApplicationScope(const ApplicationScope &) = delete;
        ApplicationScope &operator=(const ApplicationScope &) = delete;

    private:
        StartupWarmUp &m_warmUp;
    };

    // Returns once fontconfig and the tables are ready; Qt then finds fontconfig loaded instead
    // of loading it again.
    void waitForTables();

private:
    void run();
    static void startPaintThreads();
    void letFontsStart();
    void finish();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_tablesReady = false;
    bool m_applicationReady = false;
    std::thread m_thread; // last: it starts once the members above exist
};
