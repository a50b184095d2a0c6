"""Exact answers for model files (--exact): each case's answer worked out by hand from the
solid and the plane, and the command lines that must stay as they were.

Usage: answers_test.py POLYSECTION EXAMPLES
"""

import json
import os
import subprocess
import unittest

import program

BINARY, EXAMPLES = program.arguments(2)

CUBE_EDGES = ("0 1 0 1 1 0 0 0\n1 0 1 0 0 1 0 0\n0 1 0 1 0 0 1 0\n1 0 1 0 0 0 0 1\n"
              "1 0 0 0 0 1 0 1\n0 1 0 0 1 0 1 0\n0 0 1 0 0 1 0 1\n0 0 0 1 1 0 1 0\n")


def cube(edge, plane):
    """Vertices 1-4 the face y = 0 (origin, +x, +x+z, +z), 5-8 the same at y = edge."""
    e = edge
    vertices = [("0", "0", "0"), (e, "0", "0"), (e, "0", e), ("0", "0", e),
                ("0", e, "0"), (e, e, "0"), (e, e, e), ("0", e, e)]
    return ("8 cube\n" + "".join(" ".join(v) + "\n" for v in vertices) + plane + "\n" +
            CUBE_EDGES)


def run(*args):
    return subprocess.run([BINARY, *args], capture_output=True, env=program.env(), timeout=30)


def terms(value):
    return [tuple(t) for t in value["terms"]] if value["terms"] is not None else None


class ModelFileAnswers(unittest.TestCase):
    def answer(self, text, *options):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        path = models.file("model.txt", text)
        info, data = run("--info", "--exact", *options, path), run("--json", "--exact", *options,
                                                                     path)
        self.assertEqual((info.returncode, data.returncode), (0, 0), info.stderr)
        return info.stdout.decode(), json.loads(data.stdout)

    def test_table(self):
        # Cube 0..6, plane x + y + z = 9 through the midpoints (3,6,0), (6,0,3), (0,3,6): a
        # regular hexagon of side √(3² + 3²) = 3√2, area (3√3/2)·18 = 27√3.
        # Cube 0..0.3 written three ways, plane through (0.1,0,0), (0,0.1,0), (0,0,0.1): the
        # corner cut off at the origin, side √2/10, area (√3/4)·(2/100) = √3/200; each corner a
        # third of the way along its edge from vertex 1.
        # Cube 0..6 through vertices 2, 4, 5: equilateral, side the face diagonal 6√2, area
        # (√3/4)·72 = 18√3, every corner a vertex.
        # Cube 0..6 through (6,0,0), (0,3,0), (6,0,6): the plane x + 2y = 6 standing upright, a
        # 6 by √(36 + 9) = 3√5 rectangle: area 18√5, perimeter 12 + 6√5; two corners are
        # vertices 2 and 3, two the midpoints of the upright edges 1–5 and 4–8.
        cases = [
            (cube("6", "3 6 0   6 0 3   0 3 6"), "27√3", [("27", "1", "3")], "18√2",
             [("18", "1", "2")], ["3√2"] * 6,
             {((2, 3), ("1", "1")), ((2, 6), ("1", "1")), ((5, 6), ("1", "1")),
              ((5, 8), ("1", "1")), ((4, 8), ("1", "1")), ((3, 4), ("1", "1"))}),
            (cube(".3", "0.1 0 0   0 1E-1 0   0 0 +0.10"), "√3/200", [("1", "200", "3")],
             "3√2/10", [("3", "10", "2")], ["√2/10"] * 3,
             {((1, 2), ("1", "2")), ((1, 4), ("1", "2")), ((1, 5), ("1", "2"))}),
            (cube("6", "6 0 0   0 0 6   0 6 0"), "18√3", [("18", "1", "3")], "18√2",
             [("18", "1", "2")], ["6√2"] * 3, {2, 4, 5}),
            (cube("6", "6 0 0   0 3 0   6 0 6"), "18√5", [("18", "1", "5")], "12 + 6√5",
             [("12", "1", "1"), ("6", "1", "5")], None,
             {2, 3, ((1, 5), ("1", "1")), ((4, 8), ("1", "1"))}),
        ]
        for text, area, area_terms, perimeter, perimeter_terms, sides, corners in cases:
            with self.subTest(area=area):
                info, data = self.answer(text)
                exact = data["exact"]
                self.assertEqual((exact["area"]["text"], terms(exact["area"])),
                                 (area, area_terms))
                self.assertEqual((exact["perimeter"]["text"], terms(exact["perimeter"])),
                                 (perimeter, perimeter_terms))
                if sides is not None:
                    self.assertEqual([s["text"] for s in exact["sides"]], sides)
                found = {c["vertex"] if c["vertex"] is not None
                         else (tuple(c["edge"]), tuple(c["ratio"])) for c in exact["corners"]}
                self.assertEqual(found, corners)
                self.assertIn(f"Площадь: {data['area']:.10g} = {area}\n", info)
                self.assertIn(f"Периметр: {data['perimeter']:.10g} = {perimeter}\n", info)

    def test_info_tells_the_corner_where_it_lies(self):
        info, _ = self.answer(cube(".3", "0.1 0 0   0 1E-1 0   0 0 +0.10"))
        self.assertIn("(1/10, 0, 0), на ребре 1–2, в отношении 1 : 2, считая от вершины 1\n",
                      info)
        info, _ = self.answer(cube("6", "6 0 0   0 3 0   6 0 6"), "--names",
                              "A B C D A1 B1 C1 D1")
        self.assertIn("(6, 0, 0), в вершине B\n", info)
        self.assertIn("(0, 3, 0), на ребре AA1, в отношении 1 : 1, считая от A\n", info)
        info, data = self.answer(cube("6", "6 0 0   0 3 0   6 0 6"), "--names",
                                 "A B C D A1 B1 C1 D1", "--point", "M=AA1:1:1", "--plane", "BMC")
        self.assertIn("на ребре AA1, AM : MA1 = 1 : 1\n", info)
        self.assertEqual(data["names"], ["A", "B", "C", "D", "A1", "B1", "C1", "D1"])
        self.assertIn("M", [c["name"] for c in data["exact"]["corners"]])

    def test_today_s_command_lines_are_unchanged(self):
        path = os.path.join(EXAMPLES, "cube.txt")
        without = json.loads(run("--json", path).stdout)
        self.assertEqual(list(without)[-1], "cut_edges")
        self.assertNotIn("Точно", run("--info", path).stdout.decode())
        with_exact = json.loads(run("--json", "--exact", path).stdout)
        self.assertEqual({k: v for k, v in with_exact.items()
                          if k not in ("names", "exact", "exact_missing")}, without)
        refused = run("--exact", path)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("--exact", refused.stderr.decode())

    def test_not_given(self):
        # A pentagon's coordinates need cos 72°, which is no sum of square roots of rationals.
        done = run("--json", "--solid", "prism:5,2,3", "--plane", "ABC1")
        data = json.loads(done.stdout)
        self.assertEqual((data["exact"], data["exact_missing"]), (None, "not_radical"))
        self.assertIn("Точный вид не дан",
                      run("--info", "--solid", "prism:5,2,3", "--plane", "ABC1").stdout.decode())
        # The plane x = 1 + 10^-15 misses the tetrahedron's vertex (1, 0, 0) by 10^-15, which
        # the Reals, 40 bits, cannot tell: the walk finds a corner there, the exact section
        # none.
        text = ("4 tetrahedron\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
                "1.000000000000001 0 0   1.000000000000001 1 0   1.000000000000001 0 1\n"
                "0 1 1 1\n1 0 1 1\n1 1 0 1\n1 1 1 0\n")
        info, data = self.answer(text)
        self.assertEqual((data["count"], data["reason"], data["exact"]["corners"]),
                         (0, "misses", []))
        self.assertIn("Сечения нет: плоскость не пересекает многогранник", info)
        # With no section the corners are still told, but no sides, perimeter or area.
        _, data = self.answer(cube("6", "0 0 9   1 0 9   0 1 9"))
        self.assertEqual((data["exact"]["corners"], data["exact"]["area"]), ([], None))


if __name__ == "__main__":
    unittest.main()
