"""Memcheck over the whole program: the picture drawn on a terminal, the run-time error paths,
the graphics failing, and the reading and drawing of every seed model into memory. Any invalid
access or leak fails."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import program
from program import PROMPT_END, env
from ptyrun import PtyRun

BINARY, REPLAY, EXAMPLES, CORPUS = program.arguments(4)
FAILED = 99


class ValgrindTest(unittest.TestCase):
    def setUp(self):
        self.logs = tempfile.mkdtemp(prefix="polysection-valgrind-")
        self.addCleanup(shutil.rmtree, self.logs)

    def memcheck(self, name):
        return ["valgrind", "-q", "--error-exitcode=%d" % FAILED, "--leak-check=full",
                "--show-leak-kinds=definite,indirect,possible",
                "--errors-for-leak-kinds=definite,indirect,possible",
                "--log-file=" + os.path.join(self.logs, name + ".log")]

    def log(self, name):
        with open(os.path.join(self.logs, name + ".log"), errors="replace") as f:
            return f.read()

    def test_pipeline_over_every_seed(self):
        seeds = sorted(glob.glob(os.path.join(EXAMPLES, "*")) + glob.glob(os.path.join(CORPUS, "*")))
        done = subprocess.run(self.memcheck("replay") + [REPLAY] + seeds, capture_output=True,
                              timeout=300)
        self.assertEqual(done.returncode, 0, self.log("replay"))

    def test_piped_runs(self):
        model_dir = tempfile.mkdtemp(prefix="polysection-models-")
        self.addCleanup(shutil.rmtree, model_dir)
        bad = os.path.join(model_dir, "bad.txt")
        with open(bad, "wb") as f:
            f.write(b"4x\r\n")
        cases = [
            ("missing file", b"/nonexistent-dir/x.txt\n", 3),
            ("malformed count", bad.encode() + b"\n", 106),
            ("no display", os.path.join(EXAMPLES, "cube.txt").encode() + b"\n", 1),
        ]
        for name, stdin, code in cases:
            with self.subTest(name):
                done = subprocess.run(self.memcheck(name) + [BINARY], input=stdin,
                                      capture_output=True, env=env(), timeout=120)
                self.assertEqual(done.returncode, code, self.log(name))

    def test_picture_on_a_terminal(self):
        run = PtyRun(self.memcheck("terminal") + [BINARY])
        try:
            run.read_until(PROMPT_END, 60)
            run.wait_raw(60)
            run.type(os.path.join(EXAMPLES, "cube.txt").encode() + b"\r")
            run.wait_picture(120)
            run.wait_raw(60)
            run.type(b"\r")
            self.assertEqual(run.finish(120), 0, self.log("terminal"))
        finally:
            run.close()


if __name__ == "__main__":
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: skipped")
        sys.exit(77)  # CTest's skip code for this test
    unittest.main()
