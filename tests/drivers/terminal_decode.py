"""What the terminal driver wrote, decoded back into pixels: a sixel image, a kitty image (PNG
inside the graphics commands) and half-block cells. Each decoder reads only what the driver
may send and fails loudly on anything else, so a malformed picture is a failing test."""

import base64
import re

from picture_bytes import decode_png, rgb_rows
from terminal_pane import BASIC, xterm256


class Image:
    """width x height pixels of (r, g, b), or None where nothing was drawn; top and left are the
    cell the image starts at (from 1)."""

    def __init__(self, width, height, top=None, left=None):
        self.width, self.height = width, height
        self.pixels = [[None] * width for _ in range(height)]
        self.top, self.left = top, left
        self.keys = {}


CURSOR = re.compile(rb"\x1b\[(\d+);(\d+)H")


def last_cursor_before(out, at):
    found = None
    for m in CURSOR.finditer(out, 0, at):
        found = (int(m.group(1)), int(m.group(2)))
    return found


def decode_sixel(out):
    """The one sixel image in out."""
    starts = [m.start() for m in re.finditer(rb"\x1bP[0-9;]*q", out)]
    assert len(starts) == 1, "%d sixel images" % len(starts)
    start = starts[0]
    end = out.index(b"\x1b\\", start)
    body = out[out.index(b"q", start) + 1:end].decode("ascii")
    m = re.match(r'"(\d+);(\d+);(\d+);(\d+)', body)
    assert m, "no raster attributes"
    assert (m.group(1), m.group(2)) == ("1", "1"), "pixels not square"
    image = Image(int(m.group(3)), int(m.group(4)))
    image.top, image.left = last_cursor_before(out, start)
    registers = {}
    colour = None
    x = band = 0
    i = m.end()
    while i < len(body):
        c = body[i]
        if c == "#":
            m = re.compile(r"#(\d+)(?:;(\d+);(\d+);(\d+);(\d+))?").match(body, i)
            if m.group(2) is not None:
                assert m.group(2) == "2", "not an RGB colour"
                registers[int(m.group(1))] = tuple(round(int(v) * 255 / 100)
                                                   for v in m.group(3, 4, 5))
            else:
                colour = registers[int(m.group(1))]
            i = m.end()
            continue
        count = 1
        if c == "!":
            m = re.compile(r"!(\d+)").match(body, i)
            count = int(m.group(1))
            i = m.end()
            c = body[i]
        i += 1
        if c == "$":
            x = 0
        elif c == "-":
            x = 0
            band += 1
        elif "?" <= c <= "~":
            bits = ord(c) - 63
            for _ in range(count):
                for r in range(6):
                    y = band * 6 + r
                    if bits >> r & 1:
                        assert x < image.width and y < image.height, "outside the raster"
                        image.pixels[y][x] = colour
                x += 1
        else:
            raise AssertionError("unexpected %r in the sixel data" % c)
    return image


def decode_kitty(out):
    """The one kitty image in out: its pixels, its keys (a, f, c, r ...) and where it starts."""
    commands = list(re.finditer(rb"\x1b_G([^;\x1b]*)(?:;([^\x1b]*))?\x1b\\", out))
    sends = [m for m in commands if b"a=T" in m.group(1)]
    assert len(sends) == 1, "%d kitty images" % len(sends)
    first = commands.index(sends[0])
    keys = dict(kv.split("=", 1) for kv in sends[0].group(1).decode().split(","))
    payload = b""
    for m in commands[first:]:
        more = dict(kv.split("=", 1) for kv in m.group(1).decode().split(","))
        payload += m.group(2) or b""
        if more.get("m", "0") == "0":
            break
    assert keys.get("f") == "100", "not a PNG"
    png = decode_png(base64.b64decode(payload))
    assert "tRNS" not in png.chunks, "transparency in the picture"
    image = Image(png.width, png.height)
    image.pixels = rgb_rows(png.rgb, png.width)
    image.keys = keys
    image.top, image.left = last_cursor_before(out, sends[0].start())
    return image


SGR = re.compile(rb"\x1b\[([0-9;]*)m")


def _colour(nums, i, basic):
    n = nums[i]
    if n in (38, 48):
        if nums[i + 1] == 5:
            return 3, ("256", nums[i + 2])
        return 5, ("rgb", tuple(nums[i + 2:i + 5]))
    if 30 <= n <= 37 or 40 <= n <= 47:
        return 1, ("16", n % 10)
    if 90 <= n <= 97 or 100 <= n <= 107:
        return 1, ("16", n % 10 + 8)
    raise AssertionError("SGR %d" % n)


def decode_cells(out):
    """The half-block cells in out: {(row, col): (upper, lower)}, each colour as the driver
    named it: ("rgb", (r, g, b)), ("256", n) or ("16", n)."""
    cells = {}
    fg = bg = None
    row = col = None
    i = 0
    text = out
    while i < len(text):
        if text[i] == 0x1b:
            m = CURSOR.match(text, i)
            if m:
                row, col = int(m.group(1)), int(m.group(2))
                i = m.end()
                continue
            m = SGR.match(text, i)
            if m:
                nums = [int(p) if p else 0 for p in m.group(1).decode().split(";")]
                k = 0
                while k < len(nums):
                    if nums[k] == 0:
                        fg = bg = None
                        k += 1
                        continue
                    used, colour = _colour(nums, k, BASIC)
                    if nums[k] in (38,) or 30 <= nums[k] <= 37 or 90 <= nums[k] <= 97:
                        fg = colour
                    else:
                        bg = colour
                    k += used
                i = m.end()
                continue
            m = re.compile(rb"\x1b(\[[0-9;?]*[A-Za-z]|[78])").match(text, i)
            assert m, "unknown escape %r" % text[i:i + 10]
            i = m.end()
            continue
        for ch, halves in (("\u2580", (fg, bg)), ("\u2584", (bg, fg)), ("\u2588", (fg, fg)),
                           (" ", (bg, bg))):
            encoded = ch.encode()
            if text.startswith(encoded, i):
                assert row is not None, "a cell before any cursor position"
                cells[(row, col)] = halves
                col += 1
                i += len(encoded)
                break
        else:
            raise AssertionError("unexpected byte %r" % text[i:i + 4])
    return cells


def shown_rgb(colour):
    """What a terminal with xterm's colours shows for a colour as the driver named it."""
    kind, value = colour
    if kind == "rgb":
        return value
    if kind == "256":
        assert value >= 16, "one of the theme's 16 colours"
        return xterm256(value)
    return BASIC[value]
