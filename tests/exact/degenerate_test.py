"""Planes through a vertex, two vertices, an edge or a face, and planes that only touch the
solid: textbook problems worked by hand, then the issue's own cases and a few hundred
generated ones against the independent exact model of section_model.py.

Usage: degenerate_test.py POLYSECTION
"""

import json
import math
import os
import random
import subprocess
import tempfile
import unittest

import program
import section_model

BINARY = program.arguments(1)


def run(*args):
    done = subprocess.run([BINARY, "--json", "--exact", *args], capture_output=True,
                          env=program.env(), timeout=30)
    return json.loads(done.stdout)


def info(*args):
    done = subprocess.run([BINARY, "--info", *args], capture_output=True, env=program.env(),
                          timeout=30)
    return done.stdout.decode()


class HandWorked(unittest.TestCase):
    # (arguments, count, shape_key, exact area, exact perimeter, area, perimeter); the
    # working beside each.
    CASES = [
        # A vertex on the plane. Cube of edge 2, M = (0, 2, 1), K = (0, 2/3, 2), C1 = (2, 2, 2):
        # the plane -2x + 3y + 4z = 10 has only D1 above it (14), so the section is the
        # triangle cut off at D1 with C1 its corner; C1M × C1K = (-4/3, 2, 8/3), of length
        # 2√29/3; sides √5, 5/3, 2√13/3.
        (["--solid", "cube:2", "--point", "M=A1D1:1:1", "--point", "K=DD1:1:2", "--plane",
          "C1MK"], 3, "triangle", "√29/3", "5/3 + √5 + 2√13/3",
         math.sqrt(29) / 3, 5 / 3 + math.sqrt(5) + 2 * math.sqrt(13) / 3),
        # Two vertices and the apex. Hexagon of side 2: AC = 2√3, SA = SC = √(3² + 2²) = √13,
        # the height over AC √(13 - 3) = √10, the area √3·√10.
        (["--solid", "pyramid:6,2,3", "--plane", "SAC"], 3, "triangle", "√30",
         "2√3 + 2√13", math.sqrt(30), 2 * math.sqrt(3) + 2 * math.sqrt(13)),
        # Two edges in the plane: the rectangle ADD1A1 of the octagonal prism, AD = 1 + √2
        # (three sides of the octagon, the middle one parallel), height 1.
        (["--solid", "prism:8,1,1", "--plane", "ADD1"], 4, "quadrilateral", "1 + √2",
         "4 + 2√2", 1 + math.sqrt(2), 4 + 2 * math.sqrt(2)),
        # A face in the plane: the top hexagon of side 1, six triangles of √3/4.
        (["--solid", "prism:6,1,1", "--plane", "A1B1C1"], 6, "hexagon", "3√3/2", "6",
         3 * math.sqrt(3) / 2, 6),
        # The tetrahedron's face ACD: equilateral of side 6, area 6²·√3/4.
        (["--solid", "tetrahedron:6", "--plane", "ACD"], 3, "triangle", "9√3", "18",
         9 * math.sqrt(3), 18),
        # The octahedron's square AECF through two opposite vertices and the apexes: all four
        # edges of side 3 lie in it.
        (["--solid", "octahedron:3", "--plane", "AEC"], 4, "quadrilateral", "9", "12", 9, 12),
    ]

    def test_sections(self):
        for args, count, shape, area, perimeter, area_value, perimeter_value in self.CASES:
            with self.subTest(args=" ".join(args)):
                data = run(*args)
                self.assertEqual((data["count"], data["shape_key"]), (count, shape))
                self.assertEqual((data["exact"]["area"]["text"],
                                  data["exact"]["perimeter"]["text"]), (area, perimeter))
                self.assertAlmostEqual(data["area"], area_value, delta=1e-12 * area_value)
                self.assertAlmostEqual(data["perimeter"], perimeter_value,
                                       delta=1e-12 * perimeter_value)
                self.assertEqual(len(data["corners"]), count)

    def test_touching(self):
        # x + y + z = 6 meets the cube of edge 2 in C1 = (2, 2, 2) alone; x + z = 4 holds the
        # edge CC1 and leaves the rest of the cube on the side x + z < 4.
        vertex = ["--solid", "cube:2", "--point", "P=3,2,1", "--point", "Q=1,3,2", "--plane",
                  "C1PQ"]
        edge = ["--solid", "cube:2", "--point", "P=3,0,1", "--plane", "CC1P"]
        for args, reason, said in [
                (vertex, "touches_vertex", "плоскость касается многогранника в вершине C1"),
                (edge, "touches_edge", "плоскость касается многогранника по ребру CC1")]:
            with self.subTest(reason=reason):
                data = run(*args)
                self.assertEqual((data["section"], data["reason"], data["area"]),
                                 (False, reason, None))
                self.assertIn("Сечения нет: " + said + ".\n", info(*args))
        self.assertEqual(run(*edge)["edges_in_plane"], [[3, 7]])

    def test_lists_of_the_plane(self):
        text = info("--solid", "pyramid:6,2,3", "--plane", "SAC")
        self.assertIn("Рассечённые рёбра: нет\nВершины на плоскости: A, C, S\n", text)
        self.assertIn("Рёбра в плоскости: SA, SC\n", text)

    def test_edges_as_given(self):
        # M on SC with SM : MC = 1 : 2 is told so, from S; N on a lateral edge that no point
        # was given on is told from the apex too, and A1M : MA as M=A1A gave it.
        text = info("--exact", "--solid", "pyramid:4,2,2", "--point", "M=SC:1:2", "--point",
                    "N=SB:1:1", "--plane", "AMN")
        self.assertIn("на ребре SC, SM : MC = 1 : 2\n", text)
        self.assertIn("на ребре SD, в отношении 1 : 1, считая от S\n", text)
        text = info("--exact", "--solid", "cube:2", "--point", "M=A1A:1:3", "--plane", "MB1D1")
        self.assertIn("на ребре A1A, A1M : MA = 1 : 3\n", text)

    def test_model_file(self):
        # The cube from 0.1 to 0.4 through three of its vertices that are not on one face:
        # the equilateral triangle of side 0.3√2, area (√3/4)·0.18 = 9√3/200.
        corners = [(x, y, z) for y in ("0.1", "0.4") for x, z in
                   (("0.1", "0.1"), ("0.4", "0.1"), ("0.4", "0.4"), ("0.1", "0.4"))]
        matrix = ["0 1 0 1 1 0 0 0", "1 0 1 0 0 1 0 0", "0 1 0 1 0 0 1 0", "1 0 1 0 0 0 0 1",
                  "1 0 0 0 0 1 0 1", "0 1 0 0 1 0 1 0", "0 0 1 0 0 1 0 1", "0 0 0 1 1 0 1 0"]
        text = ("8 cube\n" + "\n".join(" ".join(c) for c in corners) + "\n" +
                "0.4 0.1 0.1   0.1 0.1 0.4   0.1 0.4 0.1\n" + "\n".join(matrix) + "\n")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "cube.txt")
            with open(path, "w") as f:
                f.write(text)
            data = run(path)
        self.assertEqual((data["count"], data["shape_key"]), (3, "triangle"))
        self.assertEqual(data["exact"]["area"]["text"], "9√3/200")
        self.assertEqual(data["exact"]["perimeter"]["text"], "9√2/10")
        self.assertEqual(data["vertices_on_plane"], [2, 4, 5])

    def test_corner_inside_a_side(self):
        # The unit cube with a ninth vertex M at the middle of AB, the edge AB split into AM and
        # MB, cut by the plane of its face ABB1A1: the section is that square, M a point of its
        # side AB and no corner, so the count names the shape.
        vertices = ["0 0 0", "1 0 0", "1 0 1", "0 0 1", "0 1 0", "1 1 0", "1 1 1", "0 1 1",
                    "0.5 0 0"]
        edges = {(0, 8), (8, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4),
                 (0, 4), (1, 5), (2, 6), (3, 7)}
        matrix = [" ".join("1" if (i, j) in edges or (j, i) in edges else "0" for j in range(9))
                  for i in range(9)]
        text = ("9 cube\n" + "\n".join(vertices) + "\n0 0 0   1 0 0   0 1 0\n" +
                "\n".join(matrix) + "\n")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "cube.txt")
            with open(path, "w") as f:
                f.write(text)
            data = run(path)
        self.assertEqual((data["count"], data["kind"], data["area"], data["perimeter"]),
                         (4, "square", 1, 4))
        self.assertEqual(data["vertices_on_plane"], [1, 2, 5, 6, 9])


class AgainstTheModel(unittest.TestCase):
    ISSUE = [
        ["--solid", "prism:6,2,3", "--point", "M=A1B1:1:1", "--point", "N=CD:1:1", "--plane",
         "C1MN"],
        ["--solid", "pyramid:8,7,1", "--plane", "CFS"],
        ["--solid", "box:1/7,8,4", "--point", "U=A1C1:6:3", "--point", "Y=3,11/3,9/2", "--point",
         "W=B1D1:4:5", "--plane", "UYW"],
    ]

    def test_issue_cases(self):
        for args in self.ISSUE:
            with self.subTest(args=" ".join(args)):
                kind, sizes = args[1].split(":")
                names, vertices, edges = section_model.solid(
                    kind, [section_model.F(s) for s in sizes.split(",")])
                known = dict(zip(names, vertices))
                for k in range(2, len(args) - 2, 2):
                    name, where = args[k + 1].split("=")
                    if ":" in where:
                        segment, m, n = where.split(":")
                        ends = split_names(segment, list(known))
                        a, b = known[ends[0]], known[ends[1]]
                        t = section_model.F(int(m), int(m) + int(n))
                        known[name] = tuple(x + t * (y - x) for x, y in zip(a, b))
                    else:
                        # Coordinates, of the box placed as the README places it.
                        known[name] = tuple(section_model.Q23(section_model.F(c))
                                            for c in where.split(","))
                plane = [known[p] for p in split_names(args[-1], list(known))]
                want = section_model.expected(vertices, edges, plane)
                self.assertEqual(section_model.differences(want, run(*args)), [])

    def test_generated(self):
        rnd = random.Random(2027)
        lines = []
        self.assertEqual(section_model.check_problems(BINARY, 150, rnd, lines.append), 0,
                         "\n".join(lines))
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(section_model.check_models(BINARY, 150, rnd, lines.append, folder),
                             0, "\n".join(lines))


def split_names(text, names):
    """A run of names written together ("C1MN", "A1B1") into the names, longest first."""
    out, k = [], 0
    while k < len(text):
        match = max((n for n in names if text.startswith(n, k)), key=len)
        out.append(match)
        k += len(match)
    return out


if __name__ == "__main__":
    unittest.main(argv=[__file__])
