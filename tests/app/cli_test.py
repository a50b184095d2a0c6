"""The program run with arguments: options and their failures, a model named on the command
line, the section's facts (--info, --json), several models written into a directory.

Usage: cli_test.py POLYSECTION EXAMPLES
"""

import json
import os
import socket
import stat
import subprocess
import threading
import unittest

import program
import ptyrun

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
# The plane through the lateral edge 1–5 and the base's outer normal at vertex 1: it holds
# that edge, and every other vertex lies on one side of it.
APEX_EDGE = APEX_ONLY.replace("0 0 100   1 0 100   0 1 100", "0 0 0   50 50 100   -1 1 0")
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
            (["-o", "", cube], "«»"),
            (["--help=x"], "у параметра --help не бывает значения"),
            (["--info=1", cube], "у параметра --info не бывает значения"),
            (["--json", "-", "-"], "«-»"),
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
                self.assertTrue(lines[0].startswith("polysection: "), lines)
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
        self.assertEqual(done.stderr.decode(),
                         "polysection: нет каталога «%s/»\n" % os.path.join(models.path, "missing"))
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
        self.assertEqual((data["count"], data["shape"], data["shape_key"]),
                         (6, "шестиугольник", "hexagon"))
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
            (APEX_ONLY, "touches_vertex", "плоскость касается многогранника в вершине 5", 1),
            (APEX_EDGE, "touches_edge", "плоскость касается многогранника по ребру 1–5", 2),
        ]
        for text, reason, said, count in cases:
            with self.subTest(reason=reason):
                info, data = self.facts(text)
                self.assertIn("Сечения нет: " + said, info)
                self.assertEqual((data["section"], data["reason"], data["count"]),
                                 (False, reason, count))
                self.assertEqual((data["area"], data["shape"], data["shape_key"]),
                                 (None, None, None))
        _, data = self.facts(CUBE_FACE_MISS)
        self.assertEqual((data["corners"], data["cut_edges"]), ([], []))
        # A vertex the plane only touches is no cut edge's: the four edges at the apex are told
        # as its vertex on the plane, not as edges cut.
        info, data = self.facts(APEX_ONLY)
        self.assertEqual(data["corners"][0]["z"], 100)
        self.assertEqual((data["cut_edges"], data["vertices_on_plane"]), ([], [5]))
        self.assertIn("Рассечённые рёбра: нет\nВершины на плоскости: 5\n", info)
        info, data = self.facts(APEX_EDGE)
        self.assertEqual((data["vertices_on_plane"], data["edges_in_plane"]), ([1, 5], [[1, 5]]))
        self.assertIn("Рёбра в плоскости: 1–5\n", info)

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

    def test_facts_alone_raise_what_the_picture_raises(self):
        """With --json alone no picture is drawn, but each point is still projected where the
        picture projects it: a section corner, a vertex of an edge, a vertex named by --labels
        that no edge reaches; each overflows the screen's 32 bits (207) alike."""
        edges4 = "0 1 1 1\n1 0 1 1\n1 1 0 1\n1 1 1 0\n"
        plane = "10 0 0   0 10 0   0 0 10\n"
        corner = "4 big\n0 0 0\n3000000 0 0\n0 3000000 0\n0 0 3000000\n" + (
            "1500000 0 0   0 1500000 0   0 0 1500000\n" + edges4)
        vertex = "4 far\n0 0 0\n100 0 0\n0 100 0\n0 0 2000000000\n" + plane + edges4
        lone = ("5 lone\n0 0 0\n100 0 0\n0 100 0\n0 0 100\n3000000 3000000 0\n" + plane +
                "0 1 1 1 0\n1 0 1 1 0\n1 1 0 1 0\n1 1 1 0 0\n0 0 0 0 0\n")
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        png = os.path.join(models.path, "picture.png")
        for name, text, options in (("corner", corner, []), ("vertex", vertex, []),
                                    ("lone", lone, ["--labels"])):
            with self.subTest(model=name):
                path = models.file(name + ".txt", text)
                alone = run("--json", *options, path)
                drawn = run("--json", "-o", png, *options, path)
                self.assertEqual(alone.returncode, 207, alone.stderr)
                self.assertEqual((alone.returncode, alone.stdout, alone.stderr),
                                 (drawn.returncode, drawn.stdout, drawn.stderr))
                self.assertEqual(run("--json", path).returncode, 207 if options == [] else 0)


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
        # One object a model, a failed one's too: the standard output is JSON alone.
        facts = [json.loads(l) for l in done.stdout.decode().splitlines()]
        self.assertEqual([(f["model"], f.get("error"), f["section"]) for f in facts],
                         [(cube, None, True), (bad, 106, False), (prism, None, True),
                          (missing, 2, False)])
        self.assertIn("«1,5» — не число", facts[1]["explanation"])
        done = run("-o", out, "--format=svg", cube, prism)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(sorted(os.listdir(out)), ["cube.png", "cube.svg", "prism.png",
                                                   "prism.svg"])
        # Each document of the run has its own hatch, the later ones too.
        for name in ("cube.svg", "prism.svg"):
            with open(os.path.join(out, name), "rb") as f:
                self.assertIn(b"<pattern", f.read())


PNG = b"\x89PNG\r\n\x1a\n"


class PictureTargets(unittest.TestCase):
    """-o onto what is not a plain file: followed, written directly, never replaced."""

    def setUp(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        self.dir = models.path
        self.cube = os.path.join(EXAMPLES, "cube.txt")
        # The bytes a plain file gets, to compare every other kind of target with.
        plain = os.path.join(self.dir, "plain.png")
        self.assertEqual(run("-o", plain, self.cube).returncode, 0)
        with open(plain, "rb") as f:
            self.picture = f.read()
        self.assertTrue(self.picture.startswith(PNG))

    def test_a_symbolic_link_is_followed_to_its_file(self):
        os.mkdir(os.path.join(self.dir, "real"))
        real = os.path.join(self.dir, "real", "cube.png")
        with open(real, "wb") as f:
            f.write(b"old")
        link = os.path.join(self.dir, "link.png")
        os.symlink(os.path.join("real", "cube.png"), link)
        self.assertEqual(run("-o", link, self.cube).returncode, 0)
        self.assertEqual(os.readlink(link), os.path.join("real", "cube.png"))
        with open(real, "rb") as f:
            self.assertEqual(f.read(), self.picture)
        # The temporary was beside the file, and is gone.
        self.assertEqual(os.listdir(os.path.join(self.dir, "real")), ["cube.png"])

    def test_standard_output_named_as_a_file(self):
        # What /dev/stdout is, made here: a fault that replaced the link would replace only
        # this one, not the system's.
        link = os.path.join(self.dir, "stdout")
        os.symlink("/proc/self/fd/1", link)
        done = run("-o", link, "--format=png", self.cube)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout, self.picture)
        self.assertTrue(os.path.islink(link))

    def test_a_fifo_and_a_socket_are_written_into(self):
        fifo = os.path.join(self.dir, "p.png")
        os.mkfifo(fifo)
        got = {}

        def read_fifo():
            with open(fifo, "rb") as f:
                got["fifo"] = f.read()

        path = os.path.join(self.dir, "s.png")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(server.close)
        server.bind(path)
        server.listen(1)
        server.settimeout(program.DEADLINE)

        def read_socket():
            connection, _ = server.accept()
            with connection:
                chunks = []
                while chunk := connection.recv(65536):
                    chunks.append(chunk)
                got["socket"] = b"".join(chunks)

        for kind, target, reader in (("fifo", fifo, read_fifo), ("socket", path, read_socket)):
            with self.subTest(kind=kind):
                thread = threading.Thread(target=reader)
                thread.start()
                done = run("-o", target, self.cube)
                thread.join(program.DEADLINE)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(got[kind], self.picture)
        self.assertEqual(sorted(os.listdir(self.dir)), ["p.png", "plain.png", "s.png"])

    def device(self, name, minor):
        """The memory device /dev/name; as root a private node of it, so that a fault that
        replaced it would not replace the system's."""
        if os.geteuid() != 0:
            return "/dev/" + name
        path = os.path.join(self.dir, name)
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, minor))
        return path

    def test_a_device_is_written_and_stays_a_device(self):
        null, full = self.device("null", 3), self.device("full", 7)
        done = run("-o", null, "--format=pdf", self.cube)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        # A device that takes nothing: not every byte arrived.
        done = run("-o", full, "--format=png", self.cube)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode(),
                         "polysection: не удалось записать «%s»: на устройстве нет места\n" % full)
        for device in (null, full):
            self.assertTrue(stat.S_ISCHR(os.stat(device).st_mode), device)

    def test_a_missing_directory_is_made_one_level_deep(self):
        out = os.path.join(self.dir, "pictures")
        done = run("-o", out + "/", self.cube, os.path.join(EXAMPLES, "prism.txt"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(out)), ["cube.png", "prism.png"])

    def test_picture_bytes_are_refused_on_a_terminal(self):
        terminal = ptyrun.PtyRun([BINARY, "-o", "-", "--format=png", self.cube])
        self.addCleanup(terminal.finish)
        terminal.read_until("терминал".encode())
        self.assertEqual(terminal.finish(), 2)
        self.assertNotIn(PNG, terminal.output)


class Reproducible(unittest.TestCase):
    def test_the_same_model_gives_the_same_bytes(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        with open(os.path.join(EXAMPLES, "cube.txt")) as f:
            cube = f.read()
        # Two models of the same picture, another model between them in one run.
        first, second = models.file("a.txt", cube), models.file("b.txt", cube)
        prism = os.path.join(EXAMPLES, "prism.txt")
        for kind in ("png", "svg", "pdf"):
            with self.subTest(kind=kind):
                out = os.path.join(models.path, kind)
                done = run("-o", out + "/", "--format=" + kind, first, prism, second)
                self.assertEqual(done.returncode, 0, done.stderr)
                alone = run("-o", "-", "--format=" + kind, first).stdout
                for name in ("a", "b"):
                    with open(os.path.join(out, name + "." + kind), "rb") as f:
                        self.assertEqual(f.read(), alone, name)

    def test_a_pdf_is_dated_only_by_source_date_epoch(self):
        cube = os.path.join(EXAMPLES, "cube.txt")
        undated = run("-o", "-", "--format=pdf", cube).stdout
        self.assertNotIn(b"/CreationDate", undated)
        dated = subprocess.run([BINARY, "-o", "-", "--format=pdf", cube], capture_output=True,
                               env=program.env(SOURCE_DATE_EPOCH="86400"), timeout=30).stdout
        # 86400 s after the epoch: 2 January 1970, midnight UTC.
        self.assertIn(b"/CreationDate (", dated)
        self.assertIn(b"19700102000000Z)", dated)


class DataOnStandardOutput(unittest.TestCase):
    def test_a_failing_model_keeps_its_report_off_the_data(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        bad = models.file("bad.txt", BAD_COUNT)
        cases = [
            (["--json", bad], lambda out: self.assertEqual(json.loads(out)["error"], 106)),
            (["-o", "-", "--format=png", bad], lambda out: self.assertEqual(out, b"")),
        ]
        for args, check in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 106)
                check(done.stdout)
                lines = done.stderr.decode().splitlines()
                self.assertRegex(lines[0].encode() + b"\r\n", program.REPORT)
                self.assertEqual(len(lines), 2, lines)
        # Elsewhere the report of one model stays on the standard output.
        done = run("--info", bad)
        self.assertRegex(done.stdout, program.REPORT)

    def test_a_closed_pipe_ends_the_run_with_one_line(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        closed = ("polysection: Не удалось вывести текст на стандартный вывод: читающая "
                  "сторона канала закрыта.")
        # Failing models write their reports to standard error before their objects.
        for model in (os.path.join(EXAMPLES, "cube.txt"), models.file("bad.txt", BAD_COUNT)):
            with self.subTest(model=model):
                proc = subprocess.Popen([BINARY, "--json"] + [model] * 500,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=program.env())
                proc.stdout.readline()
                proc.stdout.close()
                _, err = proc.communicate(timeout=30)
                self.assertEqual(proc.returncode, 101)
                lines = err.decode().splitlines()
                self.assertEqual(lines[-1], closed)
                if model.endswith("cube.txt"):
                    self.assertEqual(lines, [closed])

    def test_a_model_that_ends_early_says_so(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        cut = models.file("cut.txt", program.TETRAHEDRON[:40])
        done = run("--info", cut)
        self.assertEqual(done.returncode, 0)
        # The count and three whole vertices of 1 + 12 + 9 + 16 values, the end at the start of
        # line 5.
        self.assertRegex(done.stderr.decode(), r"^polysection: Файл «.*cut.txt»: данные "
                         r"кончились после значения 10 из 38 \(строка 5, столбец 1\)")


class WaitOnFailure(unittest.TestCase):
    """The menu's terminal closes when the program ends: after a failure it waits."""

    def test_a_failure_waits_for_enter(self):
        missing = os.path.join(EXAMPLES, "missing.txt")
        # The menu's own command line, with the dialogue and with a model.
        with open(os.path.join(os.path.dirname(EXAMPLES), "packaging",
                               "polysection.desktop")) as f:
            command = [l for l in f.read().splitlines() if l.startswith("Exec=")][0].split()[1:]
        self.assertEqual(command[-1], "%f")
        cases = [(command[:-1], missing.encode() + b"\n", 2), (command[:-1] + [missing], b"", 2),
                 (command[:-1] + ["--info", os.path.join(EXAMPLES, "cube.txt")], b"", 0)]
        for args, typed, code in cases:
            with self.subTest(args=args):
                proc = program.piped(self, subprocess.Popen([BINARY] + args, env=program.env(),
                                                            **program.PIPES), typed)
                if code != 0:
                    program.wait_waiting(proc, proc.stdin.fileno())
                    proc.stdin.write(b"\n")
                    proc.stdin.flush()
                self.assertEqual(proc.wait(timeout=30), code)

    def test_a_sanitizer_build_writes_a_pdf_without_leak_options(self):
        done = subprocess.run([BINARY, "-o", "-", "--format=pdf",
                               os.path.join(EXAMPLES, "cube.txt")], capture_output=True,
                              env=program.env(LSAN_OPTIONS=None), timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""))


if __name__ == "__main__":
    unittest.main()
