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
