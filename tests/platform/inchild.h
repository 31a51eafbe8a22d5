#pragma once
// Runs a piece of a test in a child process with a deadline and a memory ceiling, so that a call
// that blocks or keeps allocating fails the test instead of hanging it or filling the machine.
// The ceiling is watched from outside (the child's resident size), not set as an address-space
// limit, which a sanitizer's reserved shadow memory would exceed at once.
#include <QByteArray>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

struct ChildOutcome
{
    bool finished = false; // it returned within the deadline (rather than hung or died)
    QByteArray text; // what body returned
};

// The resident bytes of process pid, 0 when it cannot be read.
inline long long residentBytes(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    FILE *f = std::fopen(path, "r");
    if (!f)
        return 0;
    long long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}

inline ChildOutcome runInChild(const std::function<QByteArray()> &body, int seconds = 10,
                               long long memoryBytes = 512ll << 20)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const QByteArray text = body();
        const char *p = text.constData();
        for (qsizetype left = text.size(); left > 0;) {
            const ssize_t n = ::write(out[1], p, size_t(left));
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    ChildOutcome outcome;
    if (pid < 0) {
        ::close(out[0]);
        return outcome;
    }
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < seconds * 100 && !ended; ++waited) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended && residentBytes(pid) > memoryBytes)
            break;
        if (!ended) {
            const struct timespec tick = { 0, 10'000'000 };
            ::nanosleep(&tick, nullptr);
        }
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        outcome.text.append(buf, n);
    ::close(out[0]);
    outcome.finished = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}
