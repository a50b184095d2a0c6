"""What the end-to-end tests of the program share: the expected dialogue, model files, and
running the binary with a bounded wait."""

import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import termios
import time

PROMPT1 = "Введите путь к исходному файлу."
PROMPT2 = ("Если файл находится в одном каталоге с программой, просто введите его имя и "
           "расширение.")
PROMPTS = (PROMPT1 + "\r\n" + PROMPT2 + "\r\n").encode("utf-8")
CLEAR = b"\x1b[H\x1b[2J"
REPORT = re.compile(rb"Runtime error (\d{3}) at 0000:[0-9A-F]{4}\.\r\n")

TETRAHEDRON = ("4 tetrahedron\r\n0 0 0\r\n100 0 0\r\n0 100 0\r\n0 0 100\r\n"
               "50 0 0   0 50 0   0 0 50\r\n0 1 1 1\r\n1 0 1 1\r\n1 1 0 1\r\n1 1 1 0\r\n")

# The binary under test, passed by CTest as the first argument.
BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


def base_env(**changes):
    """The environment without any display, in the C.UTF-8 locale, with changes applied
    (a value of None removes the variable)."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"):
        env.pop(name, None)
    env["LANG"] = "C.UTF-8"
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_piped(stdin_bytes, env=None, cwd=None, timeout=10):
    """Runs the program with stdin_bytes on a pipe; returns the CompletedProcess."""
    return subprocess.run([BINARY], input=stdin_bytes, capture_output=True,
                          env=base_env() if env is None else env, cwd=cwd, timeout=timeout)


class ModelDir:
    """A temporary directory with model files in it, named by their text."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="polysection-app-")
        self.path = self.tmp.name

    def file(self, name, text):
        full = os.path.join(self.path, name)
        with open(full, "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return full

    def cleanup(self):
        self.tmp.cleanup()


PAUSE = object()  # longer than the wait that tells a lone Esc from a key's sequence


class TerminalRun:
    """The program with a fresh pty as stdin, stdout and stderr."""

    def __init__(self, cwd, env=None):
        self.master, self.slave = pty.openpty()
        mode = termios.tcgetattr(self.slave)
        # Without ONLCR the master sees exactly the bytes the program wrote.
        mode[1] &= ~termios.ONLCR
        termios.tcsetattr(self.slave, termios.TCSANOW, mode)
        self.mode_before = termios.tcgetattr(self.slave)
        self.output = b""
        self.proc = subprocess.Popen([BINARY], stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, env=base_env() if env is None else env,
                                     cwd=cwd, start_new_session=True)

    def read_until(self, wanted, timeout=10):
        deadline = time.monotonic() + timeout
        while wanted not in self.output:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                raise AssertionError("no %r in %r" % (wanted, self.output))
            self.output += os.read(self.master, 4096)

    def wait_raw(self, timeout=10):
        """Waits until the program has put the terminal in raw mode to read a line: keys
        typed before that would meet the terminal's own echo and line editing."""
        deadline = time.monotonic() + timeout
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError("the terminal never went into raw mode")
            time.sleep(0.01)

    def type(self, *keys):
        for key in keys:
            if key is PAUSE:
                time.sleep(0.3)
            else:
                os.write(self.master, key)

    def finish(self, timeout=10):
        """Waits for the end; returns the exit status. All output is in self.output."""
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=5)
            raise
        # The slave stays open here, so everything written is still there to read.
        while select.select([self.master], [], [], 0.1)[0]:
            chunk = os.read(self.master, 4096)
            if not chunk:
                break
            self.output += chunk
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=5)
        os.close(self.master)
        os.close(self.slave)
