#pragma once
// Runs fn(0) .. fn(parts - 1) on up to `threads` threads, the calling one among them, and returns
// when all are done. Each thread takes the next part nobody has taken yet, so that a thread the
// system holds back (the machine is busy) leaves its share to the others. For splitting one
// large piece of work (a file's bytes) into parts that share nothing.
#include <algorithm>
#include <atomic>
#include <sched.h>
#include <cstddef>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// The threads worth starting on this machine, at most limit: as many as the processors this
// process may run on (a process held to a few of them by its affinity gains nothing from more
// threads, and waits at every join for those the system has not yet run).
inline std::size_t threadsAtMost(std::size_t limit)
{
    std::size_t cpus = std::thread::hardware_concurrency();
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = std::size_t(CPU_COUNT(&set));
    return std::clamp<std::size_t>(cpus, 1, std::max<std::size_t>(limit, 1));
}

// For a worker behind the window: the calling thread (and the threads it starts, which inherit
// it) gives way to the event loop's thread whenever that one wakes. On a machine busy with other
// work the worker's result comes later instead.
inline void runBehindTheWindow()
{
    thread_local bool done = false;
    if (!std::exchange(done, true))
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
}

template<typename Fn> void onThreads(std::size_t parts, std::size_t threads, const Fn &fn)
{
    std::atomic<std::size_t> next { 0 };
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
            fn(i);
    };
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(parts, 1));
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}
