#!/usr/bin/env python3
"""Time from the start of the process to the first frame on screen, and the CPU the program
uses while the picture waits for Enter. Under a private X server, with the path of an example
piped in (the pipe stays open, so the picture waits).

    python3 bench/startup_idle.py build/bin/polysection [model] [--runs N] [--idle SECONDS]
"""

import argparse
import os
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import xvfb  # noqa: E402

GREEN = (0, 170, 0)  # the edges' colour


def shows_colour(data, rgb):
    """True when an XWD dump of a TrueColor window holds a pixel of colour rgb."""
    fields = struct.unpack(">25I", data[:100])
    header, byte_order, bpp = fields[0], fields[7], fields[11]
    masks, ncolors = fields[14:17], fields[19]
    value = 0
    for component, mask in zip(rgb, masks):
        value |= component << ((mask & -mask).bit_length() - 1)
    step = bpp // 8
    needle = value.to_bytes(step, "little" if byte_order == 0 else "big")
    pixels = data[header + ncolors * 12:]
    at = pixels.find(needle)
    while at >= 0:
        if at % step == 0:
            return True
        at = pixels.find(needle, at + 1)
    return False


def find_window_soon(proc, env, start):
    # Polled here rather than with xdotool's --sync, which waits half a second between looks.
    while time.monotonic() - start < 30:
        if proc.poll() is not None:
            raise RuntimeError("the program ended with %d before its window" % proc.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                               capture_output=True, env=env, timeout=10).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.005)
    raise RuntimeError("no window within 30 s")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def one_run(binary, model, display, idle):
    env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8")
    env.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    try:
        proc.stdin.write(model.encode() + b"\n")
        proc.stdin.flush()
        window = find_window_soon(proc, env, start)
        previous = time.monotonic()
        while True:
            shot = subprocess.run(["xwd", "-silent", "-id", str(window)], capture_output=True,
                                  env=env, timeout=10).stdout
            now = time.monotonic()
            if shot and shows_colour(shot, GREEN):
                break
            if now - start > 30:
                raise RuntimeError("no picture within 30 s")
            previous = now
        # The frame was up by the capture that saw it, and not yet by the one before.
        frame = (max(previous, start) - start, now - start)
        time.sleep(1.0)  # let the window system settle
        before = cpu_seconds(proc.pid)
        time.sleep(idle)
        used = cpu_seconds(proc.pid) - before
        alive = proc.poll() is None
        return frame, used / idle * 100.0, alive
    finally:
        proc.stdin.close()
        xvfb.stop_process(proc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("model", nargs="?",
                        default=os.path.join(HERE, "..", "examples", "cube.txt"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10.0)
    args = parser.parse_args()
    model = os.path.abspath(args.model)
    frames, idles = [], []
    with xvfb.Xvfb() as x:
        for i in range(args.runs):
            # Only the first run measures idle CPU over the full time; the others are for
            # the startup figure.
            frame, idle, alive = one_run(args.binary, model, x.display,
                                         args.idle if i == 0 else 1.0)
            if not alive:
                raise RuntimeError("the program ended while the picture should wait")
            frames.append(frame)
            if i == 0:
                idles.append(idle)
    frames.sort(key=lambda f: f[1])
    median = frames[len(frames) // 2]
    print("cores: %d" % os.cpu_count())
    print("start to first frame under Xvfb: median of %d runs %.0f ms (the frame was up "
          "between %.0f and %.0f ms)" % (len(frames), sum(median) / 2 * 1000, median[0] * 1000,
                                       median[1] * 1000))
    print("CPU while the picture waits for Enter: %.2f %% of a core over %.0f s"
          % (idles[0], args.idle))


if __name__ == "__main__":
    main()
