// Starts a program and reports, in milliseconds from the start, when its first top-level window
// was mapped and when something was first drawn into it (the first DAMAGE report on a mapped
// window of at least 64 by 64 pixels). The program is left running; its pid is printed, so the
// caller can measure it further and end it. Also counts the windows it made at the top level.
//
//   first_frame_probe [-v] [-t TIMEOUT_MS] -- PROGRAM ARGS...
//   prints: "pid=PID map_ms=M draw_ms=D windows=N"
//
// With -w, it watches a window that is already there instead and counts the pictures put into
// it (DAMAGE reports, taken one by one) over MS milliseconds:
//   first_frame_probe -w WINDOW_ID -s MS
//   prints: "pictures=N per_s=P"
//
// Every program measured goes through the same X server events, so the figures compare fairly.
// Build: cc -O2 -o first_frame_probe first_frame_probe.c -lX11 -lXdamage

#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

#define MAX_WINDOWS 256
static struct {
    Window window;
    int mapped;
    int width, height;
} windows[MAX_WINDOWS];
static int windowCount;

static int lookup(Window w) {
    for (int i = 0; i < windowCount; ++i) {
        if (windows[i].window == w) return i;
    }
    return -1;
}

static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;  // windows may vanish between an event and our request about them
    return 0;
}

// Counts the DAMAGE reports of one window over spanMs.
static int countPictures(Display* dpy, int damageEvent, Window window, double spanMs) {
    XDamageCreate(dpy, window, XDamageReportNonEmpty);
    XSync(dpy, False);
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    const double start = nowMs();
    long pictures = 0;
    while (nowMs() - start < spanMs) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != damageEvent + XDamageNotify) continue;
            const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
            XDamageSubtract(dpy, d->damage, None, None);
            // Subtracted at once, so the next picture reports again; the first one reported is
            // what the window held before the count began.
            XSync(dpy, False);
            ++pictures;
        }
        const double left = spanMs - (nowMs() - start);
        if (left > 0) poll(&pfd, 1, left < 20 ? (int)left + 1 : 20);
    }
    if (pictures > 0) --pictures;
    printf("pictures=%ld per_s=%.2f\n", pictures, pictures * 1000.0 / spanMs);
    XCloseDisplay(dpy);
    return 0;
}

int main(int argc, char** argv) {
    int verbose = 0;
    double timeoutMs = 20000;
    Window watched = 0;
    double spanMs = 10000;
    int first = 1;
    while (first < argc && strcmp(argv[first], "--") != 0) {
        if (strcmp(argv[first], "-v") == 0) verbose = 1;
        else if (strcmp(argv[first], "-t") == 0 && first + 1 < argc) timeoutMs = atof(argv[++first]);
        else if (strcmp(argv[first], "-w") == 0 && first + 1 < argc) watched = (Window)strtoul(argv[++first], NULL, 0);
        else if (strcmp(argv[first], "-s") == 0 && first + 1 < argc) spanMs = atof(argv[++first]);
        ++first;
    }
    if (first + 1 >= argc && !watched) {
        fprintf(stderr, "usage: %s [-v] [-t TIMEOUT_MS] -- PROGRAM ARGS...\n       %s -w WINDOW_ID -s MS\n", argv[0], argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    if (watched) return countPictures(dpy, damageEvent, watched, spanMs);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output goes nowhere: whoever reads ours must not wait for it to end.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            if (!verbose) dup2(null, STDERR_FILENO);
            close(null);
        }
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    if (pid < 0) return 2;

    double mapMs = -1;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    while (1) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double t = nowMs() - start;
            if (e.type == CreateNotify && e.xcreatewindow.parent == root && windowCount < MAX_WINDOWS) {
                windows[windowCount].window = e.xcreatewindow.window;
                windows[windowCount].width = e.xcreatewindow.width;
                windows[windowCount].height = e.xcreatewindow.height;
                windows[windowCount].mapped = 0;
                ++windowCount;
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(dpy);
                if (verbose) fprintf(stderr, "%8.1f create 0x%lx %dx%d\n", t, e.xcreatewindow.window, e.xcreatewindow.width, e.xcreatewindow.height);
            } else if (e.type == ConfigureNotify) {
                const int i = lookup(e.xconfigure.window);
                if (i >= 0) {
                    windows[i].width = e.xconfigure.width;
                    windows[i].height = e.xconfigure.height;
                }
            } else if (e.type == MapNotify) {
                const int i = lookup(e.xmap.window);
                if (i >= 0) {
                    windows[i].mapped = 1;
                    if (windows[i].width >= 64 && windows[i].height >= 64 && mapMs < 0) mapMs = t;
                }
                if (verbose) fprintf(stderr, "%8.1f map 0x%lx\n", t, e.xmap.window);
            } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
                const int i = lookup(e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window);
                if (i >= 0) windows[i].mapped = 0;
                if (verbose) fprintf(stderr, "%8.1f %s 0x%lx\n", t, e.type == UnmapNotify ? "unmap" : "destroy", e.xany.window);
            } else if (e.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
                const int i = lookup(d->drawable);
                if (verbose) fprintf(stderr, "%8.1f damage 0x%lx %dx%d\n", t, d->drawable, d->area.width, d->area.height);
                XDamageSubtract(dpy, d->damage, None, None);
                if (i >= 0 && windows[i].mapped && windows[i].width >= 64 && windows[i].height >= 64) {
                    printf("pid=%d map_ms=%.1f draw_ms=%.1f windows=%d\n", (int)pid, mapMs, t, windowCount);
                    fflush(stdout);
                    XCloseDisplay(dpy);
                    return 0;
                }
            }
        }
        if (nowMs() - start > timeoutMs) {
            fprintf(stderr, "no window was drawn within %.0f ms\n", timeoutMs);
            kill(pid, SIGTERM);
            return 1;
        }
        poll(&pfd, 1, 20);
    }
}
