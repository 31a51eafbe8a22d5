/* links: X11 Xdamage
 * Start-up as the user sees it: starts a program on the X display and waits, through the X
 * Damage extension, for its window's painting to reach the screen. It prints the seconds from the
 * start to the last damage before the screen has been quiet for a while, and to the first damage
 * after a window was mapped, then the seconds the program's main thread had run on a processor when
 * that first damage arrived (its waits for the X server, the session bus and the other threads
 * left out, which a busy machine blurs less than the wall time); the program is then ended.
 * Usage: x_first_paint QUIET_MS PROGRAM [ARG...] */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Seconds the thread `pid` (a process's main thread) has spent running, from the scheduler's
 * own count; -1 when the kernel does not keep it. */
static double main_thread_run(pid_t pid)
{
    char path[64];
    long long run = -1;
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", (int)pid, (int)pid);
    FILE *f = fopen(path, "r");
    if (f) {
        if (fscanf(f, "%lld", &run) != 1)
            run = -1;
        fclose(f);
    }
    return run < 0 ? -1.0 : (double)run / 1e9;
}

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    Display *dpy;
    int damage_event, damage_error, mapped = 0;
    double start, first = 0, last = 0, quiet, first_run = -1;
    pid_t child;
    if (argc < 3) {
        fprintf(stderr, "usage: x_first_paint QUIET_MS PROGRAM [ARG...]\n");
        return 2;
    }
    quiet = atof(argv[1]) / 1000.0;
    /* A server just started may not take connections for a moment. */
    for (int tries = 0; !(dpy = XOpenDisplay(NULL)) && tries < 40; ++tries)
        usleep(50000);
    if (!dpy || !XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "x_first_paint: no X display with the Damage extension\n");
        return 1;
    }
    /* Damage on the root window reports whatever any window paints on the screen. */
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    start = now();
    child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        struct pollfd p = { ConnectionNumber(dpy), POLLIN, 0 };
        if (!XPending(dpy)) {
            const double wait = last ? last + quiet - now() : 30.0;
            if (wait <= 0 || poll(&p, 1, (int)(wait * 1000) + 1) == 0) {
                if (last)
                    break;
                fprintf(stderr, "x_first_paint: nothing painted in 30 s\n");
                kill(child, SIGKILL);
                return 1;
            }
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == MapNotify)
            mapped = 1;
        else if (e.type == damage_event + XDamageNotify && mapped) {
            last = now();
            if (!first) {
                first = last;
                first_run = main_thread_run(child);
            }
        }
    }
    printf("%.6f %.6f %.6f\n", last - start, first - start, first_run);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    return 0;
}
