"""The view one can turn, under a private Xvfb: the time from an arrow key sent to the window
to the last damage of the frame it brings, for polysection (a decagonal prism cut by a plane,
--view=30,20, its hidden edges dashed) and for a plain Xlib window that puts a whole frame on each key, the
floor, measured in turn in the same run. The first frame is startup_idle.py's.

Usage: turn_redraw.py POLYSECTION [--rounds N]
"""

import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import program  # noqa: E402
import xvfb  # noqa: E402


def prism(path):
    """A prism on a regular decagon: 20 vertices and 30 edges, the most vertices a model has,
    its faces exactly flat in the numbers written; cut by a slanted plane."""
    ring = [(100 * math.cos(2 * math.pi * k / 10), 100 * math.sin(2 * math.pi * k / 10))
            for k in range(10)]
    points = [(x, y, z) for z in (0, 150) for x, y in ring]
    edges = set()
    for k in range(10):
        edges |= {(k, (k + 1) % 10), (10 + k, 10 + (k + 1) % 10), (k, 10 + k)}
    lines = ["20 decagonal prism"]
    lines += ["%.9f %.9f %d" % p for p in points]
    lines.append("0 0 30   100 0 100   0 100 60")
    for i in range(20):
        lines.append(" ".join("1" if (i, j) in edges or (j, i) in edges else "0"
                              for j in range(20)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def build(out):
    paths = {}
    for name, flags in (("turn_watch", ["-lX11", "-lXdamage"]), ("floor_turn", ["-lX11"])):
        paths[name] = os.path.join(out, name)
        subprocess.run(["cc", "-O2", "-o", paths[name], os.path.join(HERE, name + ".c")] + flags,
                       check=True)
    return paths


def latencies(watch, window, rounds, env):
    done = subprocess.run([watch, str(window), str(rounds)], capture_output=True, text=True,
                          env=env, timeout=120)
    if done.returncode != 0:
        raise RuntimeError("the watcher failed (%d)" % done.returncode)
    return [float(line) for line in done.stdout.split()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--turns", type=int, default=5)
    args = parser.parse_args()
    ours, floor = [], []
    with tempfile.TemporaryDirectory() as tmp, xvfb.Xvfb() as x:
        tools = build(tmp)
        model = os.path.join(tmp, "prism.txt")
        prism(model)
        env = x.env()
        for _ in range(args.turns):
            # Taken in turn, so that the machine's load falls on both alike.
            proc = subprocess.Popen([os.path.abspath(args.binary), "--view=30,20", model],
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, env=env)
            try:
                window = int(xvfb.find_window(proc.pid, x.display))
                program.wait_waiting(proc)
                ours += latencies(tools["turn_watch"], window, args.rounds, env)
            finally:
                proc.stdin.close()
                xvfb.stop_process(proc)
            base = subprocess.Popen([tools["floor_turn"]], stdout=subprocess.PIPE, text=True,
                                    env=env)
            try:
                window = int(base.stdout.readline())
                time.sleep(0.2)
                floor += latencies(tools["turn_watch"], window, args.rounds, env)
            finally:
                xvfb.stop_process(base)
                base.stdout.close()
    a, b = statistics.median(ours), statistics.median(floor)
    print("cores: %d, keys: %d each (medians)" % (os.cpu_count(), len(ours)))
    print("redraw after a key: polysection %.2f ms (90th percentile %.2f ms), plain Xlib floor "
          "%.2f ms = %.2fx the floor (goal: under 5 ms)"
          % (a, statistics.quantiles(ours, n=10)[-1], b, a / b))


if __name__ == "__main__":
    main()
