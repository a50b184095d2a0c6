"""A problem posed, not solved: the statement in every output that carries one, the task
picture (the solid and its lettered points, no section) and its facts. The statements are
written by hand as a textbook writes them.

Usage: task_test.py POLYSECTION
"""

import json
import os
import re
import subprocess
import tempfile
import unittest

import program
from ptyrun import PtyRun

BINARY = program.arguments(1)

CUBE_MNK = ["--solid", "cube:4", "--point", "M=AA1:1:1", "--point", "N=BC:1:1",
            "--point", "K=CD:1:1"]
CUBE_MNK_TEXT = ("Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точки M, N и K — середины рёбер AA₁, BC и "
                 "CD. Постройте сечение куба плоскостью MNK и найдите его площадь.")


def run(*args, folder=None):
    return subprocess.run([BINARY, *args], capture_output=True, env=program.env(), timeout=30,
                          cwd=folder, stdin=subprocess.DEVNULL)


def ok(*args, folder=None):
    done = run(*args, folder=folder)
    if done.returncode != 0:
        raise AssertionError("exit %d: %s" % (done.returncode, done.stderr.decode()))
    return done.stdout.decode()


def poppler(tool, path):
    return subprocess.run([tool, path, "-"] if tool == "pdftotext" else [tool, path],
                          capture_output=True, check=True, timeout=30).stdout.decode()


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def words(text):
    return " ".join(text.split())


class Statement(unittest.TestCase):
    def test_the_statement_leads_the_facts_and_names_the_page(self):
        args = CUBE_MNK + ["--plane", "MNK"]
        self.assertEqual(ok(*args, "--info").splitlines()[0], CUBE_MNK_TEXT)
        self.assertEqual(json.loads(ok(*args, "--json"))["statement"], CUBE_MNK_TEXT)
        with tempfile.TemporaryDirectory() as folder:
            ok(*args, "--page=a4", "-o", "page.pdf", folder=folder)
            path = os.path.join(folder, "page.pdf")
            # The title is wrapped to the page's width: every word of it, in order.
            self.assertTrue(words(poppler("pdftotext", path)).startswith(CUBE_MNK_TEXT))
            info = poppler("pdfinfo", path)
            self.assertIn("Title:           " + CUBE_MNK_TEXT + "\n", info)

    def test_a_model_file_has_no_statement(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "t.txt"), "w") as out:
                out.write(program.TETRAHEDRON)
            done = json.loads(ok("--names", "A B C D", "--plane", "ABC", "--json", "t.txt",
                                 folder=folder))
            self.assertIsNone(done["statement"])
            self.assertTrue(ok("--names", "A B C D", "--plane", "ABC", "--info", "t.txt",
                               folder=folder).startswith("Плоскость"))
            # Without a problem the facts stay as they were: no key at all.
            self.assertNotIn("statement", json.loads(ok("--json", "t.txt", folder=folder)))


class Task(unittest.TestCase):
    def test_the_task_picture_is_the_solid_and_its_points_without_the_section(self):
        with tempfile.TemporaryDirectory() as folder:
            ok(*CUBE_MNK, "--plane", "MNK", "--task", "-o", "task.png", folder=folder)
            # The same problem with no plane at all, lettered: what the task must show.
            ok(*CUBE_MNK, "--labels", "-o", "posed.png", folder=folder)
            ok(*CUBE_MNK, "--plane", "MNK", "--labels", "-o", "solved.png", folder=folder)
            ok("--solid", "cube:4", "--labels", "-o", "bare.png", folder=folder)
            read = lambda name: read_file(os.path.join(folder, name))
            self.assertEqual(read("task.png"), read("posed.png"))
            self.assertNotEqual(read("task.png"), read("solved.png"))
            # The points are drawn: the picture is not the bare lettered cube.
            self.assertNotEqual(read("task.png"), read("bare.png"))

    def test_the_task_facts_are_the_statement_the_vertices_and_the_points(self):
        args = CUBE_MNK + ["--plane", "MNK", "--task"]
        text = ok(*args, "--info")
        self.assertEqual(text.splitlines()[0], CUBE_MNK_TEXT)
        self.assertIn("  A₁ (0, 4, 0)\n", text)
        self.assertIn("Точки:\n  M (0, 2, 0)\n  N (4, 0, 2)\n  K (2, 0, 4)\n", text)
        self.assertNotIn("Площадь", text)
        done = json.loads(ok(*args, "--json"))
        self.assertEqual(done["statement"], CUBE_MNK_TEXT)
        self.assertTrue(done["task"])
        self.assertEqual(done["points"], [
            {"name": "M", "x": "0", "y": "2", "z": "0"},
            {"name": "N", "x": "4", "y": "0", "z": "2"},
            {"name": "K", "x": "2", "y": "0", "z": "4"}])
        self.assertEqual(len(done["vertices"]), 8)
        for answer in ("area", "corners", "plane", "exact", "section"):
            self.assertNotIn(answer, done)

    def test_a_task_needs_a_solid(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "t.txt"), "w") as out:
                out.write(program.TETRAHEDRON)
            done = run("--names", "A B C D", "--task", "t.txt", folder=folder)
            self.assertEqual(done.returncode, 2)
            self.assertIn("--task", done.stderr.decode())


# Three problems, their answers worked out by hand. The cube of edge 4 through the midpoints
# M, N, K of AA1, BC, C1D1: the regular hexagon through six midpoints, side 2√2, area
# 6 · (√3/4) · 8 = 12√3, perimeter 12√2. The cube of edge 2 by A1BD: the equilateral triangle
# of side 2√2, area 2√3, perimeter 6√2. The tetrahedron of edge 2 by M (the midpoint of AB),
# N (of CD) and D: the plane holds CD, so the isosceles triangle CDM with CM = DM = √3 and
# CD = 2, its height from M √(3 − 1) = √2, area √2, perimeter 2 + 2√3.
SHEET = [
    ("--solid cube:4 --point M=AA1:1:1 --point N=BC:1:1 --point K=C1D1:1:1 --plane MNK",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точки M, N и K — середины рёбер AA₁, BC и C₁D₁. "
     "Постройте сечение куба плоскостью MNK и найдите его площадь.",
     "шестиугольник", "правильный шестиугольник", "12√3", "12√2"),
    ("--solid cube:2 --plane A1BD",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 2. Постройте сечение куба плоскостью A₁BD и найдите его "
     "площадь.",
     "треугольник", "правильный треугольник", "2√3", "6√2"),
    ("--solid tetrahedron:2 --point M=AB:1:1 --point 'N=CD:1:1' --plane MND",
     "Дан правильный тетраэдр ABCD с ребром 2. Точки M и N — середины рёбер AB и CD. "
     "Постройте сечение тетраэдра плоскостью MND и найдите его площадь.",
     "треугольник", "равнобедренный треугольник", "√2", "2 + 2√3"),
]


def write_sheet(folder, lines):
    path = os.path.join(folder, "sheet.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return path


class Worksheet(unittest.TestCase):
    def test_two_problems_a_page_then_the_answers(self):
        with tempfile.TemporaryDirectory() as folder:
            # A comment and a blank line are no problems.
            write_sheet(folder, ["# Сечения", ""] + [line for line, *_ in SHEET])
            done = run("--worksheet", "sheet.txt", "-o", "sheet.pdf", folder=folder)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            # Not on a terminal: nothing on the standard error.
            self.assertEqual(done.stderr, b"")
            path = os.path.join(folder, "sheet.pdf")
            self.assertIn("Pages:           4\n", poppler("pdfinfo", path))
            pages = [words(subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), path, "-"],
                                          capture_output=True, check=True).stdout.decode())
                     for n in range(1, 5)]
            tasks = ["Задача %d. %s" % (k + 1, text) for k, (_, text, *_) in enumerate(SHEET)]
            self.assertIn(tasks[0], pages[0])
            self.assertIn(tasks[1], pages[0])
            self.assertIn(tasks[2], pages[1])
            self.assertNotIn("Ответ", pages[0] + pages[1])
            # The answers begin a page of their own, two a page.
            for k, (_, _, shape, kind, area, perimeter) in enumerate(SHEET):
                page = pages[2 + k // 2]
                answer = page[page.index("Ответ к задаче %d." % (k + 1)):]
                self.assertRegex(answer, r"^Ответ к задаче %d\. Вершин: \d, %s Вид: %s Площадь: "
                                 r"[0-9.]+ = %s Периметр: [0-9.]+ = %s\b"
                                 % (k + 1, shape, kind, re.escape(area), re.escape(perimeter)))
            self.assertNotIn("Задача", pages[2] + pages[3])

    def test_progress_on_a_terminal(self):
        with tempfile.TemporaryDirectory() as folder:
            write_sheet(folder, [line for line, *_ in SHEET])
            terminal = PtyRun([BINARY, "--worksheet", "sheet.txt", "-o", "sheet.pdf"], cwd=folder)
            try:
                self.assertEqual(terminal.finish(), 0)
            finally:
                terminal.close()
            shown = terminal.output
            for done in range(4):
                self.assertIn("\rГотово задач: %d из 3\x1b[K" % done, shown.decode())
            self.assertTrue(shown.endswith(b"\r\x1b[K"))

    def test_a_line_that_is_no_problem_is_named_and_nothing_is_written(self):
        cases = [
            ("--solid cube:4 --plane MNK", "строка 2: задача не прочитана"),
            ("--solid cube:4", "строка 2: нужна задача с --solid и --plane"),
            ("--solid cube:4 --plane ABC --info", "строка 2: в задаче листа не бывает"),
        ]
        for line, why in cases:
            with self.subTest(line), tempfile.TemporaryDirectory() as folder:
                write_sheet(folder, [SHEET[1][0], line])
                done = run("--worksheet", "sheet.txt", "-o", "sheet.pdf", folder=folder)
                self.assertEqual(done.returncode, 2)
                self.assertIn("polysection: --worksheet «sheet.txt», " + why,
                              done.stderr.decode())
                self.assertEqual(os.listdir(folder), ["sheet.txt"])

    def test_the_command_line_of_a_worksheet(self):
        with tempfile.TemporaryDirectory() as folder:
            path = write_sheet(folder, [SHEET[1][0]])
            for args in (["-o", "sheet.png"], [], ["-o", "sheet.pdf", "--info"],
                         ["-o", "sheet.pdf", "--solid", "cube:2"], ["-o", "sheet.txt"]):
                with self.subTest(args):
                    done = run("--worksheet", "sheet.txt", *args, folder=folder)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn("--worksheet", done.stderr.decode())
            with open(path, "rb") as f:
                self.assertEqual(f.read().decode(), SHEET[1][0] + "\n")
            done = run("--worksheet", "missing.txt", "-o", "sheet.pdf", folder=folder)
            self.assertEqual(done.returncode, 2)
            self.assertIn("«missing.txt»: файл не прочитан", done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
