/* Sends a window ROUNDS arrow keys, Right and Left in turn, and prints for each the time in ms
   from the key to the last damage of the frame it brings: the frame is taken as done once no
   damage has come for 20 ms. Used by turn_redraw.py. Usage: turn_watch WINDOW ROUNDS */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

static void SendKey(Display* dpy, Window window, KeySym sym) {
    XKeyEvent key = {0};
    key.display = dpy;
    key.window = window;
    key.root = DefaultRootWindow(dpy);
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(dpy, sym);
    key.type = KeyPress;
    XSendEvent(dpy, window, True, KeyPressMask, (XEvent*)&key);
    key.type = KeyRelease;
    XSendEvent(dpy, window, True, KeyReleaseMask, (XEvent*)&key);
    XFlush(dpy);
}

/* The time of the last damage before a pause of 20 ms, or 0 when none came within 2 s. */
static double LastDamage(Display* dpy, int damageEvent) {
    double last = 0, deadline = Now() + 2;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damageEvent + XDamageNotify) last = Now();
        }
        double wait = last != 0 ? last + 0.02 - Now() : deadline - Now();
        if (wait <= 0) return last;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, (int)(wait * 1000) + 1);
    }
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    int damageEvent, errorBase;
    if (!XDamageQueryExtension(dpy, &damageEvent, &errorBase)) return 1;
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XDamageCreate(dpy, window, XDamageReportRawRectangles);
    XSync(dpy, False);
    int rounds = atoi(argv[2]);
    for (int n = 0; n < rounds; ++n) {
        double sent = Now();
        SendKey(dpy, window, n % 2 == 0 ? XK_Right : XK_Left);
        double done = LastDamage(dpy, damageEvent);
        if (done == 0) return 3;
        printf("%.3f\n", (done - sent) * 1000);
        fflush(stdout);
    }
    return 0;
}
