"""Installs the build into a fresh prefix and runs the installed program from another
directory: it finds its drivers beside itself, draws an installed example on a terminal and in
an X window, and ends with 0 on Enter. The man page and the examples are where they belong."""

import os
import shutil
import subprocess
import tempfile
import unittest

import program
from installed import check_names_its_examples
from program import ENTER_SCREEN, PROMPT_END, screen_left
from ptyrun import PtyRun
from xvfb import check_opens_its_x_driver

CMAKE, BUILD_DIR = program.arguments(2)


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="polysection-prefix-")
        done = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix],
                              capture_output=True, timeout=120)
        if done.returncode != 0:
            shutil.rmtree(cls.prefix)
            raise AssertionError("install failed: %s" % done.stderr.decode(errors="replace"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_layout(self):
        self.assertTrue(os.access(self.path("bin", "polysection"), os.X_OK))
        for driver in ("X11.BGI", "EGAVGA.BGI", "TERMINAL.BGI"):
            self.assertTrue(os.path.isfile(self.path("lib", "polysection", "bgi", driver)), driver)
        self.assertTrue(os.path.isfile(self.path("lib", "polysection", "modules", "vector.so")))
        examples = os.listdir(self.path("share", "polysection", "examples"))
        self.assertIn("tetrahedron.txt", examples)
        man = subprocess.run(["man", "-l", self.path("share", "man", "man1", "polysection.1")],
                             capture_output=True, env={"PATH": os.environ["PATH"],
                                                       "MANPAGER": "cat", "MANWIDTH": "80"},
                             timeout=30)
        self.assertEqual(man.returncode, 0, man.stderr)
        self.assertIn(b"EXIT STATUS", man.stdout.replace(b"\x08", b""))

    def test_man_page_menu_entry_and_help_name_the_installed_examples(self):
        check_names_its_examples(self, self.prefix, self.prefix)

    def test_installed_program_draws_from_elsewhere(self):
        # Another directory, holding no driver of its own.
        elsewhere = tempfile.mkdtemp(prefix="polysection-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere)
        model = self.path("share", "polysection", "examples", "tetrahedron.txt")
        run = PtyRun([self.path("bin", "polysection")], cwd=elsewhere)
        try:
            run.read_until(PROMPT_END)
            run.wait_raw()
            run.type(model.encode() + b"\r")
            run.wait_picture()
            run.wait_raw()
            # Something was drawn: the picture's colours as 24-bit or 256-colour cells.
            picture = run.output[run.output.rfind(ENTER_SCREEN):]
            self.assertRegex(picture, rb"\x1b\[[0-9;]*(38|48);[25];")
            run.type(b"\r")
            self.assertEqual(run.finish(), 0, run.output[-300:])
            self.assertTrue(screen_left(run.output))
        finally:
            run.close()

    def test_installed_program_writes_vector_pictures_from_elsewhere(self):
        # The SVG and PDF writer is a module the program loads from beside itself.
        elsewhere = tempfile.mkdtemp(prefix="polysection-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere)
        model = self.path("share", "polysection", "examples", "cube.txt")
        for name, start in (("cube.svg", b"<?xml"), ("cube.pdf", b"%PDF-")):
            done = subprocess.run([self.path("bin", "polysection"), "-o", name, model],
                                  cwd=elsewhere, capture_output=True, env=program.env(),
                                  timeout=30)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(elsewhere, name), "rb") as f:
                self.assertEqual(f.read(5), start)

    def test_installed_program_opens_its_x_driver(self):
        check_opens_its_x_driver(self, self.path())


if __name__ == "__main__":
    unittest.main()
