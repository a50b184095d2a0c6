"""What the tests that look at pixels share: the picture's 16 colours in its own numbering and
in a terminal's, a PNG decoder and whole-number scaling of RGB bytes."""

import collections
import struct
import zlib

# The 16 colours by the picture's numbers (blue 1, red 4, dark gray 8, light red 12).
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
GREEN, DARK_GRAY, LIGHT_RED, WHITE = 2, 8, 12, 15

# A terminal numbers the same colours red 1, blue 4: its colour k is the picture's
# TERMINAL_TO_PICTURE[k].
TERMINAL_TO_PICTURE = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# What the terminal's 16 basic colours stand for, in its numbering.
TERMINAL_PALETTE = [PALETTE[k] for k in TERMINAL_TO_PICTURE]

Png = collections.namedtuple("Png", "width height rgb chunks")


def decode_png(data):
    """A non-interlaced PNG with a palette (bit depth 1, 2, 4 or 8) or 8-bit RGB, decoded with
    zlib alone (chunks, the scanline filters, the palette): width, height, its RGB bytes and
    the chunk types in order. Anything else, a bad signature or CRC among them, raises
    ValueError."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("bad CRC in %s" % kind)
        chunks.append((kind, body))
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if interlace != 0 or (colour, depth) not in ((3, 1), (3, 2), (3, 4), (3, 8), (2, 8)):
        raise ValueError("colour type %d, depth %d, interlace %d not decoded" % (colour, depth,
                                                                                 interlace))
    kinds = [kind.decode() for kind, _ in chunks]
    palette = b"".join(body for kind, body in chunks if kind == b"PLTE")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    bits = depth * (3 if colour == 2 else 1)
    stride, step = (width * bits + 7) // 8, max(1, bits // 8)
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    if colour == 2:
        return Png(width, height, b"".join(rows), kinds)
    out = bytearray()
    per_byte, mask = 8 // depth, (1 << depth) - 1
    for line in rows:
        for x in range(width):
            index = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
            out += palette[3 * index:3 * index + 3]
    return Png(width, height, bytes(out), kinds)


def rgb_rows(rgb, width):
    """RGB bytes as rows of (r, g, b)."""
    return [[tuple(rgb[k:k + 3]) for k in range(y, y + 3 * width, 3)]
            for y in range(0, len(rgb), 3 * width)]


def scaled(rgb, factor, width=640, canvas=None, at=(0, 0)):
    """The RGB picture, width pixels wide, with each pixel made a factor x factor square; on a
    black canvas (width, height) with its top left corner at `at` when canvas is given."""
    height = len(rgb) // (3 * width)
    canvas_width, canvas_height = canvas or (width * factor, height * factor)
    left, top = at
    black = b"\0\0\0"
    out = [black * canvas_width * top]
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        wide = b"".join(row[x:x + 3] * factor for x in range(0, len(row), 3))
        right = canvas_width - left - width * factor
        out.append((black * left + wide + black * right) * factor)
    out.append(black * canvas_width * (canvas_height - top - height * factor))
    return b"".join(out)
