"""The program on a pseudo-terminal, every wait bounded and the process ended and waited for.

    run = PtyRun([BINARY], cwd=models)
    run.read_until(PROMPTS)
    run.wait_raw()
    run.type(b"cube.txt\\r")
    run.wait_picture()
    run.type(b"\\r")
    code = run.finish()
"""

import fcntl
import os
import select
import subprocess
import sys
import termios
import time

import program

JOB_SHELL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "job_shell.py")

# Among the keys given to PtyRun.type: wait until the program waits for the next key.
WAIT = object()

# Written to the terminal behind the program's last byte once it has ended, so that reading up
# to it proves that every byte the program wrote has been read.
_END = b"\0polysection-run-ended\0"


class PtyRun:
    """The program with its standard input, output and error on one fresh pseudo-terminal,
    which is not its controlling terminal unless controlling is set (then the program leads
    its session in the terminal's foreground, and /dev/tty is that terminal). The terminal
    passes output through untranslated, so output holds exactly the bytes the program wrote;
    setup(fd) may change the mode further before the start. mode_before is the terminal's
    mode at the start. With job set, the program runs as an interactive shell's job (through
    job_shell.py, which leads the session), so that the terminal's stop can be continued; pid
    is the program's own process."""

    def __init__(self, args, cwd=None, environ=None, stdin=None, stdout=None, setup=None,
                 controlling=False, job=False):
        self.master, self.slave = os.openpty()
        mode = termios.tcgetattr(self.slave)
        mode[1] &= ~termios.ONLCR
        termios.tcsetattr(self.slave, termios.TCSANOW, mode)
        if setup is not None:
            setup(self.slave)
        self.mode_before = termios.tcgetattr(self.slave)
        self.output = b""
        self.drained = False
        if job:
            # As a shell's job: the program's parent is job_shell.py, which leads the session.
            controlling = True
            args = [sys.executable, JOB_SHELL, *args]
        self.proc = subprocess.Popen(
            args, stdin=self.slave if stdin is None else stdin,
            stdout=self.slave if stdout is None else stdout, stderr=self.slave,
            env=program.env() if environ is None else environ, cwd=cwd,
            start_new_session=True,
            # The standard error is always the terminal; the new session takes it.
            preexec_fn=(lambda: fcntl.ioctl(2, termios.TIOCSCTTY, 0)) if controlling else None)
        # The program's own process, the shell's child in a job.
        self.pid = self._job_child() if job else self.proc.pid

    def _job_child(self):
        deadline = time.monotonic() + program.DEADLINE
        while time.monotonic() < deadline:
            with open("/proc/%d/task/%d/children" % (self.proc.pid, self.proc.pid)) as f:
                children = f.read().split()
            if children and os.path.realpath("/proc/%s/exe" % children[0]) != \
                    os.path.realpath(sys.executable):
                return int(children[0])
            time.sleep(0.01)
        raise AssertionError("the job's program never started")

    def _read(self, timeout):
        """Adds what the terminal has within timeout seconds; False once it gives no more."""
        if not select.select([self.master], [], [], max(timeout, 0))[0]:
            return True
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def read_until(self, wanted, timeout=program.DEADLINE, start=0):
        """Reads until wanted stands in the output at or after offset start; returns where."""
        deadline = time.monotonic() + timeout
        while self.output.find(wanted, start) < 0:
            left = deadline - time.monotonic()
            if left <= 0 or self.proc.poll() is not None and self._drain() is None:
                raise AssertionError("no %r in %r" % (wanted, self.output[-300:]))
            self._read(min(left, 0.1))
        return self.output.find(wanted, start)

    def _drain(self):
        """Once the program has ended: reads all it wrote. Returns None when nothing more
        can come (then a wanted text that is not there never will be)."""
        if self.master < 0 or self.drained:
            return None
        os.write(self.slave, _END)
        deadline = time.monotonic() + 5.0
        while not self.output.endswith(_END):
            if time.monotonic() > deadline or not self._read(0.1):
                break
        if self.output.endswith(_END):
            self.output = self.output[:-len(_END)]
        self.drained = True
        return True

    def wait_picture(self, timeout=program.DEADLINE):
        """Waits until the terminal driver has drawn the picture and waits for a key: the
        cursor shown again after the alternate screen was taken."""
        entered = self.read_until(program.ENTER_SCREEN, timeout)
        self.read_until(program.SHOW_CURSOR, timeout, entered)

    def wait_raw(self, timeout=program.DEADLINE, raw=True):
        """Waits until the program has put the terminal in raw mode to read a line (keys
        typed before that would meet the terminal's own echo and line editing), or with
        raw=False, back in line mode."""
        deadline = time.monotonic() + timeout
        while bool(termios.tcgetattr(self.slave)[3] & termios.ICANON) == raw:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError("the terminal never went into %s mode"
                                     % ("raw" if raw else "line"))
            time.sleep(0.01)

    def wait_stopped(self, stopped=True, timeout=program.DEADLINE):
        """Waits until the process is stopped (or, with stopped=False, running again)."""
        deadline = time.monotonic() + timeout
        while True:
            with open("/proc/%d/stat" % self.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            if (state in "Tt") == stopped:
                return
            if time.monotonic() > deadline:
                raise AssertionError("the program is %s" % ("running" if stopped else "stopped"))
            self._read(0.01)

    def bytes_read(self):
        """How many bytes the process has read so far, from anything."""
        with open("/proc/%d/io" % self.pid) as f:
            return int(f.read().split("rchar:")[1].split()[0])

    def wait_blocked(self, read_since=None, at_least=0, timeout=program.DEADLINE):
        """Waits until the program waits for input with all typed bytes taken from the
        terminal, and (given read_since, an earlier bytes_read) has read at least at_least
        bytes since then. Its output is read meanwhile, so it never waits to write."""
        deadline = time.monotonic() + timeout
        while True:
            program.wait_waiting(self.proc if self.pid == self.proc.pid else self.pid,
                                 self.slave, max(0.0, deadline - time.monotonic()),
                                 meanwhile=lambda: self._read(0))
            if read_since is None or self.bytes_read() - read_since >= at_least:
                return
            if time.monotonic() > deadline:
                raise AssertionError("the program read %d bytes, not %d"
                                     % (self.bytes_read() - read_since, at_least))
            time.sleep(0.01)

    def type(self, *keys):
        """Types each key (bytes); at WAIT, waits until the program has taken every byte typed
        before it and waits for the next."""
        typed = None
        for key in keys:
            if key is WAIT:
                since, count = typed if typed else (None, 0)
                self.wait_blocked(since, count)
                typed = None
            else:
                if typed is None:
                    typed = [self.bytes_read(), 0]
                os.write(self.master, key)
                typed[1] += len(key)

    def finish(self, timeout=program.DEADLINE):
        """Waits for the end and returns the exit status; everything the program wrote is
        then in output."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                program.stop_process(self.proc)
                raise AssertionError("the program did not end within %g s" % timeout)
            # Read meanwhile: a program that waits to write would never end.
            if self.master >= 0:
                self._read(0.05)
            else:
                time.sleep(0.01)
        self._drain()
        return self.proc.returncode

    def close_master(self):
        os.close(self.master)
        self.master = -1

    def close(self):
        program.stop_process(self.proc)
        for fd in (self.master, self.slave):
            if fd >= 0:
                os.close(fd)
        self.master = self.slave = -1
