"""A private X server for end-to-end tests, and a look at what a window shows.

    with Xvfb() as x:
        proc = subprocess.Popen([...], env=x.env())
        win = find_window(proc.pid, x.display)
        width, height, rgb = capture_rgb(win, x.display)

Every process started here is ended and waited for within a bounded time.
"""

import os
import select
import shutil
import struct
import subprocess
import tempfile
import time

from program import DEADLINE
from program import env as clean_env
from program import stop_process


class Xvfb:
    """Starts Xvfb on a display number it picks itself (-displayfd) and waits until it accepts
    connections. A 24-bit screen, because captures of a 16-bit one are not exact. options are
    more of the server's own, such as ("-extension", "MIT-SHM") to turn one off. With
    refusing=True the server takes only clients that hold its cookie, which nobody is given:
    it answers every connection with a refusal."""

    def __init__(self, screen="1024x768x24", timeout=DEADLINE, options=(), refusing=False):
        self.screen = screen
        self.options = tuple(options)
        self.timeout = timeout
        self.refusing = refusing
        self.auth = None
        self.proc = None
        self.display = None

    def start(self):
        if self.refusing:
            fd, self.auth = tempfile.mkstemp(prefix="polysection-xauth-")
            name, cookie = b"MIT-MAGIC-COOKIE-1", os.urandom(16)
            # One entry for any address and display: FamilyWild, then empty address and number.
            with os.fdopen(fd, "wb") as f:
                f.write(b"\xff\xff" + b"\0\0" + b"\0\0" + len(name).to_bytes(2, "big") + name
                        + len(cookie).to_bytes(2, "big") + cookie)
            self.options += ("-auth", self.auth)
        read_end, write_end = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                 "-nolisten", "tcp", "-noreset", *self.options],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = -1
            number = b""
            deadline = time.monotonic() + self.timeout
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise RuntimeError("Xvfb did not become ready")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise RuntimeError("Xvfb ended before it was ready")
                number += chunk
            self.display = ":" + number.decode().strip()
        except BaseException:
            self.stop()
            raise
        finally:
            if write_end >= 0:
                os.close(write_end)
            os.close(read_end)
        return self

    def env(self, **changes):
        """The clean environment of the tests with DISPLAY set to this server, then changes."""
        return clean_env(DISPLAY=self.display, **changes)

    def stop(self):
        if self.auth is not None:
            os.remove(self.auth)
            self.auth = None
        if self.proc is None:
            return
        stop_process(self.proc)
        self.proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def _run(args, display, timeout, check=True):
    done = subprocess.run(args, env=clean_env(DISPLAY=display), stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout)
    if check and done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode,
                                                   done.stderr.decode(errors="replace")))
    return done


def find_window(pid, display, timeout=DEADLINE):
    """The id of the visible window that process pid has mapped on display."""
    out = _run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
               display, timeout).stdout.split()
    if not out:
        raise RuntimeError("no window of pid %d" % pid)
    return int(out[-1])


def files_mapped_by_window_run(binary, model, cwd):
    """Runs binary from cwd under a private X server with model's path piped in; once its
    window is mapped, the paths of the files it has mapped, then Enter: (paths, exit status)."""
    with Xvfb() as x:
        proc = subprocess.Popen([binary], cwd=cwd, env=x.env(), stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            proc.stdin.write(model.encode() + b"\n")
            proc.stdin.flush()
            find_window(proc.pid, x.display)
            with open("/proc/%d/maps" % proc.pid) as f:
                mapped = {line.split()[-1] for line in f if "/" in line}
            proc.stdin.write(b"\n")
            proc.stdin.close()
            return mapped, proc.wait(timeout=20)
        finally:
            stop_process(proc)


def check_opens_its_x_driver(test, prefix):
    """The program installed under prefix, run from an empty folder under a private X server on
    one of its own examples, loads the X driver installed beside it and ends with 0."""
    elsewhere = tempfile.mkdtemp(prefix="polysection-cwd-")
    test.addCleanup(shutil.rmtree, elsewhere)
    model = os.path.join(prefix, "share", "polysection", "examples", "tetrahedron.txt")
    mapped, status = files_mapped_by_window_run(os.path.join(prefix, "bin", "polysection"),
                                                model, elsewhere)
    test.assertIn(os.path.join(prefix, "lib", "polysection", "bgi", "X11.BGI"), mapped)
    test.assertEqual(status, 0)


def xdotool(display, *args, timeout=DEADLINE, check=True):
    """Runs xdotool with args on display; returns its standard output as text. check=False
    for a key that closes the window: its release then finds no window."""
    return _run(["xdotool"] + [str(a) for a in args], display, timeout,
                check).stdout.decode()


def run_tool(tool, display, *args, timeout=DEADLINE):
    """Runs another X tool (xprop, say) with args on display; returns its standard output."""
    return _run([tool] + [str(a) for a in args], display, timeout).stdout.decode()


def capture_rgb(window, display, timeout=DEADLINE):
    """(width, height, pixels) of what the window shows; pixels are bytes R, G, B row by row."""
    data = _run(["xwd", "-silent", "-id", str(window)], display, timeout).stdout
    return parse_xwd(data)


def parse_xwd(data):
    """Decodes a ZPixmap XWD dump of a TrueColor window into (width, height, RGB bytes)."""
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bit_order, _bitmap_pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _cmap_entries, ncolors) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or depth < 24:
        raise ValueError("unsupported XWD: version %d format %d depth %d bpp %d"
                         % (version, pixmap_format, depth, bits_per_pixel))
    pixels = data[header_size + ncolors * 12:]
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    # A channel wider than 8 bits (a 30-bit screen) is read by its top 8.
    shifts = [(shift(m) + max(0, bin(m).count("1") - 8), m) for m in (red_mask, green_mask,
                                                                        blue_mask)]
    out = bytearray(width * height * 3)
    k = 0
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        for x in range(0, width * step, step):
            value = int.from_bytes(row[x:x + step], order)
            for s, m in shifts:
                out[k] = (value & m) >> s
                k += 1
    return width, height, bytes(out)


def close_window(window, display):
    """Asks the window to close as its title bar's close button does (WM_DELETE_WINDOW)."""
    import ctypes
    import ctypes.util

    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]  # an XEvent is 24 longs; room to spare

    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + display)
    try:
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(dpy)
    finally:
        xlib.XCloseDisplay(dpy)
