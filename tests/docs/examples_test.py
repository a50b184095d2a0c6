"""Every example command of the README and the man page, run as written: from the top of a
tree laid out as the README's (build/, examples/), and for the man page with the program
installed under a fresh prefix, as that install's page names its examples. Each command's comment says what it
does, and the run must do that: "exit status N", "shows the picture and ends at once", or
"the picture stays until Enter" (then the window is up, the program asleep in its wait, still
running, and Return in the window ends it with 0); "type PATH at the prompt" types PATH on
the program's terminal first.

Usage: examples_test.py POLYSECTION BUILD_DIR SOURCE_DIR CMAKE"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import program
from program import PROMPTS, REPORT
from ptyrun import PtyRun
from xvfb import Xvfb, find_window, xdotool

BINARY, BUILD_DIR, SOURCE, CMAKE = program.arguments(4)
README = os.path.join(SOURCE, "README.md")

# A command that runs the program, alone, at the end of a pipe or after another command.
RUNS_PROGRAM = re.compile(r"(^|[|&;]\s*)(\S*/)?polysection\b")
# A command that runs the program, as against a path that names it (`bin/polysection`).
COMMAND = re.compile(r"\|\s*(\S*/)?polysection\b|^(\S*/)?polysection\s")


def split_comment(line):
    """(command, comment) of a shell line whose comment starts with a blank and #."""
    match = re.match(r"(.*?)\s+#\s+(.*)", line)
    return (match.group(1).strip(), match.group(2)) if match else (line.strip(), "")


def readme_commands():
    """(command, comment) of every line in the README's sh blocks."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    lines = []
    for block in re.findall(r"^```sh\n(.*?)^```", text, re.S | re.M):
        lines += [split_comment(line) for line in block.splitlines() if line.strip()]
    return lines


def man_commands(man_page):
    """(command, comment) of every line that runs the program in the man page's no-fill
    blocks (the others show a model file)."""
    with open(man_page, encoding="utf-8") as f:
        text = f.read()
    lines = []
    for block in re.findall(r"^\.nf\n(.*?)^\.fi", text, re.S | re.M):
        for line in block.splitlines():
            line = line.replace("\\-", "-").replace("\\(ti", "~").replace("\\e", "\\")
            if RUNS_PROGRAM.search(line):
                lines.append(split_comment(line))
    return lines


def expectation(comment):
    """(exit status, stays up, typed path) that the comment promises; None when it promises
    nothing this test can check."""
    typed = re.search(r"type (\S+) at the prompt", comment)
    typed = typed.group(1) if typed else None
    if "the picture stays until Enter" in comment:
        return 0, True, typed
    if "shows the picture and ends at once" in comment:
        return 0, False, typed
    status = re.search(r"exit status (\d+)", comment)
    if status:
        return int(status.group(1)), False, typed
    return None


def program_under(shell, timeout=10.0):
    """The pid of the program among the descendants of the shell (a Popen), once it runs."""
    pid = shell.pid
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if shell.poll() is not None:
            raise AssertionError("the run ended (%d) before the picture was seen to stay"
                                 % shell.returncode)
        parents = {}
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % name) as f:
                    parents[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
                exe = os.readlink("/proc/%s/exe" % name)
            except OSError:
                continue
            if os.path.basename(exe) == "polysection":
                up = int(name)
                while up in parents and up != pid:
                    up = parents[up]
                if up == pid and program.alive(int(name)):
                    return int(name)
        time.sleep(0.01)
    raise AssertionError("the program never started")


class DocumentedExamples(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="polysection-docs-")
        # The top of a source tree, as far as the examples can tell.
        cls.tree = os.path.join(cls.tmp, "tree")
        os.mkdir(cls.tree)
        os.symlink(BUILD_DIR, os.path.join(cls.tree, "build"))
        os.symlink(os.path.join(SOURCE, "examples"), os.path.join(cls.tree, "examples"))
        cls.prefix = os.path.join(cls.tmp, "prefix")
        done = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix],
                              capture_output=True, timeout=120)
        if done.returncode != 0:
            shutil.rmtree(cls.tmp)
            raise AssertionError("install failed: %s" % done.stderr.decode(errors="replace"))
        cls.elsewhere = os.path.join(cls.tmp, "elsewhere")
        os.mkdir(cls.elsewhere)
        cls.xvfb = Xvfb().start()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()
        shutil.rmtree(cls.tmp)

    def run_example(self, command, comment, cwd, environ):
        promised = expectation(comment)
        self.assertIsNotNone(promised, "the comment says nothing to check: %r" % comment)
        status, stays, typed = promised
        if typed is not None:
            run = PtyRun(["sh", "-c", command], cwd=cwd, environ=environ)
            self.addCleanup(run.close)
            run.read_until(PROMPTS)
            run.wait_raw()
            run.type(typed.encode() + b"\r")
            proc, output, errors = run.proc, lambda: run.output, lambda: b""
        else:
            proc = subprocess.Popen(["sh", "-c", command], cwd=cwd, env=environ,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            for stream in (proc.stdout, proc.stderr):
                self.addCleanup(stream.close)
            output, errors = proc.stdout.read, proc.stderr.read
        self.addCleanup(program.stop_process, proc)
        if stays:
            pid = program_under(proc)
            window = find_window(pid, self.xvfb.display)
            program.wait_waiting(pid)
            self.assertIsNone(proc.poll(), "the picture did not stay")
            xdotool(self.xvfb.display, "windowfocus", "--sync", window)
            xdotool(self.xvfb.display, "key", "Return")
        if typed is not None:
            code = run.finish(20)
        else:
            code = proc.wait(timeout=20)
        out = output()
        self.assertEqual(code, status, (out[-300:], errors()[-1000:]))
        # A run-time error reports its code; a normal end, a failed graphics start, Ctrl-C and
        # a command line that cannot be used report none.
        report = REPORT.search(out)
        if report is not None or status not in (0, 1, 2, 255):
            self.assertIsNotNone(report, out[-300:])
            self.assertEqual(int(report.group(1)), status)

    def test_readme_examples(self):
        commands = readme_commands()
        ran = 0
        for command, comment in commands:
            if not RUNS_PROGRAM.search(command):
                # Building, testing and installing: what CI and the install test do.
                self.assertRegex(command, r"^c?make ", "an example this test cannot run")
                continue
            with self.subTest(command=command):
                self.run_example(command, comment, self.tree, self.xvfb.env())
                ran += 1
        self.assertGreater(ran, 0)

    def test_man_page_examples(self):
        # The installed page, which names the examples where this install put them.
        commands = man_commands(os.path.join(self.prefix, "share", "man", "man1",
                                             "polysection.1"))
        self.assertTrue(commands)
        environ = self.xvfb.env(PATH=os.path.join(self.prefix, "bin") + ":" +
                                os.environ.get("PATH", "/usr/bin:/bin"))
        for command, comment in commands:
            with self.subTest(command=command):
                self.run_example(command, comment, self.elsewhere, environ)

    def test_number_range_as_the_readme_states_it(self):
        # The exponent's range lets through numbers that the 48-bit type's range refuses.
        with open(README, encoding="utf-8") as f:
            text = " ".join(f.read().split())
        self.assertIn("exponent `E±n` with n in −63 … 63. The value must also lie within the "
                      "48-bit type's range", text)
        model = "3\n%s 0 0\n1 0 0\n0 1 0\n0 0 0 1 0 0 0 1 0\n0 1 1\n1 0 1\n1 1 0\n"
        # Refused by the reader (106), or read (what the run then does with it aside).
        for number, refused in (("1E63", True), ("1E39", True), ("1.8E38", True),
                                ("1E64", True), ("1.7E38", False), ("1E-63", False)):
            with self.subTest(number=number):
                done = subprocess.run([BINARY, "--info", "-"], input=(model % number).encode(),
                                      capture_output=True, env=program.env(), timeout=30)
                self.assertEqual(done.returncode == 106, refused, done.stderr.decode())

    def test_every_example_stands_in_a_block(self):
        with open(README, encoding="utf-8") as f:
            text = re.sub(r"^```.*?^```", "", f.read(), flags=re.S | re.M)
        inline = re.findall(r"`([^`\n]+)`", text)
        self.assertEqual([span for span in inline if COMMAND.search(span)], [])


if __name__ == "__main__":
    unittest.main()
