"""A problem posed, not solved: the statement in every output that carries one, the task
picture (the solid and its lettered points, no section) and its facts. The statements are
written by hand as a textbook writes them.

Usage: task_test.py POLYSECTION
"""

import json
import os
import subprocess
import tempfile
import unittest

import program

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


if __name__ == "__main__":
    unittest.main()
