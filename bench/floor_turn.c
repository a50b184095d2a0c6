/* The floor of a redraw after a key: a 640 x 480 plain Xlib window that puts a whole new
   picture on each key, computing nothing. Prints its window id once shown. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    int screen = DefaultScreen(dpy);
    Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(dpy, window, ExposureMask | KeyPressMask);
    XMapWindow(dpy, window);
    uint32_t* pixels[2] = {malloc(640 * 480 * 4), malloc(640 * 480 * 4)};
    for (int k = 0; k < 640 * 480; ++k) pixels[0][k] = 0xFFFFFF, pixels[1][k] = 0x00AA00;
    XImage* images[2];
    for (int i = 0; i < 2; ++i)
        images[i] = XCreateImage(dpy, DefaultVisual(dpy, screen), 24, ZPixmap, 0, (char*)pixels[i],
                                 640, 480, 32, 0);
    int shown = 0, told = 0;
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == KeyPress) shown = !shown;
        if (e.type == KeyPress || (e.type == Expose && e.xexpose.count == 0)) {
            XPutImage(dpy, window, DefaultGC(dpy, screen), images[shown], 0, 0, 0, 0, 640, 480);
            XFlush(dpy);
        }
        if (e.type == Expose && !told) {
            printf("%lu\n", (unsigned long)window);
            fflush(stdout);
            told = 1;
        }
    }
}
