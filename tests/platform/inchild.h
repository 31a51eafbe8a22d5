#pragma once
// Runs a piece of a test in a child process with a deadline and a memory ceiling, so that a call
// that blocks or keeps allocating fails the test instead of hanging it or filling the machine.
#include <QByteArray>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

struct ChildOutcome
{
    bool finished = false; // it returned within the deadline (rather than hung or died)
    QByteArray text; // what body returned
};

inline ChildOutcome runInChild(const std::function<QByteArray()> &body, int seconds = 10,
                               rlim_t memoryBytes = rlim_t(512) << 20)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        const struct rlimit mem = { memoryBytes, memoryBytes };
        ::setrlimit(RLIMIT_AS, &mem);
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
