#!/usr/bin/env python3
"""Peak memory of the SDL window on Wayland, against a minimal SDL window measured in the same
run under the same private headless compositor (tests/support/sway.py). The floor is
bench/floor_sdl.c with SDL's window surface allowed, which on Wayland SDL can only make of a
renderer and a texture. The program gets the path of a model on a pipe that stays open; its
peak (VmHWM) is read once the window shows the picture's green.

    python3 bench/wayland_memory.py build/bin/polysection [model] [--runs N]
                                    [--also OTHER_BINARY ...]

Each binary is run with the window driver beside it as installed
(../lib/polysection/bgi/EGAVGA.BGI), and only that driver.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import sway  # noqa: E402
from startup_idle import GREEN, peak_memory_kb  # noqa: E402

GREEN_BYTES = bytes(int(c) for c in GREEN)


def build_floor(out):
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True,
                         capture_output=True, text=True).stdout.split()
    path = os.path.join(out, "floor_sdl")
    subprocess.run(["cc", "-O2", "-o", path, os.path.join(HERE, "floor_sdl.c")] + sdl,
                   check=True)
    os.chmod(path, 0o755)
    return path


def install(compositor, name, binary):
    """A copy of binary and its window driver that the compositor's user may run."""
    prefix = os.path.join(compositor.dir, name)
    bgi = os.path.join(prefix, "lib", "polysection", "bgi")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(bgi)
    for d in (prefix, os.path.join(prefix, "bin"), os.path.join(prefix, "lib"),
              os.path.dirname(bgi), bgi):
        os.chmod(d, 0o755)
    copy = os.path.join(prefix, "bin", os.path.basename(binary))
    shutil.copyfile(binary, copy)
    driver = os.path.join(os.path.dirname(os.path.dirname(binary)), "lib", "polysection", "bgi",
                          "EGAVGA.BGI")
    shutil.copyfile(driver, os.path.join(bgi, "EGAVGA.BGI"))
    for f in (copy, os.path.join(bgi, "EGAVGA.BGI")):
        os.chmod(f, 0o755)
    return copy


def one_run(compositor, command, typed, env):
    """Peak memory in kB once the window shows the green."""
    proc = compositor.popen(command, env_changes=env, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        proc.stdin.write(typed)
        proc.stdin.flush()
        rect = compositor.find_window(proc.pid)["rect"]
        compositor._wait(lambda: GREEN_BYTES in compositor.capture(rect), "no picture")
        # Left to finish what follows the frame before the peak is read.
        time.sleep(0.5)
        if proc.poll() is not None:
            raise RuntimeError("%s ended while it should wait" % command[0])
        return peak_memory_kb(proc.pid)
    finally:
        proc.stdin.close()
        sway.stop_process(proc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("model", nargs="?",
                        default=os.path.join(HERE, "..", "examples", "cube.txt"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--also", action="append", default=[])
    args = parser.parse_args()
    with sway.Sway() as compositor, tempfile.TemporaryDirectory() as tmp:
        floor = os.path.join(compositor.dir, "floor_sdl")
        shutil.copyfile(build_floor(tmp), floor)
        os.chmod(floor, 0o755)
        with open(args.model, "rb") as f:
            model = compositor.share("model.txt", f.read())
        typed = model.encode() + b"\n"
        # The floor sets the hint that keeps SDL from making a window surface of a texture;
        # on Wayland it has no other, so the environment, which wins over it, allows it.
        programs = [("minimal SDL window", [floor], {"SDL_FRAMEBUFFER_ACCELERATION": "1"})]
        for i, binary in enumerate([args.binary] + args.also):
            programs.append((binary, [install(compositor, "p%d" % i,
                                              os.path.abspath(binary))], {}))
        for _, _, env in programs:
            env["LANG"] = "C.UTF-8"
        results = {name: [] for name, _, _ in programs}
        for _ in range(args.runs):
            for name, command, env in programs:
                results[name].append(one_run(compositor, command, typed, env))
    memory = {n: statistics.median(r) / 1024 for n, r in results.items()}
    floor_name = programs[0][0]
    print("cores: %d, rounds: %d (medians), headless sway" % (os.cpu_count(), args.runs))
    print("peak memory: minimal SDL window %.1f MB" % memory[floor_name])
    for name, _, _ in programs[1:]:
        print("%s: %.1f MB = %.2fx the minimal SDL window" % (name, memory[name],
                                                             memory[name] / memory[floor_name]))


if __name__ == "__main__":
    main()
