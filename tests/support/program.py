"""What every test of the running program shares: its dialogue and report, a clean environment,
model files, and the processes it runs, each ended and waited for within a bounded time.

    BINARY, EXAMPLES = program.arguments(2)
    done = program.run_piped(BINARY, b"examples/cube.txt\\n")
"""

import fcntl
import os
import re
import struct
import subprocess
import sys
import tempfile
import termios
import time

# How long an awaited event may take before a test fails. Only a failing test waits it out,
# so it is generous: a loaded two-core machine can be slow to start a program or a server.
DEADLINE = 30.0

PROMPT1 = "Введите путь к исходному файлу."
PROMPT2 = ("Если файл находится в одном каталоге с программой, просто введите его имя и "
           "расширение.")
PROMPTS = (PROMPT1 + "\r\n" + PROMPT2 + "\r\n").encode("utf-8")
PROMPT_END = "расширение.".encode()
CLEAR = b"\x1b[H\x1b[2J"
REPORT = re.compile(rb"Runtime error (\d{3}) at 0000:[0-9A-F]{4}\.\r\n")

# What the terminal driver writes: the alternate screen taken and left, the cursor shown once
# the picture is up and the driver waits for a key.
ENTER_SCREEN = b"\x1b[?1049h"
LEAVE_SCREEN = b"\x1b[?1049l"
SHOW_CURSOR = b"\x1b[?25h"
HIDE_CURSOR = b"\x1b[?25l"

TETRAHEDRON = ("4 tetrahedron\r\n0 0 0\r\n100 0 0\r\n0 100 0\r\n0 0 100\r\n"
               "50 0 0   0 50 0   0 0 50\r\n0 1 1 1\r\n1 0 1 1\r\n1 1 0 1\r\n1 1 1 0\r\n")


def arguments(count):
    """The first count command-line arguments (what CTest passes: binaries, folders) as
    absolute paths, taken out of sys.argv so that unittest does not see them."""
    if len(sys.argv) <= count:
        sys.exit("usage: %s %s" % (sys.argv[0], " ".join(["PATH"] * count)))
    taken = [os.path.abspath(a) for a in sys.argv[1:count + 1]]
    del sys.argv[1:count + 1]
    return taken[0] if count == 1 else taken


def others_may_run(path):
    """True when a user other than the file's owner may run path: every folder above it
    searchable by all, the file executable by all. A tree cloned into a private folder is
    not, and a case run as another user is then skipped rather than failed."""
    path = os.path.abspath(path)
    if not os.stat(path).st_mode & 0o001:
        return False
    folder = os.path.dirname(path)
    while True:
        if not os.stat(folder).st_mode & 0o001:
            return False
        parent = os.path.dirname(folder)
        if parent == folder:
            return True
        folder = parent


def env(**changes):
    """A clean environment: no window system, the C.UTF-8 locale, a terminal the terminal
    driver can draw on, and the sanitizers' options of the test run; then changes applied
    (a value of None removes the variable)."""
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
            "TERM": "xterm-256color", "HOME": os.environ.get("HOME", "/tmp")}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            base[name] = os.environ[name]
    for name, value in changes.items():
        if value is None:
            base.pop(name, None)
        else:
            base[name] = value
    return base


def run_piped(binary, stdin_bytes, environ=None, cwd=None, timeout=DEADLINE):
    """Runs binary with stdin_bytes on a pipe; returns the CompletedProcess."""
    return subprocess.run([binary], input=stdin_bytes, capture_output=True,
                          env=env() if environ is None else environ, cwd=cwd, timeout=timeout)


# The three standard streams of a Popen on pipes, for piped().
PIPES = {"stdin": subprocess.PIPE, "stdout": subprocess.PIPE, "stderr": subprocess.PIPE}


def piped(test, proc, typed):
    """proc, started with PIPES, given typed on its input, which stays open; its pipes are
    closed and the process stopped when test ends. Returns proc."""
    for stream in (proc.stdin, proc.stdout, proc.stderr):
        test.addCleanup(stream.close)
    test.addCleanup(stop_process, proc)
    proc.stdin.write(typed)
    proc.stdin.flush()
    return proc


def stop_process(proc, timeout=5.0):
    """Ends proc (terminate, then kill) and waits for it, bounded."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=timeout)


def cpu_seconds(pid):
    """The CPU time, user and system, that process pid has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# x86-64 system calls in which a process waits for input: read, poll, ppoll.
_READ, _POLL, _PPOLL = 0, 7, 271


def _waiting_for_input(pid):
    """The process's wait as (call, switches) when it sleeps in a read, or in a poll with no
    time limit; else None. A poll with a limit (the pause after Esc) is no wait for input."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
        with open("/proc/%d/status" % pid) as f:
            status = dict(line.split(":", 1) for line in f if ":" in line)
    except OSError:
        return None
    if not call or not call[0].isdigit() or status["State"].split()[0] != "S":
        return None
    number = int(call[0])
    limit = int(call[3], 16)
    if not (number == _READ or number == _POLL and limit in (0xFFFFFFFF, 2 ** 64 - 1)
            or number == _PPOLL and limit == 0):
        return None
    return call, status["voluntary_ctxt_switches"], status["nonvoluntary_ctxt_switches"]


def _queued(fd):
    """Bytes written to a terminal or pipe that nobody has read yet."""
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]


def alive(pid):
    """True while process pid runs (it exists and is no zombie)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_waiting(proc, queue=None, timeout=DEADLINE, meanwhile=None):
    """Waits until proc (a Popen, or the pid of a process that is no child of ours) sleeps
    waiting for input, with nothing left unread in queue (a terminal or pipe its input comes
    from): from then on it does nothing until something arrives. The same wait seen twice, no
    switch between, so a passing call is no wait. meanwhile() is called between looks (to
    read the program's output, say)."""
    pid = proc if isinstance(proc, int) else proc.pid
    deadline = time.monotonic() + timeout
    seen = None
    while time.monotonic() < deadline:
        if meanwhile is not None:
            meanwhile()
        if not isinstance(proc, int) and proc.poll() is not None:
            raise AssertionError("the program ended (%d) instead of waiting" % proc.returncode)
        if isinstance(proc, int) and not alive(pid):
            raise AssertionError("process %d ended instead of waiting" % pid)
        now = _waiting_for_input(pid)
        if now is not None and (queue is None or _queued(queue) == 0):
            if now == seen:
                return
            seen = now
        else:
            seen = None
        time.sleep(0.01)
    raise AssertionError("the program never waited for input")


class ModelDir:
    """A temporary directory with model files in it, named by their text."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="polysection-models-")
        self.path = self.tmp.name

    def file(self, name, text):
        full = os.path.join(self.path, name)
        with open(full, "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return full

    def cleanup(self):
        self.tmp.cleanup()


def screen_left(output):
    """True when every alternate screen taken was left again, with the cursor shown."""
    entered = output.rfind(ENTER_SCREEN)
    if entered < 0:
        return True
    return output.rfind(LEAVE_SCREEN) > entered and output.rfind(SHOW_CURSOR) > max(
        entered, output.rfind(HIDE_CURSOR))
