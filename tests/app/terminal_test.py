"""The program on a pseudo-terminal: raw-mode editing and echo, a long line whole, Ctrl-C, signals,
and the terminal's mode put back on every way out."""

import signal
import termios
import unittest

import program
from program import CLEAR, PROMPTS, REPORT
from ptyrun import WAIT, PtyRun

BINARY = program.arguments(1)


class TerminalTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = program.ModelDir()
        cls.bad_count = cls.dir.file("bad_count.txt", "4x\r\n").encode()
        cls.tabbed = cls.dir.file("bad\tcount.txt", "4x\r\n").encode()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def start(self):
        run = PtyRun([BINARY], cwd=self.dir.path)
        self.addCleanup(run.close)
        run.read_until(PROMPTS)
        # The screen is cleared before the prompts on a terminal.
        self.assertEqual(run.output, CLEAR + PROMPTS)
        run.wait_raw()
        return run

    def assertModeRestored(self, run):
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)

    def assertEchoAndReport(self, run, echo, code):
        self.assertEqual(run.finish(), code)
        self.assertModeRestored(run)
        tail = run.output[len(CLEAR + PROMPTS):]
        self.assertTrue(tail.startswith(echo + b"\r\n" + CLEAR), tail)
        # The report, then the explanation the standard error adds on the same terminal.
        rest = tail[len(echo + b"\r\n" + CLEAR):]
        match = REPORT.match(rest)
        self.assertIsNotNone(match, tail)
        self.assertEqual(int(match.group(1)), code)
        self.assertRegex(rest[match.end():].decode(), r"\A[^\r\n]+\.\n\Z")

    def test_editing_keys(self):
        # The line must come out as exactly the model file's path, which fails with 106.
        head, last = self.bad_count[:-1], self.bad_count[-1:]
        erase = b"\b \b"
        cases = [
            ("Esc then a key at once", [b"xyz\x1b" + head, b"q\x7f" + last + b"\r"],
             b"xyz" + erase * 3 + head + b"q" + erase + last),
            ("lone Esc", [b"xyz", b"\x1b", WAIT, head + last + b"\r"],
             b"xyz" + erase * 3 + head + last),
            ("Backspace 0x08 deletes a whole UTF-8 character",
             [head + "ж".encode() + b"\x08" + last + b"\r"],
             head + "ж".encode() + erase + last),
            ("arrow keys are ignored", [head + b"\x1b[D\x1bOA" + last + b"\r"], head + last),
            # Answers to the terminal driver's questions that come too late for it.
            ("late terminal answers are no typing",
             [head + b"\x1b_Gi=31;OK\x1b\\\x1bP>|xterm(379)\x1b\\\x1b]11;rgb:0/0/0\x07" + last +
              b"\r"], head + last),
            # With flow control on, Ctrl-S would hold back the echo and the report that follow.
            ("Ctrl-S stops nothing", [head + b"\x13" + last + b"\r"], head + last),
            # A Tab is part of the path, as in a piped one; it shows as a space.
            ("Tab kept", [self.tabbed + b"\r"], self.tabbed.replace(b"\t", b" ")),
            # Only an empty line ends at Ctrl-D.
            ("Ctrl-D in a typed line is ignored", [head + b"\x04" + last + b"\r"], head + last),
        ]
        for name, keys, echo in cases:
            with self.subTest(name):
                run = self.start()
                run.type(*keys)
                self.assertEchoAndReport(run, echo, 106)

    def test_long_line_taken_whole(self):
        # A file named by the first 126 characters is there; the whole line names none.
        for char in (b"a", "ж".encode()):
            with self.subTest(char=char):
                self.dir.file((char * 126).decode(), "4x\r\n")
                run = self.start()
                run.type(char * 127 + b"\r")
                self.assertEchoAndReport(run, char * 127, 2)

    def test_ctrl_d_on_an_empty_line_ends_the_input_or_the_wait(self):
        # At the prompt the input ends as a closed one: the model read from it has no vertex,
        # and its picture (empty) waits; there Ctrl-D ends the wait as Enter does.
        run = self.start()
        run.type(b"\x04")
        run.wait_picture()
        run.wait_raw()
        run.type(b"\x04")
        self.assertEqual(run.finish(), 0)
        self.assertModeRestored(run)
        # At "Нажмите Enter" after a failure, the same.
        run = PtyRun([BINARY, "--wait-on-failure", "missing.txt"], cwd=self.dir.path)
        self.addCleanup(run.close)
        run.read_until("Нажмите Enter, чтобы закончить.\r\n".encode())
        run.wait_raw()
        run.type(b"\x04")
        self.assertEqual(run.finish(), 2)
        self.assertModeRestored(run)

    def test_a_terminal_without_escapes_gets_none(self):
        # TERM=dumb, or no TERM: no cleared screen, and the picture's failure says why.
        self.dir.file("tetrahedron.txt", program.TETRAHEDRON)
        for term, said in (("dumb", "TERM=dumb"), (None, "переменная TERM не задана")):
            with self.subTest(term=term):
                run = PtyRun([BINARY], cwd=self.dir.path, environ=program.env(TERM=term))
                self.addCleanup(run.close)
                run.read_until(PROMPTS)
                run.wait_raw()
                run.type(b"tetrahedron.txt\r")
                self.assertEqual(run.finish(), 1)
                self.assertModeRestored(run)
                self.assertTrue(run.output.startswith(PROMPTS + b"tetrahedron.txt\r\n"),
                                run.output)
                self.assertNotIn(b"\x1b", run.output)
                self.assertIn("терминал не показывает рисунков (%s)" % said,
                              run.output.decode())

    def test_ctrl_c_ends_with_255_and_no_report(self):
        run = self.start()
        run.type(b"ab\x03")
        self.assertEqual(run.finish(), 255)
        self.assertModeRestored(run)
        self.assertEqual(run.output, CLEAR + PROMPTS + b"ab^C\r\n")

    def test_signals_while_waiting_restore_the_terminal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                run = self.start()
                run.type(b"ab")
                run.read_until(PROMPTS + b"ab")
                run.proc.send_signal(sig)
                self.assertEqual(run.finish(), -sig)
                self.assertModeRestored(run)

    def test_model_typed_at_the_terminal_leaves_the_final_wait_alone(self):
        # The line end after the last matrix entry belongs to the model, not to the final
        # wait: the picture must stay until a new Enter.
        run = PtyRun([BINARY], cwd=self.dir.path)
        self.addCleanup(run.close)
        run.read_until(PROMPTS)
        run.wait_raw()
        run.type(b"\r")
        run.read_until(PROMPTS + b"\r\n")
        run.type(program.TETRAHEDRON.replace("\r\n", "\n").encode())
        run.wait_picture()
        run.wait_blocked()
        self.assertIsNone(run.proc.poll(), "the picture closed without a new Enter")
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        self.assertModeRestored(run)


if __name__ == "__main__":
    unittest.main()
