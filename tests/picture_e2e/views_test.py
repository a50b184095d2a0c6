"""The views beside the standard one: every example in each named view and two turned ones,
checked against the projections the views are defined by, the hidden edges against the back
edges of the convex hull worked out here, and the PNG against them: dashes on hidden edges,
none on visible ones.

Usage: views_test.py POLYSECTION
"""

import json
import math
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from fractions import Fraction

from picture_bytes import decode_png
import pictures
import program

BINARY = program.arguments(1)
GREEN = b"\x00\xaa\x00"


def axes(view):
    """Where the unit x, y and z go on the screen (u right, v up), by the views' definitions."""
    if view == "cabinet":
        h = math.sqrt(0.5) / 2
        return (1, 0), (0, 1), (h, h)
    if view == "isometric":
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        return (c, -s), (0, 1), (c, s)
    if view == "dimetric":
        ax, az = math.radians(7 + 10 / 60), math.radians(41 + 25 / 60)
        return (math.cos(ax), -math.sin(ax)), (0, 1), (math.cos(az) / 2, math.sin(az) / 2)
    a, e = (math.radians(float(t)) for t in view.split(","))
    return ((math.cos(a), -math.sin(a) * math.sin(e)), (0, math.cos(e)),
            (math.sin(a), math.cos(a) * math.sin(e)))


def viewer(view):
    """The direction towards the viewer: the picture is not mirrored, so it is minus the
    cross product of the rows that give u and v."""
    x, y, z = axes(view)
    ru, rv = (x[0], y[0], z[0]), (x[1], y[1], z[1])
    return tuple(-c for c in cross(ru, rv))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def minus(a, b):
    return tuple(p - q for p, q in zip(a, b))


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def read_model(path):
    """Vertices as exact fractions and the edges (i < j, from 1) of a model file."""
    with open(path) as f:
        lines = f.read().splitlines()
    n = int(lines[0].split()[0])
    words = " ".join(lines[1:]).split()
    vertices = [tuple(Fraction(w) for w in words[3 * i:3 * i + 3]) for i in range(n)]
    matrix = words[3 * n + 9:]
    edges = {(i + 1, j + 1) for i in range(n) for j in range(i + 1, n)
             if matrix[i * n + j] == "1" or matrix[j * n + i] == "1"}
    return vertices, edges


def hull_faces(vertices):
    """Each face of the convex hull: the set of its vertices and its outward normal."""
    faces = {}
    n = len(vertices)
    for a in range(n):
        for b in range(a + 1, n):
            for c in range(b + 1, n):
                normal = cross(minus(vertices[b], vertices[a]), minus(vertices[c], vertices[a]))
                sides = [dot(normal, minus(vertices[d], vertices[a])) for d in range(n)]
                if any(s > 0 for s in sides) and any(s < 0 for s in sides):
                    continue
                if not any(sides):
                    continue
                on = frozenset(d for d in range(n) if sides[d] == 0)
                if any(s > 0 for s in sides):
                    normal = tuple(-c for c in normal)
                faces[on] = normal
    return faces


def back_edges(vertices, edges, view):
    """The edges none of whose two hull faces turns towards the viewer."""
    faces = hull_faces(vertices)
    eye = viewer(view)
    hidden = set()
    for i, j in edges:
        around = [normal for on, normal in faces.items() if {i - 1, j - 1} <= on]
        assert len(around) == 2, (i, j)
        if all(dot([float(c) for c in normal], eye) <= 1e-9 * math.hypot(*map(float, normal))
               for normal in around):
            hidden.add((i, j))
    return hidden


def raster(a, b):
    """The pixels the raster draws from a to b, walked from the smaller major coordinate."""
    (x1, y1), (x2, y2) = a, b
    x_major = abs(x2 - x1) >= abs(y2 - y1)
    if (x2 < x1) if x_major else (y2 < y1):
        x1, y1, x2, y2 = x2, y2, x1, y1
    d_major = abs(x2 - x1) if x_major else abs(y2 - y1)
    d_minor = abs(y2 - y1) if x_major else abs(x2 - x1)
    sign = (1 if y2 >= y1 else -1) if x_major else (1 if x2 >= x1 else -1)
    out = []
    for i in range(d_major + 1):
        minor = (2 * i * d_minor + d_major) // (2 * d_major) if d_major else 0
        out.append((x1 + i, y1 + sign * minor) if x_major else (x1 + sign * minor, y1 + i))
    return out


class Views(unittest.TestCase):
    VIEWS = ("cabinet", "isometric", "dimetric", "30,20", "-130,-35")

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="polysection-views-")
        self.addCleanup(self.tmp.cleanup)

    def run_program(self, *arguments, code=0):
        done = subprocess.run([BINARY, *arguments], capture_output=True,
                              stdin=subprocess.DEVNULL, env=program.env(), timeout=30)
        self.assertEqual(done.returncode, code, done.stderr.decode(errors="replace"))
        return done

    def picture(self, path, *options):
        png = os.path.join(self.tmp.name, "view.png")
        done = self.run_program("--json", "-o", png, *options, path)
        with open(png, "rb") as f:
            return json.loads(done.stdout), decode_png(f.read()).rgb, done.stderr

    def test_projection_hidden_edges_and_dashes(self):
        for name, path in pictures.examples():
            vertices, edges = read_model(path)
            convex = name != "house"  # its front edge 3-4 crosses the gable's face
            for view in self.VIEWS:
                with self.subTest(example=name, view=view):
                    facts, rgb, errors = self.picture(path, "--view=" + view)
                    drawn = {(e["from"], e["to"]): e for e in facts["edges"]}
                    self.assertEqual(set(drawn), edges)
                    screen = {}
                    for (i, j), e in drawn.items():
                        screen[i], screen[j] = map(tuple, e["screen"])
                    self.check_projection(vertices, screen, view)
                    hidden = {pair for pair, e in drawn.items() if e["hidden"]}
                    if convex:
                        self.assertEqual(errors, b"")
                        self.assertEqual(hidden, back_edges(vertices, edges, view))
                    else:
                        self.assertEqual(hidden, set())
                        self.assertEqual(len(errors.splitlines()), 1, errors)
                    self.check_dashes(rgb, drawn)

    def check_projection(self, vertices, screen, view):
        """Screen x = s u + tx and y = -s v + ty with one s for all, within half a pixel."""
        x_axis, y_axis, z_axis = axes(view)
        flat = {}
        for v, p in screen.items():
            x, y, z = map(float, vertices[v - 1])
            flat[v] = (x * x_axis[0] + y * y_axis[0] + z * z_axis[0],
                       x * x_axis[1] + y * y_axis[1] + z * z_axis[1])
        # The best shifts for a scale leave half the spread of the differences on each axis;
        # that is convex in the scale, so a ternary search from the extents' ratio finds it.
        def worst(s):
            spread = 0
            for axis, sign in ((0, 1), (1, -1)):
                r = [screen[k][axis] - sign * s * flat[k][axis] for k in flat]
                spread = max(spread, (max(r) - min(r)) / 2)
            return spread
        us = [f[0] for f in flat.values()]
        xs = [p[0] for p in screen.values()]
        guess = (max(xs) - min(xs)) / (max(us) - min(us))
        low, high = guess * 0.97, guess * 1.03
        for _ in range(100):
            a, b = low + (high - low) / 3, high - (high - low) / 3
            low, high = (low, b) if worst(a) < worst(b) else (a, high)
        self.assertLessEqual(worst(low), 0.5 + 1e-6)
        # Fitted with a margin and centred.
        xs, ys = [p[0] for p in screen.values()], [p[1] for p in screen.values()]
        self.assertGreaterEqual(min(xs), 20)
        self.assertLessEqual(max(xs), pictures.WIDTH - 20)
        self.assertGreaterEqual(min(ys), 20)
        self.assertLessEqual(max(ys), pictures.HEIGHT - 20)
        self.assertLessEqual(abs((min(xs) + max(xs)) / 2 - pictures.WIDTH / 2), 1)
        self.assertLessEqual(abs((min(ys) + max(ys)) / 2 - pictures.HEIGHT / 2), 1)

    def check_dashes(self, rgb, drawn):
        def colour(p):
            k = 3 * (p[1] * pictures.WIDTH + p[0])
            return rgb[k:k + 3]
        for pair, e in drawn.items():
            pixels = raster(*e["screen"])
            green = [colour(p) == GREEN for p in pixels]
            if e["hidden"]:
                self.assertFalse(all(green), "hidden edge %s has no gap" % (pair,))
            else:
                self.assertTrue(all(green), "visible edge %s has a gap" % (pair,))

    def test_standard_view_keeps_the_picture_and_dashes_only_when_asked(self):
        path = dict(pictures.examples())["cube"]
        plain = os.path.join(self.tmp.name, "plain.png")
        self.run_program("-o", plain, path)
        facts, rgb, _ = self.picture(path, "--view=standard")
        with open(plain, "rb") as f:
            self.assertEqual(rgb, decode_png(f.read()).rgb)
        self.assertFalse(any(e["hidden"] for e in facts["edges"]))
        facts, _, _ = self.picture(path, "--view=standard", "--hidden=dashed")
        self.assertTrue(any(e["hidden"] for e in facts["edges"]))
        facts, _, _ = self.picture(path, "--view=cabinet", "--hidden=solid")
        self.assertFalse(any(e["hidden"] for e in facts["edges"]))
        # Without --view the facts stay as they were: no edges.
        self.assertNotIn("edges", json.loads(self.run_program("--json", path).stdout))

    def test_vector_pictures_dash_the_hidden_edges(self):
        path = dict(pictures.examples())["cube"]
        svg = os.path.join(self.tmp.name, "cube.svg")
        self.run_program("-o", svg, "--view=cabinet", path)
        root = ElementTree.parse(svg).getroot()
        green = [p for p in root.iter("{http://www.w3.org/2000/svg}path")
                 if "stroke:rgb(0%,66.666667%,0%)" in p.get("style", "").replace(" ", "")]
        dashed = [p for p in green if "stroke-dasharray" in p.get("style", "")]
        # The cube in the cabinet view hides the three edges at its back lower left corner.
        self.assertEqual(len(green), 12)
        self.assertEqual(len(dashed), 3)

    def test_the_readme_pictures_are_what_the_program_writes(self):
        for name in ("cube", "pyramid"):
            with self.subTest(example=name):
                with open(os.path.join(pictures.ROOT, "docs", name + "-cabinet.png"), "rb") as f:
                    shown = decode_png(f.read())[:3]
                out = os.path.join(self.tmp.name, name + ".png")
                self.run_program("-o", out, "--view=cabinet", "--labels",
                                 dict(pictures.examples())[name])
                with open(out, "rb") as f:
                    self.assertEqual(shown, decode_png(f.read())[:3])

    def test_a4_page_for_print(self):
        path = dict(pictures.examples())["cube"]
        pdf = os.path.join(self.tmp.name, "cube.pdf")
        self.run_program("-o", pdf, "--page=a4", "--view=cabinet", path)
        # At 72 dpi a pixel is a point: A4 is 595.3 x 841.9 of them, the margins 42.5.
        done = subprocess.run(["pdftoppm", "-r", "72", pdf], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        width, height, rgb = pictures.parse_ppm(done.stdout)
        self.assertEqual((width, height), (596, 842))  # pdftoppm rounds 595.3 up
        def rows_and_columns(near):
            found = [(k // 3 % width, k // 3 // width) for k in range(0, len(rgb), 3)
                     if near(rgb[k:k + 3])]
            return [p[0] for p in found], [p[1] for p in found]
        # The thin lines come out smoothed: green is what is far more green than anything else.
        xs, ys = rows_and_columns(lambda c: c[1] > 100 and c[0] < 100 and c[2] < 100)
        # The picture is 180 mm wide: 640 units of 510.2 pt. The cube in the cabinet view is as
        # wide as it is high (1 + sqrt 2 / 4 each way), so it is fitted to the height less its
        # margins, 400 units: 318.9 pt wide, within the margins.
        self.assertGreaterEqual(min(xs), 42)
        self.assertLessEqual(max(xs), 553)
        self.assertLessEqual(abs(max(xs) - min(xs) - 400 * 510.24 / 640), 3)
        # The model's name in black above the picture.
        tx, ty = rows_and_columns(lambda c: max(c) < 60)
        self.assertTrue(tx and max(ty) < min(ys) and min(tx) >= 42)
        svg = os.path.join(self.tmp.name, "cube.svg")
        self.run_program("-o", svg, "--page=a4", "--view=cabinet", path)
        root = ElementTree.parse(svg).getroot()
        self.assertEqual((root.get("width"), root.get("height")), ("595.275591pt", "841.889764pt"))
        # Every line at least 0.3 mm once the picture is scaled onto the page.
        for element in root.iter("{http://www.w3.org/2000/svg}path"):
            style = dict(part.split(":", 1) for part in element.get("style", "").split(";")
                         if ":" in part)
            if "stroke-width" not in style:
                continue
            scale = float(element.get("transform", "matrix(1").split("(")[1].split(",")[0])
            self.assertGreaterEqual(float(style["stroke-width"]) * scale, 0.3 * 72 / 25.4 - 1e-6)

    def test_long_azimuth_is_the_angle_it_names(self):
        """Whole turns come off the digits exactly: 10^20 - 1 is 279 past a multiple of 360,
        while its nearest double, 10^20, is 280 past one; spaces after the comma are nothing."""
        path = dict(pictures.examples())["prism"]
        for long, short in (("99999999999999999999,5", "279,5"), ("-370.5,10", "-10.5,10"),
                            ("7200000000000000000045.25,-30", "45.25,-30"),
                            ("30,  -20", "30,-20")):
            with self.subTest(view=long):
                turned = self.run_program("--json", "--view=" + long, path).stdout
                self.assertEqual(turned, self.run_program("--json", "--view=" + short,
                                                          path).stdout)

    def test_refused_views(self):
        path = dict(pictures.examples())["cube"]
        png = os.path.join(self.tmp.name, "x.png")
        for options in (["--view=front"], ["--view=10,91"], ["--view=10"], ["--view=a,b"],
                        ["--view=10 ,20"], ["--view=10, "],
                        ["--view=10,90.0000000000000000001"], ["--view=10,-90.5"],
                        ["--hidden=dots"], ["--page=a5", "-o", png], ["--page=a4", "-o", png],
                        ["--page=a4"]):
            with self.subTest(options=options):
                done = self.run_program(*options, path, code=2)
                self.assertEqual(len(done.stderr.decode().splitlines()), 2)


if __name__ == "__main__":
    unittest.main()
