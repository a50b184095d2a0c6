"""The program run with arguments: options and their failures, a model named on the command
line, the section's facts (--info, --json), several models written into a directory.

Usage: cli_test.py POLYSECTION EXAMPLES
"""

import json
import os
import subprocess
import unittest

import program

BINARY, EXAMPLES = program.arguments(2)

CUBE_FACE_MISS = ("8 cube\n0 0 0\n100 0 0\n100 100 0\n0 100 0\n0 0 100\n100 0 100\n"
                  "100 100 100\n0 100 100\n"
                  "0 0 500   1 0 500   0 1 500\n"
                  "0 1 0 1 1 0 0 0\n1 0 1 0 0 1 0 0\n0 1 0 1 0 0 1 0\n1 0 1 0 0 0 0 1\n"
                  "1 0 0 0 0 1 0 1\n0 1 0 0 1 0 1 0\n0 0 1 0 0 1 0 1\n0 0 0 1 1 0 1 0\n")
COLLINEAR = program.TETRAHEDRON.replace("50 0 0   0 50 0   0 0 50", "0 0 0   1 1 1   2 2 2")
APEX_ONLY = ("5 pyramid\n0 0 0\n100 0 0\n100 100 0\n0 100 0\n50 50 100\n"
             "0 0 100   1 0 100   0 1 100\n"
             "0 1 0 1 1\n1 0 1 0 1\n0 1 0 1 1\n1 0 1 0 1\n1 1 1 1 0\n")
BAD_NUMBER = program.TETRAHEDRON.replace("100 0 0", "1,5 0 0")
BAD_COUNT = program.TETRAHEDRON.replace("4 tetrahedron", "4,5 tetrahedron")


def run(*args, stdin=b""):
    return subprocess.run([BINARY, *args], input=stdin, capture_output=True, env=program.env(),
                          timeout=30)


class Options(unittest.TestCase):
    def test_help_and_version_end_with_0_on_stdout(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Использование: polysection", done.stdout.decode())
        self.assertIn("--fit", done.stdout.decode())
        self.assertEqual(done.stderr, b"")
        self.assertEqual(run("-h").stdout, done.stdout)
        for option in ("-V", "--version"):
            done = run(option)
            self.assertEqual((done.returncode, done.stdout), (0, b"polysection 1.0\n"))

    def test_unusable_command_lines_end_with_2_and_a_hint(self):
        cube = os.path.join(EXAMPLES, "cube.txt")
        cases = [
            (["--bogus", cube], "--bogus"),
            (["-x", cube], "-x"),
            ([cube, "-o"], "-o"),
            (["--format"], "--format"),
            (["--format=gif", "-o", "x.gif", cube], "gif"),
            (["-o", "-", cube], "--format"),
            (["-o", "picture", cube], "picture"),
            (["-o", "nowhere/", cube], "nowhere/"),
            ([cube, cube], "-o"),
            (["--labels"], "модели"),
            (["--show", "-o", "x.png", cube], "--show"),
            (["--info", "-o", "-", "--format=svg", cube], "--info"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertIn(named, lines[0])
                self.assertIn("--help", lines[1])

    def test_a_model_argument_asks_nothing(self):
        # No display here: the graphics cannot start, after the model file was opened.
        cube = os.path.join(EXAMPLES, "cube.txt")
        done = run(cube)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        self.assertIn("графический режим", done.stderr.decode())
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        bad = models.file("bad.txt", BAD_COUNT)
        done = run(bad)
        self.assertEqual(done.returncode, 106)
        self.assertRegex(done.stdout, program.REPORT)
        # The same report as the dialogue gives for the same file, after its prompts.
        dialogue = program.run_piped(BINARY, bad.encode() + b"\n")
        self.assertEqual(done.stdout, dialogue.stdout[len(program.PROMPTS):])
        self.assertEqual(run("-", stdin=BAD_COUNT.encode()).stdout, done.stdout)

    def test_a_failing_model_leaves_no_file(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        target = os.path.join(models.path, "out.png")
        for text, code in ((BAD_NUMBER, 106), (None, 2)):
            model = models.file("m.txt", text) if text else os.path.join(models.path, "no.txt")
            with self.subTest(code=code):
                done = run("-o", target, model)
                self.assertEqual(done.returncode, code)
                self.assertRegex(done.stdout, program.REPORT)
                self.assertEqual(sorted(os.listdir(models.path)), ["m.txt"])


    def test_a_picture_that_cannot_be_written(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        cube = os.path.join(EXAMPLES, "cube.txt")
        target = os.path.join(models.path, "missing", "cube.png")
        done = run("-o", target, cube)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        self.assertIn(os.path.join(models.path, "missing"), done.stderr.decode())
        self.assertIn("такого файла нет", done.stderr.decode())
        # A standard output that takes nothing: one line in Russian, nothing from the encoders.
        for kind in ("png", "svg"):
            with self.subTest(kind=kind), open("/dev/full", "wb") as full:
                done = subprocess.run([BINARY, "-o", "-", "--format=" + kind, cube], stdout=full,
                                      stderr=subprocess.PIPE, env=program.env(), timeout=30)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode().splitlines(),
                                 ["не удалось записать рисунок на стандартный вывод"])
        # An existing picture is replaced whole, and nothing is left beside it.
        target = os.path.join(models.path, "cube.png")
        with open(target, "wb") as f:
            f.write(b"old")
        self.assertEqual(run("-o", target, cube).returncode, 0)
        with open(target, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(sorted(os.listdir(models.path)), ["cube.png"])

    def test_a_picture_never_replaces_a_model_or_an_earlier_picture(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        with open(os.path.join(EXAMPLES, "cube.txt")) as f:
            cube = f.read()
        model = models.file("cube.txt", cube)
        # The model itself, and a model whose name the directory's picture would take.
        named_png = models.file("pic.png", cube)
        os.mkdir(os.path.join(models.path, "b"))
        twin = models.file(os.path.join("b", "cube.txt"), cube)
        cases = [
            (["-o", model, "--format=png", model], model),
            (["-o", models.path + "/", named_png], named_png),
        ]
        for args, kept in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 1)
                self.assertIn(kept, done.stderr.decode())
                with open(kept) as f:
                    self.assertEqual(f.read(), cube)
        self.assertEqual(sorted(os.listdir(models.path)), ["b", "cube.txt", "pic.png"])
        # Two models of one name: the first one's picture stays, the second is not written.
        out = os.path.join(models.path, "out")
        os.mkdir(out)
        done = run("-o", out + "/", "--format=svg", model, twin)
        self.assertEqual(done.returncode, 1)
        self.assertIn(twin + ": ", done.stderr.decode())
        self.assertEqual(os.listdir(out), ["cube.svg"])
        # One model named twice writes the same picture twice.
        self.assertEqual(run("-o", out + "/", "--format=svg", model, model).returncode, 0)


class Facts(unittest.TestCase):
    def facts(self, text):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        path = models.file("model.txt", text)
        info, data = run("--info", path), run("--json", path)
        self.assertEqual((info.returncode, data.returncode), (0, 0), info.stderr)
        self.assertEqual(data.stdout.count(b"\n"), 1)
        return info.stdout.decode(), json.loads(data.stdout)

    def test_tetrahedron(self):
        info, data = self.facts(program.TETRAHEDRON)
        self.assertIn("A·x + B·y + C·z + D = 0: A = 2500, B = 2500, C = 2500, D = -125000", info)
        self.assertIn("1. (50, 0, 0) -> (8, 480)\n  2. (0, 50, 0) -> (0, 470)\n"
                      "  3. (0, 0, 50) -> (100, 380)\n", info)
        self.assertIn("Вершин: 3, треугольник\nПлощадь: 2165.063509\nПериметр: 212.1320344\n",
                      info)
        self.assertIn("Рассечённые рёбра: 1–2, 3–1, 1–4\n", info)
        self.assertEqual(data["plane"], {"a": 2500, "b": 2500, "c": 2500, "d": -125000})
        self.assertEqual([(c["x"], c["y"], c["z"], c["screen"]) for c in data["corners"]],
                         [(50, 0, 0, [8, 480]), (0, 50, 0, [0, 470]), (0, 0, 50, [100, 380])])
        self.assertEqual((data["count"], data["shape"], data["section"], data["reason"]),
                         (3, "треугольник", True, None))
        self.assertAlmostEqual(data["area"], 1250 * 3 ** 0.5, places=9)
        self.assertAlmostEqual(data["perimeter"], 150 * 2 ** 0.5, places=9)
        self.assertEqual(data["cut_edges"], [[1, 2], [3, 1], [1, 4]])

    def test_cube_cut_into_a_hexagon(self):
        with open(os.path.join(EXAMPLES, "cube.txt")) as f:
            info, data = self.facts(f.read())
        self.assertIn("Вершин: 6, шестиугольник", info)
        self.assertEqual((data["count"], data["shape"]), (6, "шестиугольник"))
        self.assertEqual(len(data["cut_edges"]), 6)
        # The corners lie on the plane, and each side is one cut edge's pair of points.
        a, b, c, d = (data["plane"][k] for k in "abcd")
        for corner in data["corners"]:
            self.assertAlmostEqual(a * corner["x"] + b * corner["y"] + c * corner["z"] + d, 0,
                                   delta=1e-6 * abs(d))
        self.assertGreater(data["area"], 0)

    def test_no_section_and_why(self):
        cases = [
            (CUBE_FACE_MISS, "misses", "плоскость не пересекает многогранник", 0),
            (COLLINEAR, "collinear", "три точки плоскости лежат на одной прямой", 0),
            (APEX_ONLY, "few_corners", "у сечения меньше трёх различных вершин", 1),
        ]
        for text, reason, said, count in cases:
            with self.subTest(reason=reason):
                info, data = self.facts(text)
                self.assertIn("Сечения нет: " + said, info)
                self.assertEqual((data["section"], data["reason"], data["count"]),
                                 (False, reason, count))
                self.assertEqual((data["area"], data["shape"]), (None, None))
        _, data = self.facts(CUBE_FACE_MISS)
        self.assertEqual((data["corners"], data["cut_edges"]), ([], []))
        _, data = self.facts(APEX_ONLY)
        self.assertEqual(data["corners"][0]["z"], 100)
        self.assertEqual(len(data["cut_edges"]), 4)

    def test_json_of_a_path_that_is_not_utf8(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        path = os.path.join(models.path.encode(), b'a"\\\xff\xd0\x9f\x01.txt')
        with open(path, "wb") as f:
            f.write(program.TETRAHEDRON.encode())
        done = run("--json", path)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(json.loads(done.stdout)["model"],
                         models.path + '/a"\\\ufffd\u041f\x01.txt')

    def test_coordinates_are_written_as_read(self):
        # 0.25 and 1E-3 are Reals the reader gives exactly; a corner on a vertex shows them so.
        text = program.TETRAHEDRON.replace("100 0 0\r\n0 100 0", "0.25 0 0\r\n0 1E-3 0")
        text = text.replace("50 0 0   0 50 0   0 0 50", "0.25 0 0   0 1E-3 0   0 0 7")
        info, data = self.facts(text)
        self.assertEqual([c["x"] for c in data["corners"]][:1], [0.25])
        self.assertIn("(0.25, 0, 0)", info)
        self.assertIn("(0, 0.001, 0)", info)


class SeveralModels(unittest.TestCase):
    def test_one_failing_model_among_others(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        out = os.path.join(models.path, "out")
        os.mkdir(out)
        bad = models.file("bad.txt", BAD_NUMBER)
        missing = os.path.join(models.path, "missing.txt")
        cube, prism = (os.path.join(EXAMPLES, n + ".txt") for n in ("cube", "prism"))
        done = run("-o", out + "/", "--json", cube, bad, prism, missing)
        self.assertEqual(done.returncode, 106)
        self.assertEqual(sorted(os.listdir(out)), ["cube.png", "prism.png"])
        lines = done.stderr.decode().splitlines()
        self.assertTrue(any(l.startswith(bad + ": Runtime error 106 at ") for l in lines), lines)
        self.assertTrue(any(l.startswith(missing + ": Runtime error 002 at ") for l in lines))
        # The explanation of each failure names its model too.
        self.assertEqual(sum(l.startswith(bad + ": ") for l in lines), 2, lines)
        facts = [json.loads(l) for l in done.stdout.decode().splitlines()]
        self.assertEqual([f["model"] for f in facts], [cube, prism])
        done = run("-o", out, "--format=svg", cube, prism)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(sorted(os.listdir(out)), ["cube.png", "cube.svg", "prism.png",
                                                   "prism.svg"])
        # Each document of the run has its own hatch, the later ones too.
        for name in ("cube.svg", "prism.svg"):
            with open(os.path.join(out, name), "rb") as f:
                self.assertIn(b"<pattern", f.read())


if __name__ == "__main__":
    unittest.main()
