// The warm-up thread waits for the application object before it fills the font database; a
// start-up that never says the application is there, or says it and ends at once, must not leave
// that thread waiting.
#include "app/startupwarmup.h"
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

TEST(StartupWarmUp, EndsWhetherOrNotTheApplicationWasAnnounced)
{
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    std::thread([ended = std::move(ended)]() mutable {
        {
            StartupWarmUp warmUp;
            warmUp.waitForTables();
        }
        {
            StartupWarmUp warmUp;
            const StartupWarmUp::ApplicationScope scope(warmUp);
            warmUp.waitForTables();
        }
        {
            StartupWarmUp warmUp;
        }
        ended.set_value();
    }).detach();
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "a warm-up thread is still waiting";
        std::_Exit(1); // its thread cannot be joined
    }
}
