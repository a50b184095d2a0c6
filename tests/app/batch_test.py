"""Batches of models: time in proportion to their number, -j N giving what -j 1 gives, and
the progress shown only on a terminal.

Usage: batch_test.py POLYSECTION EXAMPLES
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import program
from ptyrun import PtyRun

BINARY, EXAMPLES = program.arguments(2)
BAD_NUMBER = program.TETRAHEDRON.replace("100 0 0", "1,5 0 0")
PROGRESS = "Готово моделей: ".encode()


def run(*args, cwd=None):
    return subprocess.run([BINARY, *args], capture_output=True, env=program.env(), cwd=cwd,
                          timeout=120)


def example(name):
    with open(os.path.join(EXAMPLES, name + ".txt")) as f:
        return f.read()


def many_models(directory, count):
    """count model files m0.txt ... in directory, the examples in turn."""
    names = sorted(n for n in os.listdir(EXAMPLES) if n.endswith(".txt"))
    paths = []
    for i in range(count):
        path = os.path.join(directory, "m%d.txt" % i)
        shutil.copy(os.path.join(EXAMPLES, names[i % len(names)]), path)
        paths.append(path)
    return paths


def files_in(directory):
    found = {}
    for name in sorted(os.listdir(directory)):
        with open(os.path.join(directory, name), "rb") as f:
            found[name] = f.read()
    return found


class LinearTime(unittest.TestCase):
    def stat_calls(self, models, out):
        """The stat calls of one batch writing models into out."""
        trace = os.path.join(out, "..", "trace")
        # The leak checker of a sanitizer build cannot run under a tracer.
        asan = os.environ.get("ASAN_OPTIONS", "")
        done = subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=%%stat", BINARY,
                               "-o", out + "/", *models], capture_output=True, timeout=120,
                              env=program.env(ASAN_OPTIONS=asan + ":detect_leaks=0"))
        self.assertEqual(done.returncode, 0, done.stderr[-500:])
        with open(trace) as f:
            return sum(1 for line in f if "stat" in line)

    def test_stat_calls_grow_with_the_count_not_its_square(self):
        if shutil.which("strace") is None:
            self.skipTest("no strace")
        probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("strace cannot trace here: %s" % probe.stderr.decode(errors="replace"))
        work = tempfile.mkdtemp(prefix="polysection-batch-")
        self.addCleanup(shutil.rmtree, work)
        models = many_models(work, 400)
        counts = []
        for n in (100, 400):
            out = os.path.join(work, "out%d" % n)
            os.mkdir(out)
            counts.append(self.stat_calls(models[:n], out))
        # Four times the models: about four times the calls (each model's file once, each
        # picture's target before and after); checking each picture against every model
        # would take sixteen times as many.
        self.assertLess(counts[1], 5 * counts[0], counts)
        self.assertLess(counts[1], 10 * 400, counts)


class Jobs(unittest.TestCase):
    def setUp(self):
        self.models = program.ModelDir()
        self.addCleanup(self.models.cleanup)
        self.root = self.models.path
        cube = example("cube")
        os.mkdir(os.path.join(self.root, "b"))
        self.paths = many_models(self.root, 12)
        # A failing model, a missing one, a model the output folder's picture would replace,
        # two models of one name in different folders, and one model named twice.
        bad = self.models.file("bad.txt", BAD_NUMBER)
        missing = os.path.join(self.root, "missing.txt")
        first_cube = self.models.file("cube.txt", cube)
        other_cube = self.models.file(os.path.join("b", "cube.txt"), example("prism"))
        self.in_output = os.path.join(self.root, "out", "pic.png")
        self.paths[3:3] = [bad, first_cube, missing]
        self.paths[8:8] = [other_cube, self.in_output, self.paths[0]]
        self.paths.append(first_cube)

    def batch(self, jobs, *options):
        """Files, stdout, stderr and code of the batch with -j jobs; the output folder made
        afresh, with a model in it."""
        out = os.path.join(self.root, "out")
        shutil.rmtree(out, ignore_errors=True)
        os.mkdir(out)
        shutil.copy(os.path.join(EXAMPLES, "box.txt"), self.in_output)
        done = run("-j", str(jobs), *options, *self.paths)
        return (files_in(out) if "-o" in options else None, done.stdout, done.stderr,
                done.returncode)

    def test_same_files_lines_and_code_as_one_process(self):
        out = os.path.join(self.root, "out") + "/"
        for options in (["-o", out, "--json"], ["-o", out, "--format=svg"], ["--info"]):
            with self.subTest(options=options):
                files, stdout, stderr, code = self.batch(1, *options)
                self.assertEqual(code, 106)
                self.assertNotIn(PROGRESS, stderr)
                for jobs in (2, 3, 64):
                    self.assertEqual(self.batch(jobs, *options), (files, stdout, stderr, code),
                                     jobs)
        # What that output is: the failures and the refusals reported, the pictures written.
        files, stdout, stderr, _ = self.batch(4, "-o", out, "--json")
        text = stderr.decode()
        self.assertIn("bad.txt: Runtime error 106 at ", text)
        self.assertIn("missing.txt: Runtime error 002 at ", text)
        self.assertIn("«%s» — файл модели" % self.in_output, text)
        self.assertIn("b/cube.txt: «%scube.png» уже записан по другой модели" % out, text)
        # One JSON line for every model, the failing ones too.
        self.assertEqual(len(stdout.splitlines()), len(self.paths))
        self.assertEqual(sorted(files), sorted(["cube.png", "pic.png"] +
                                               ["m%d.png" % i for i in range(12)]))

    def test_bad_job_counts_are_refused(self):
        cube = os.path.join(EXAMPLES, "cube.txt")
        for value in ("0", "-1", "x", "", "1025", "99999999999"):
            with self.subTest(value=value):
                done = run("-j", value, "--json", cube, cube)
                self.assertEqual(done.returncode, 2)
                self.assertIn("«%s»" % value, done.stderr.decode().splitlines()[0])


class Libraries(unittest.TestCase):
    def loaded(self, *args):
        """The names of the shared objects the dynamic loader loaded for a run of args."""
        out = tempfile.mkdtemp(prefix="polysection-libs-")
        self.addCleanup(shutil.rmtree, out)
        done = subprocess.run([BINARY, *args], capture_output=True, cwd=out, timeout=60,
                              env=program.env(LD_DEBUG="libs"))
        self.assertEqual(done.returncode, 0, done.stderr[-500:])
        return re.findall(rb"calling init: (\S+)", done.stderr)

    def test_cairo_only_for_vector_pictures(self):
        cube = os.path.join(EXAMPLES, "cube.txt")
        for args in (["--json", cube], ["-o", "cube.png", cube]):
            with self.subTest(args=args):
                names = self.loaded(*args)
                self.assertTrue(any(b"libc.so" in n for n in names), names)
                self.assertFalse(any(b"cairo" in n or b"fontconfig" in n for n in names), names)
        for name in ("cube.svg", "cube.pdf"):
            with self.subTest(name=name):
                names = self.loaded("-o", name, cube)
                self.assertTrue(any(n.endswith(b"/modules/vector.so") for n in names), names)
                self.assertTrue(any(b"libcairo" in n for n in names), names)


    def test_a_missing_vector_module_is_reported(self):
        # The program copied where no library folder lies beside it.
        prefix = tempfile.mkdtemp(prefix="polysection-alone-")
        self.addCleanup(shutil.rmtree, prefix)
        os.mkdir(os.path.join(prefix, "bin"))
        alone = shutil.copy(BINARY, os.path.join(prefix, "bin", "polysection"))
        cube = os.path.join(EXAMPLES, "cube.txt")
        done = subprocess.run([alone, "-o", "cube.svg", cube], capture_output=True, cwd=prefix,
                              env=program.env(), timeout=60)
        self.assertEqual(done.returncode, 1)
        lines = done.stderr.decode().splitlines()
        self.assertIn("модуль векторных рисунков «%s/lib/polysection/modules/vector.so»" % prefix,
                      lines[0])
        self.assertIn("не удалось записать «cube.svg»", lines[1])
        self.assertEqual(os.listdir(prefix), ["bin"])
        # A PNG needs no module.
        done = subprocess.run([alone, "-o", "cube.png", cube], capture_output=True, cwd=prefix,
                              env=program.env(), timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)


class Progress(unittest.TestCase):
    def test_shown_on_a_terminal_and_gone_at_the_end(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        paths = many_models(models.path, 30)
        bad = models.file("bad.txt", BAD_NUMBER)
        paths.insert(20, bad)
        for jobs in ("1", "3"):
            with self.subTest(jobs=jobs), tempfile.TemporaryFile() as stdout:
                terminal = PtyRun([BINARY, "-j", jobs, "--json", *paths], stdout=stdout)
                try:
                    code = terminal.finish()
                finally:
                    terminal.close()
                self.assertEqual(code, 106)
                shown = terminal.output
                self.assertIn(PROGRESS + b"0 ", shown)
                self.assertIn(" из 31".encode(), shown)
                # Erased at the end, and before the failure's lines, which stand whole.
                self.assertIn(b"\r\x1b[K", shown[shown.rfind(PROGRESS):])
                lines = re.split(rb"\r\x1b\[K|\n", shown)
                self.assertIn(bad.encode() + b": Runtime error 106 at 0000:",
                              b"\n".join(l for l in lines if l.startswith(bad.encode())))
                self.assertFalse(any(PROGRESS in l and not l.lstrip(b"\r").startswith(PROGRESS)
                                     for l in lines))
                # The data on the standard output untouched by it.
                stdout.seek(0)
                data = stdout.read()
                self.assertEqual(len(data.splitlines()), 31)
                self.assertNotIn(PROGRESS, data)

    def test_not_shown_on_a_terminal_without_escapes(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        paths = many_models(models.path, 3)
        for term in ("dumb", None):
            with self.subTest(term=term), tempfile.TemporaryFile() as stdout:
                terminal = PtyRun([BINARY, "--json", *paths], stdout=stdout,
                                  environ=program.env(TERM=term))
                try:
                    self.assertEqual(terminal.finish(), 0)
                finally:
                    terminal.close()
                self.assertEqual(terminal.output, b"")


if __name__ == "__main__":
    unittest.main()
