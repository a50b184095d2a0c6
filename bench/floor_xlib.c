/* The floor of a first frame: a 640 x 480 window mapped with plain Xlib and one XPutImage of
   a green picture, then a wait for events that never come. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdlib.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    int screen = DefaultScreen(dpy);
    Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(dpy, window, ExposureMask);
    XMapWindow(dpy, window);
    uint32_t* pixels = malloc(640 * 480 * 4);
    for (int k = 0; k < 640 * 480; ++k) pixels[k] = 0x00AA00;
    XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), 24, ZPixmap, 0, (char*)pixels,
                                 640, 480, 32, 0);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == Expose && e.xexpose.count == 0)
            XPutImage(dpy, window, DefaultGC(dpy, screen), image, 0, 0, 0, 0, 640, 480);
    }
}
