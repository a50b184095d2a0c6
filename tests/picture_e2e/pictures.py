"""What the picture tests share: the examples, render_model's output, PPM files and a short
account of where two pictures differ."""

import gzip
import os
import subprocess
import tempfile
import time

import program

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples")
REFERENCES = os.path.join(ROOT, "tests", "references")
WIDTH, HEIGHT = 640, 480


def examples():
    """(name, path) of every model file in examples/, sorted by name."""
    names = sorted(f[:-4] for f in os.listdir(EXAMPLES) if f.endswith(".txt"))
    return [(n, os.path.join(EXAMPLES, n + ".txt")) for n in names]


def parse_ppm(data):
    """(width, height, RGB bytes) of a binary PPM with maxval 255 and no comments."""
    fields = data.split(maxsplit=4)
    if len(fields) != 5 or fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not a P6 PPM with maxval 255")
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    if len(pixels) != width * height * 3:
        raise ValueError("PPM has %d pixel bytes, not %d" % (len(pixels), width * height * 3))
    return width, height, pixels


def render(render_model, model_path):
    """render_model's picture of the model: (section corners as (x, y) pairs, PPM bytes)."""
    with tempfile.TemporaryDirectory(prefix="polysection-render-") as tmp:
        out = os.path.join(tmp, "picture.ppm")
        done = subprocess.run([render_model, model_path, out], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
        if done.returncode != 0:
            raise RuntimeError("render_model %s failed (%d): %s" % (
                model_path, done.returncode, done.stderr.decode(errors="replace")))
        with open(out, "rb") as f:
            ppm = f.read()
    corners = [tuple(int(v) for v in line.split()) for line in done.stdout.decode().splitlines()]
    return corners, ppm


def reference_path(name):
    return os.path.join(REFERENCES, name + ".ppm.gz")


def read_reference(name):
    with gzip.open(reference_path(name), "rb") as f:
        return f.read()


def write_reference(name, ppm):
    # mtime 0 and no file name inside: the same picture always gives the same bytes.
    with open(reference_path(name), "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(ppm)


def difference(expected, shown, width=WIDTH):
    """None when the RGB byte strings are equal, else a line naming how many pixels differ,
    the first one with both colours, and the box around them all."""
    if expected == shown:
        return None
    if len(expected) != len(shown):
        return "sizes differ: %d bytes expected, %d shown" % (len(expected), len(shown))
    wrong = [k // 3 for k in range(0, len(expected), 3) if expected[k:k + 3] != shown[k:k + 3]]
    xs = [p % width for p in wrong]
    ys = [p // width for p in wrong]
    first = wrong[0] * 3
    return ("%d pixels differ, first at x=%d y=%d (expected %s, shown %s), all within "
            "x %d...%d, y %d...%d" % (len(wrong), xs[0], ys[0], expected[first:first + 3].hex(),
                                      shown[first:first + 3].hex(), min(xs), max(xs), min(ys),
                                      max(ys)))


def shown_and_kept(proc, capture, expected, timeout=10.0):
    """capture(), a (width, height, rgb) of what the window shows, once it has shown expected
    and the program, asleep in its final wait, has drawn nothing since; or what it shows when
    timeout has passed without showing expected (the display server may take a moment over
    the program's last request)."""
    deadline = time.monotonic() + timeout
    while True:
        program.wait_waiting(proc, proc.stdin.fileno(), timeout)
        width, height, shown = capture()
        if shown == expected:
            # Whatever woke the program meanwhile (an expose, say), asleep again it keeps it.
            program.wait_waiting(proc, proc.stdin.fileno(), timeout)
            return capture()
        if time.monotonic() > deadline:
            return width, height, shown
        time.sleep(0.1)

def shown_and_kept(proc, capture, expected, timeout=10.0):
    """capture(), a (width, height, rgb) of what the window shows, once it has shown expected
    and the program, asleep in its final wait, has drawn nothing since; or what it shows when
    timeout has passed without showing expected (the display server may take a moment over
    the program's last request)."""
    deadline = time.monotonic() + timeout
    while True:
        program.wait_waiting(proc, proc.stdin.fileno(), timeout)
        width, height, shown = capture()
        if shown == expected:
            # Whatever woke the program meanwhile (an expose, say), asleep again it keeps it.
            program.wait_waiting(proc, proc.stdin.fileno(), timeout)
            return capture()
        if time.monotonic() > deadline:
            return width, height, shown
        time.sleep(0.1)

def scaled(rgb, factor, width=WIDTH):
    """The RGB picture with each pixel made a factor x factor square."""
    out = bytearray()
    for y in range(len(rgb) // (3 * width)):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        wide = b"".join(row[k:k + 3] * factor for k in range(0, len(row), 3))
        out += wide * factor
    return bytes(out)


def decode_png(data):
    """(width, height, RGB bytes) of a non-interlaced PNG with a palette (bit depth 1, 2, 4 or
    8) or 8-bit RGB, decoded with zlib alone: chunks, the scanline filters, the palette."""
    import struct
    import zlib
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
        return width, height, b"".join(rows)
    out = bytearray()
    per_byte, mask = 8 // depth, (1 << depth) - 1
    for line in rows:
        for x in range(width):
            index = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
            out += palette[3 * index:3 * index + 3]
    return width, height, bytes(out)
