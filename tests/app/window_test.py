"""The whole run under a private X server with the window driver: the picture waits for
Enter, keys typed into the window are echoed on the console, errors after the graphics."""

import os
import re
import select
import shutil
import subprocess
import termios
import unittest

import program
from program import CLEAR, PROMPTS, REPORT
from ptyrun import PtyRun
from xvfb import Xvfb, find_window, xdotool

BINARY = program.arguments(1)


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = program.ModelDir()
        cls.tetrahedron = cls.dir.file("tetrahedron.txt", program.TETRAHEDRON).encode()
        cls.bad_vertex = cls.dir.file("bad_vertex.txt", "4\r\n0 0 zz\r\n").encode()
        cls.xvfb = Xvfb().start()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()
        cls.dir.cleanup()

    def env(self):
        return self.xvfb.env()

    def start(self, typed, server=None):
        """The program with typed on its input pipe, which stays open; on the class's own X
        server unless another is given."""
        env = self.env() if server is None else server.env()
        proc = subprocess.Popen([BINARY], env=env, cwd=self.dir.path, **program.PIPES)
        return program.piped(self, proc, typed)

    def finish(self, proc):
        """Waits for the end while the input stays open; returns (status, stdout)."""
        proc.wait(timeout=20)
        return proc.returncode, proc.stdout.read()

    def keys(self, proc, *keys):
        window = find_window(proc.pid, self.xvfb.display)
        xdotool(self.xvfb.display, "windowfocus", "--sync", window)
        for key in keys:
            if key.startswith("text:"):
                xdotool(self.xvfb.display, "type", key[5:])
            else:
                xdotool(self.xvfb.display, "key", key)

    def test_picture_waits_for_enter_in_the_window(self):
        proc = self.start(self.tetrahedron + b"\n")
        # The window up and the program asleep in its wait: it must stay there.
        find_window(proc.pid, self.xvfb.display)
        program.wait_waiting(proc, proc.stdin.fileno())
        self.assertIsNone(proc.poll())
        self.keys(proc, "text:ab", "BackSpace", "Return")
        self.assertEqual(self.finish(proc), (0, PROMPTS + b"ab\b \b\r\n"))

    def test_a_model_argument_shows_the_picture_without_the_dialogue(self):
        # The facts come after the window has gone, so they are never drawn over; the keys
        # typed in the window are not echoed into the facts.
        for mode, start in (("--info", "Плоскость A·x".encode()), ("--json", b'{"model": ')):
            with self.subTest(mode=mode):
                proc = subprocess.Popen([BINARY, mode, "--show", self.tetrahedron.decode()],
                                        env=self.env(), cwd=self.dir.path, **program.PIPES)
                proc = program.piped(self, proc, b"")
                find_window(proc.pid, self.xvfb.display)
                program.wait_waiting(proc, proc.stdin.fileno())
                self.keys(proc, "text:ab", "Return")
                status, out = self.finish(proc)
                self.assertEqual(status, 0)
                self.assertTrue(out.startswith(start), out)
                self.assertIn("треугольник".encode(), out)

    def test_cyrillic_typed_on_a_russian_keyboard_is_echoed(self):
        # A server of its own, as the layout is the server's; switched to Russian after the
        # first key, so the window must also follow a keyboard change while it waits.
        with Xvfb() as server:
            proc = self.start(self.tetrahedron + b"\n", server)
            window = find_window(proc.pid, server.display)
            xdotool(server.display, "windowfocus", "--sync", window)
            xdotool(server.display, "type", "q")
            # The q must be read under the first layout before the layout changes.
            echoed = b""
            while not echoed.endswith(b"q"):
                ready = select.select([proc.stdout], [], [], 10)[0]
                chunk = os.read(proc.stdout.fileno(), 4096) if ready else b""
                self.assertTrue(chunk, "no echo of q; so far %r" % echoed)
                echoed += chunk
            done = subprocess.run(["setxkbmap", "-display", server.display, "-layout", "ru"],
                                  capture_output=True, timeout=20)
            self.assertEqual(done.returncode, 0, done.stderr)
            xdotool(server.display, "type", "Сечение ёЖ")
            xdotool(server.display, "key", "Return")
            code, rest = self.finish(proc)
            self.assertEqual((code, echoed + rest), (0, PROMPTS + "qСечение ёЖ\r\n".encode()))

    def test_keypad_digits_with_num_lock_are_echoed(self):
        # A server of its own, as Num Lock is the server's state.
        with Xvfb() as server:
            proc = self.start(self.tetrahedron + b"\n", server)
            window = find_window(proc.pid, server.display)
            xdotool(server.display, "windowfocus", "--sync", window)
            # With Num Lock on, the keypad's keys type digits; Shift then gives their first keysym.
            xdotool(server.display, "key", "Num_Lock", "KP_End", "KP_Down", "shift+KP_End",
                    "Return")
            self.assertEqual(self.finish(proc), (0, PROMPTS + b"12\r\n"))

    def test_x_server_gone_while_the_picture_waits(self):
        # Not a close: the run did not end the way it was meant to, and says so once; in the
        # dialogue's final wait and in a turned view's alike.
        for args, typed, shown in [([], self.tetrahedron + b"\n", PROMPTS + b"\r\n"),
                                   (["--view=30,20", self.tetrahedron.decode()], b"", None)]:
            with self.subTest(args=args), Xvfb() as server:
                proc = subprocess.Popen([BINARY] + args, env=server.env(), cwd=self.dir.path,
                                        **program.PIPES)
                proc = program.piped(self, proc, typed)
                find_window(proc.pid, server.display)
                program.wait_waiting(proc, proc.stdin.fileno())
                server.stop()
                status, out = self.finish(proc)
                self.assertEqual(status, 1)
                if shown is not None:
                    self.assertEqual(out, shown)
                self.assertEqual(proc.stderr.read().decode(), "Соединение с дисплеем потеряно.\n")

    def test_a_server_that_refuses_the_connection_is_named_once(self):
        # Both window drivers ask the server, the SDL window alone too, and the answer is one
        # line of the program's.
        sdl_only = os.path.join(self.dir.path, "sdl_only")
        os.makedirs(os.path.join(sdl_only, "bin"))
        os.makedirs(os.path.join(sdl_only, "lib", "polysection", "bgi"))
        shutil.copy(BINARY, os.path.join(sdl_only, "bin"))
        drivers = os.path.join(os.path.dirname(os.path.dirname(BINARY)), "lib", "polysection",
                               "bgi")
        shutil.copy(os.path.join(drivers, "EGAVGA.BGI"),
                    os.path.join(sdl_only, "lib", "polysection", "bgi"))
        with Xvfb(refusing=True) as server:
            for binary, driver in [(BINARY, "X11.BGI"),
                                   (os.path.join(sdl_only, "bin", "polysection"), "EGAVGA.BGI")]:
                with self.subTest(driver):
                    done = subprocess.run([binary], input=self.tetrahedron + b"\n",
                                          capture_output=True, cwd=self.dir.path, timeout=20,
                                          env=server.env(XAUTHORITY=os.devnull))
                    self.assertEqual((done.returncode, done.stdout), (1, PROMPTS))
                    self.assertRegex(done.stderr.decode(), r"\AНе удалось включить графический "
                                     r"режим: драйвер [^\n]*/" + re.escape(driver)
                                     + ": X-сервер " + re.escape(server.display)
                                     + r" отказал в соединении \([^\n]+\)\.\n\Z")

    def test_ctrl_c_in_the_window(self):
        proc = self.start(self.tetrahedron + b"\n")
        self.keys(proc, "ctrl+c")
        self.assertEqual(self.finish(proc), (255, PROMPTS + b"^C\r\n"))

    def test_enter_arriving_on_the_input_pipe_during_the_picture(self):
        proc = self.start(self.tetrahedron + b"\n")
        find_window(proc.pid, self.xvfb.display)
        proc.stdin.write(b"piped\n")
        proc.stdin.flush()
        # Piped text is not echoed.
        self.assertEqual(self.finish(proc), (0, PROMPTS))

    def test_model_and_final_enter_from_standard_input(self):
        typed = b"\n" + program.TETRAHEDRON.encode() + b"\n"
        result = subprocess.run([BINARY], input=typed, capture_output=True,
                                env=self.env(), timeout=20)
        self.assertEqual((result.returncode, result.stdout), (0, PROMPTS))

    def test_malformed_vertex_after_the_graphics_started(self):
        # Without a display this file ends with 1 before the vertex is read.
        proc = self.start(self.bad_vertex + b"\n")
        code, out = self.finish(proc)
        self.assertEqual(code, 106)
        self.assertTrue(out.startswith(PROMPTS), out)
        match = REPORT.fullmatch(out[len(PROMPTS):])
        self.assertIsNotNone(match, out)
        self.assertEqual(match.group(1), b"106")
        # Once the window is gone the standard error says where the number stands.
        self.assertEqual(proc.stderr.read().decode(),
                         "Файл «%s», строка 2, столбец 5: «zz» — не число (вершина 1, "
                         "координата z).\n" % self.bad_vertex.decode())

    def test_overflow_in_the_picture_names_the_vertex(self):
        far = self.dir.file("far.txt", "2\r\n0 0 0\r\n0 0 1E10\r\n0 0 0 0 0 0 0 0 0\r\n"
                                       "0 1\r\n1 0\r\n").encode()
        proc = self.start(far + b"\n")
        code, out = self.finish(proc)
        self.assertEqual(code, 207)
        self.assertEqual(out, PROMPTS + b"Runtime error 207 at 0000:0401.\r\n")
        self.assertEqual(proc.stderr.read().decode(),
                         "Переполнение при проецировании вершины 2: экранная координата x не "
                         "помещается в 32-битное целое.\n")

    def test_enter_on_the_terminal_during_the_picture(self):
        run = PtyRun([BINARY], cwd=self.dir.path, environ=self.env())
        self.addCleanup(run.close)
        run.read_until(PROMPTS)
        run.wait_raw()
        run.type(self.tetrahedron + b"\r")
        find_window(run.proc.pid, self.xvfb.display)
        run.wait_raw()
        run.type(b"x\r")
        self.assertEqual(run.finish(timeout=20), 0)
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
        self.assertEqual(run.output,
                         CLEAR + PROMPTS + self.tetrahedron + b"\r\n" + CLEAR + b"x\r\n")


if __name__ == "__main__":
    unittest.main()
