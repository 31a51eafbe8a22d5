#pragma once
// Makes parts 0 .. parts - 1 on up to `threads` threads and hands each to use() on the calling
// thread, in order, as soon as it and every part before it are made: the calling thread uses
// (writes) while the others make what comes next. At most `ahead` parts are made and not yet
// used, so the memory stays a few parts whatever their number. The first throw, from make or
// from use, stops the rest and is rethrown once every thread has ended.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

template<typename Part, typename Make, typename Use>
void inOrderOnThreads(std::size_t parts, std::size_t threads, std::size_t ahead, const Make &make,
                      const Use &use)
{
    if (threads <= 1 || parts <= 1) {
        for (std::size_t i = 0; i < parts; ++i) {
            Part part = make(i);
            use(part);
        }
        return;
    }
    ahead = std::max<std::size_t>(ahead, 1);
    std::mutex m;
    std::condition_variable changed;
    std::vector<std::optional<Part>> made(parts);
    std::size_t next = 0, used = 0;
    bool stop = false;
    std::exception_ptr error;
    const auto fail = [&] {
        std::lock_guard lock(m);
        if (!error)
            error = std::current_exception();
        stop = true;
    };
    const auto work = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                changed.wait(lock, [&] { return stop || next >= parts || next < used + ahead; });
                if (stop || next >= parts)
                    return;
                i = next++;
            }
            try {
                Part part = make(i);
                std::lock_guard lock(m);
                made[i] = std::move(part);
            } catch (...) {
                fail();
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    const std::size_t makers = std::min(threads, parts);
    pool.reserve(makers);
    try {
        for (std::size_t t = 0; t < makers; ++t)
            pool.emplace_back(work);
        while (used < parts) {
            Part part;
            {
                std::unique_lock lock(m);
                changed.wait(lock, [&] { return stop || made[used].has_value(); });
                if (stop)
                    break;
                part = std::move(*made[used]);
                made[used].reset();
            }
            use(part);
            {
                std::lock_guard lock(m);
                ++used;
            }
            changed.notify_all();
        }
    } catch (...) {
        fail();
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    changed.notify_all();
    for (std::thread &t : pool)
        t.join();
    if (error)
        std::rethrow_exception(error);
}
