#pragma once
// Process-wide tables the first paint needs, built on a thread while the application object
// starts the platform: fontconfig parses its configuration and maps its font caches at the first
// text measured (about as long as the platform's own start), and the code page tables the list's
// marks read are asked of the text codecs byte by byte.
#include <thread>

class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp(); // waits
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // Returns once the tables are built; Qt then finds fontconfig loaded instead of loading it
    // again.
    void wait();

private:
    std::thread m_thread;
};
