#pragma once
// Runs fn(0) .. fn(n - 1) at once, fn(0) on the calling thread, and returns when all are done.
// For splitting one large piece of work (a file's bytes) into parts that share nothing.
#include <cstddef>
#include <thread>
#include <vector>

template<typename Fn> void onThreads(std::size_t n, const Fn &fn)
{
    std::vector<std::thread> threads;
    threads.reserve(n);
    for (std::size_t i = 1; i < n; ++i)
        threads.emplace_back(fn, i);
    if (n)
        fn(std::size_t(0));
    for (std::thread &t : threads)
        t.join();
}
