#!/usr/bin/env python3
"""Bytes, time and peak memory per picture in each of the terminal driver's modes, side by side.

The program runs on a pseudo-terminal of 10 x 20 pixel cells with an example typed at its
prompt. The pseudo-terminal answers the driver's questions the way the terminal the mode is for
would (unless --silent): its device attributes, kitty's graphics answer, the cell size and the
sixel limits. Time runs from the Enter after the path to the end of the picture (the cursor
shown for the final wait); bytes are everything written in that time; memory is the process's
peak resident set.

    python3 bench/terminal_modes.py build/bin/polysection examples/prism.txt [--runs N] [--silent]
"""

import argparse
import fcntl
import os
import select
import statistics
import struct
import subprocess
import termios
import time

CELL_W, CELL_H = 10, 20
SIZES = [(80, 24), (120, 40), (200, 60)]

# Mode, environment, and what such a terminal answers to the driver's questions.
MODES = [
    ("symbols, Linux console", {"TERM": "linux"}, b"\x1b[?6c"),
    ("symbols 16", {"TERM": "xterm"}, b"\x1b[?62;22c"),
    ("symbols 24-bit", {"TERM": "xterm", "COLORTERM": "truecolor"}, b"\x1b[?62;22c"),
    ("sixel", {"TERM": "mlterm"},
     b"\x1b[6;%d;%dt\x1b[?1;0;256S\x1b[?2;0;4096;4096S\x1b[?63;4;22c" % (CELL_H, CELL_W)),
    ("kitty", {"TERM": "xterm-kitty"},
     b"\x1b_Gi=31;OK\x1b\\\x1b[6;%d;%dt\x1b[?62;22c" % (CELL_H, CELL_W)),
]

CURSOR_ON = b"\x1b[?25h"
# Every frame the driver draws starts by clearing the screen with attributes off.
FRAME = b"\x1b[0m\x1b[r\x1b[H\x1b[2J"


def peak_resident_mb(pid):
    """The process's peak resident set so far (the child's own, not its parent's before exec)."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def run_once(program, model, env_changes, answer, cols, rows, silent):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ,
                struct.pack("HHHH", rows, cols, cols * CELL_W, rows * CELL_H))
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
    env.update(env_changes)
    proc = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=slave, env=env,
                            start_new_session=True)
    os.close(slave)
    out = b""
    sent_at = None
    done_at = None
    answered = False
    try:
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.02)
            if ready:
                try:
                    chunk = os.read(master, 1 << 20)
                except OSError:  # the program has ended and closed the terminal
                    break
                if not chunk:
                    break
                out += chunk
                now = time.monotonic()
                if sent_at is not None:
                    if not answered and not silent and b"\x1b[c" in out[start:]:
                        os.write(master, answer)
                        answered = True
                    if done_at is None and CURSOR_ON in out[start:]:
                        done_at = now
                        peak_mb = peak_resident_mb(proc.pid)
                        os.write(master, b"\r")
                continue
            if sent_at is None and "Введите".encode() in out:
                # The prompt is out and the program quiet: it waits for the path.
                start = len(out)
                os.write(master, model.encode() + b"\r")
                sent_at = time.monotonic()
            elif done_at is not None and proc.poll() is not None:
                break
        proc.wait(timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
        os.close(master)
    if done_at is None:
        raise RuntimeError("no picture; output ends with %r" % out[-300:])
    picture = out[start:out.index(CURSOR_ON, start)]
    frames = picture.count(FRAME)
    return len(picture), (done_at - sent_at) * 1000, peak_mb, frames


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("model")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--silent", action="store_true",
                        help="the terminal answers nothing: detection by the environment")
    args = parser.parse_args()
    program, model = os.path.abspath(args.program), os.path.abspath(args.model)
    print("%-15s %-8s %10s %10s %10s %7s" % ("mode", "cells", "bytes", "ms", "peak MB",
                                              "frames"))
    for name, env, answer in MODES:
        for cols, rows in SIZES:
            results = [run_once(program, model, env, answer, cols, rows, args.silent)
                       for _ in range(args.runs)]
            size = statistics.median(r[0] for r in results)
            ms = statistics.median(r[1] for r in results)
            mb = max(r[2] for r in results)
            frames = max(r[3] for r in results)
            print("%-15s %-8s %10d %10.1f %10.1f %7d" % (name, "%dx%d" % (cols, rows), size, ms,
                                                         mb, frames))
    # What the same machine needs for the least a picture takes: the program ending at once.
    floor = []
    for _ in range(args.runs):
        t = time.monotonic()
        subprocess.run(["/bin/true"])
        floor.append((time.monotonic() - t) * 1000)
    print("floor: starting and ending a process takes %.1f ms" % statistics.median(floor))


if __name__ == "__main__":
    main()
