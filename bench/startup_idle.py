#!/usr/bin/env python3
"""Start of the process to its first frame, peak memory and CPU while waiting, for the program
and for two floors measured in the same run under the same private X server: a raw Xlib window
with one XPutImage, and a minimal SDL window. The first frame is the first damage to the
screen after which it shows the picture's green, seen by a DAMAGE watcher, the same way for
all three. The program gets the path of a model on a pipe that stays open, so it waits.

    python3 bench/startup_idle.py build/bin/polysection [model] [--runs N] [--idle SECONDS]
                                  [--also OTHER_BINARY ...]

--also measures other builds of the program the same way in the same run (another set of
drivers beside it, say), each shown as its own row.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import xvfb  # noqa: E402

GREEN = ("0", "170", "0")  # the edges' colour, and the floors' whole picture


def build_tools(out):
    """Compiles the watcher and the two floors into out; returns their paths."""
    sdl = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True,
                         capture_output=True, text=True).stdout.split()
    tools = {"watch": (["damage_watch.c"], ["-lX11", "-lXdamage"]),
             "xlib": (["floor_xlib.c"], ["-lX11"]),
             "sdl": (["floor_sdl.c"], sdl)}
    paths = {}
    for name, (sources, flags) in tools.items():
        paths[name] = os.path.join(out, name)
        subprocess.run(["cc", "-O2", "-o", paths[name]] +
                       [os.path.join(HERE, s) for s in sources] + flags, check=True)
    return paths


def read_line(stream, timeout):
    if not select.select([stream], [], [], timeout)[0]:
        raise RuntimeError("no answer within %.0f s" % timeout)
    line = stream.readline()
    if not line:
        raise RuntimeError("the watcher ended")
    return line.strip()


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def one_run(command, typed, env, watcher, idle):
    """(first frame in s, peak memory in kB, CPU while waiting in % of a core)."""
    watch = subprocess.Popen([watcher] + list(GREEN), stdout=subprocess.PIPE, text=True,
                             env=env)
    proc = None
    try:
        if read_line(watch.stdout, 10) != "READY":
            raise RuntimeError("the watcher did not start")
        start = time.monotonic()
        proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env)
        proc.stdin.write(typed)
        proc.stdin.flush()
        frame = float(read_line(watch.stdout, 30)) - start
        # Left to finish what follows the frame before the peak and the idle CPU are read.
        time.sleep(0.5)
        before = cpu_seconds(proc.pid)
        time.sleep(idle)
        used = cpu_seconds(proc.pid) - before
        memory = peak_memory_kb(proc.pid)
        if proc.poll() is not None:
            raise RuntimeError("%s ended while it should wait" % command[0])
        return frame, memory, used / idle * 100.0 if idle > 0 else 0.0
    finally:
        if proc is not None:
            proc.stdin.close()
            xvfb.stop_process(proc)
        xvfb.stop_process(watch)
        watch.stdout.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("model", nargs="?",
                        default=os.path.join(HERE, "..", "examples", "cube.txt"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--also", action="append", default=[])
    args = parser.parse_args()
    typed = os.path.abspath(args.model).encode() + b"\n"
    with tempfile.TemporaryDirectory() as tmp, xvfb.Xvfb() as x:
        tools = build_tools(tmp)
        env = x.env()
        env["LANG"] = "C.UTF-8"
        programs = [("raw Xlib floor", [tools["xlib"]]), ("minimal SDL window", [tools["sdl"]]),
                    ("polysection", [os.path.abspath(args.binary)])]
        programs += [(other, [os.path.abspath(other)]) for other in args.also]
        results = {name: [] for name, _ in programs}
        for i in range(args.runs):
            # Taken in turn, so that the machine's load falls on all three alike. Only the
            # first round measures idle CPU over the full time.
            for name, command in programs:
                results[name].append(one_run(command, typed, env, tools["watch"],
                                             args.idle if i == 0 else 0.0))
    frame = {n: statistics.median(r[0] for r in rs) * 1000 for n, rs in results.items()}
    memory = {n: statistics.median(r[1] for r in rs) / 1024 for n, rs in results.items()}
    idle = {n: rs[0][2] for n, rs in results.items()}
    floor, sdl, ours = (name for name, _ in programs[:3])
    print("cores: %d, rounds: %d (medians)" % (os.cpu_count(), args.runs))
    print("first frame: raw Xlib %.1f ms, minimal SDL %.1f ms, polysection %.1f ms = %.2fx the "
          "raw-Xlib floor (goal: within 2x)" % (frame[floor], frame[sdl], frame[ours],
                                               frame[ours] / frame[floor]))
    print("peak memory: raw Xlib %.1f MB, minimal SDL %.1f MB, polysection %.1f MB = %.2fx the "
          "minimal SDL window (goal: within 1.2x)" % (memory[floor], memory[sdl], memory[ours],
                                                      memory[ours] / memory[sdl]))
    print("CPU while waiting, over %.0f s: raw Xlib %.2f %%, minimal SDL %.2f %%, polysection "
          "%.2f %% of a core (goal: under 0.5 %%)" % (args.idle, idle[floor], idle[sdl],
                                                    idle[ours]))
    for other, _ in programs[3:]:
        print("%s: first frame %.1f ms = %.2fx the floor, peak memory %.1f MB = %.2fx the "
              "minimal SDL window, CPU while waiting %.2f %%"
              % (other, frame[other], frame[other] / frame[floor], memory[other],
                 memory[other] / memory[sdl], idle[other]))


if __name__ == "__main__":
    main()
