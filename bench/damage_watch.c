/* Watches the whole screen of $DISPLAY through the DAMAGE extension and prints the monotonic
   time, in seconds, of the first damage after which the screen holds a pixel of the colour
   R G B given. Prints READY once it watches. Used by startup_idle.py. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

static unsigned long Place(unsigned long value, unsigned long mask) {
    return (value << __builtin_ctzl(mask)) & mask;
}

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    int eventBase, errorBase;
    if (!XDamageQueryExtension(dpy, &eventBase, &errorBase)) return 1;
    Window root = DefaultRootWindow(dpy);
    Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
    unsigned long wanted = Place(strtoul(argv[1], NULL, 0), visual->red_mask) |
                           Place(strtoul(argv[2], NULL, 0), visual->green_mask) |
                           Place(strtoul(argv[3], NULL, 0), visual->blue_mask);
    XDamageCreate(dpy, root, XDamageReportRawRectangles);
    XSync(dpy, False);
    printf("READY\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        double at = Now();
        if (e.type != eventBase + XDamageNotify) continue;
        XRectangle r = ((XDamageNotifyEvent*)&e)->area;
        XImage* image = XGetImage(dpy, root, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
        if (image == NULL) continue;
        int found = 0;
        for (int y = 0; y < r.height && !found; ++y)
            for (int x = 0; x < r.width && !found; ++x)
                found = (XGetPixel(image, x, y) & 0xFFFFFF) == wanted;
        XDestroyImage(image);
        if (found) {
            printf("%.6f\n", at);
            return 0;
        }
    }
}
