"""Running the program for the reliability tests: on a pseudo-terminal or on pipes, every wait
bounded, every process ended and waited for."""

import os
import re
import select
import subprocess
import termios
import time

PROMPT_END = "расширение.".encode()
ENTER_SCREEN = b"\x1b[?1049h"
LEAVE_SCREEN = b"\x1b[?1049l"
REPORT = re.compile(rb"Runtime error (\d{3}) at 0000:[0-9A-F]{4}\.\r\n")


def env(**changes):
    """A clean environment: no display, UTF-8, a terminal the terminal driver can draw on."""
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


def stop(proc, timeout=5.0):
    if proc.poll() is None:
        proc.kill()
        proc.wait(timeout=timeout)


class PtyRun:
    """The program with its standard input, output and error on one pseudo-terminal, which is
    not its controlling terminal. mode_before is the terminal's mode before the start."""

    def __init__(self, args, cwd=None, environ=None, stdin=None, stdout=None, setup=None):
        self.master, self.slave = os.openpty()
        if setup is not None:
            setup(self.slave)
        self.mode_before = termios.tcgetattr(self.slave)
        self.output = b""
        self.proc = subprocess.Popen(
            args, stdin=self.slave if stdin is None else stdin,
            stdout=self.slave if stdout is None else stdout, stderr=self.slave,
            env=env() if environ is None else environ, cwd=cwd, start_new_session=True)

    def pump(self, seconds):
        """Collects output for a while, or until the terminal reports no more."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                return
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk

    def read_until(self, wanted, timeout=10.0):
        deadline = time.monotonic() + timeout
        while wanted not in self.output:
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None and not select.select(
                    [self.master], [], [], 0.2)[0]:
                raise AssertionError("no %r in %r" % (wanted, self.output[-300:]))
            self.pump(min(left, 0.1))

    def wait_quiet(self, quiet=0.3, timeout=10.0):
        """Waits until nothing more is written for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            size = len(self.output)
            self.pump(quiet)
            if len(self.output) == size:
                return
        raise AssertionError("the program never stopped writing")

    def wait_raw(self, timeout=10.0):
        """Waits until the terminal has been put in raw mode to read a line."""
        deadline = time.monotonic() + timeout
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError("the terminal never went into raw mode")
            time.sleep(0.01)

    def bytes_read(self):
        """How many bytes the process has read so far, from anything."""
        with open("/proc/%d/io" % self.proc.pid) as f:
            return int(f.read().split("rchar:")[1].split()[0])

    def wait_blocked(self, read_since=None, at_least=0, timeout=10.0):
        """Waits until the process sleeps with all input taken from the terminal, and (given
        read_since, an earlier bytes_read) has read at least at_least bytes since then."""
        import fcntl
        import struct
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            queued = struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]
            with open("/proc/%d/stat" % self.proc.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            taken = read_since is None or self.bytes_read() - read_since >= at_least
            if queued == 0 and state == "S" and taken:
                return
            time.sleep(0.02)
        raise AssertionError("the program never waited for input")

    def type(self, data):
        os.write(self.master, data)

    def finish(self, timeout=10.0):
        """Waits for the end and returns the exit status; the output written is kept."""
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop(self.proc)
            raise AssertionError("the program did not end within %g s" % timeout)
        if self.master >= 0:
            self.pump(0.2)
        return self.proc.returncode

    def close_master(self):
        os.close(self.master)
        self.master = -1

    def close(self):
        stop(self.proc)
        for fd in (self.master, self.slave):
            if fd >= 0:
                os.close(fd)
        self.master = self.slave = -1


def screen_left(output):
    """True when every alternate screen taken was left again, with the cursor shown."""
    entered = output.rfind(ENTER_SCREEN)
    if entered < 0:
        return True
    return output.rfind(LEAVE_SCREEN) > entered and output.rfind(b"\x1b[?25h") > max(
        entered, output.rfind(b"\x1b[?25l"))
