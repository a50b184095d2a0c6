"""The section built step by step by the method of traces (--steps): constructions from school
books worked by hand (the step kinds, the trace points, the points built and the section), and
generated problems whose every step is checked here in exact numbers, independently of the
program: each point on both its lines and in its face's plane, each side's ends on its face
and on the plane, the sides the section's own, each once.

Usage: steps_test.py POLYSECTION
"""

import json
import random
import re
import subprocess
import unittest

import sympy
from sympy import Rational as Q, sqrt

import program

BINARY = program.arguments(1)


def run(*args):
    return subprocess.run([BINARY, *args], capture_output=True, env=program.env(), timeout=30)


def zero(value):
    return sympy.expand(sympy.radsimp(sympy.sympify(value))) == 0


def sub(a, b):
    return [x - y for x, y in zip(a, b)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def same(a, b):
    return all(zero(x - y) for x, y in zip(a, b))


def along(a, b, t):
    return [sympy.radsimp(x + (y - x) * t) for x, y in zip(a, b)]


def parallel(a, b):
    return all(zero(c) for c in cross(a, b))


class Solid:
    """A solid by name as the program places it: the base on y = 0, AB along +x, the rest
    round towards +z (every solid here already has its smallest coordinates 0); its faces as
    lists of vertex names."""

    def __init__(self, text):
        kind, sizes = text.split(":")
        size = [Q(s) for s in sizes.split(",")]
        self.text = text
        if kind in ("cube", "box"):
            ab, ad, h = (size[0],) * 3 if kind == "cube" else size
            base = [[0, 0, 0], [ab, 0, 0], [ab, 0, ad], [0, 0, ad]]
            self.prism("ABCD", base, h)
        elif kind == "prism":
            assert size[0] == 3
            self.prism("ABC", self.triangle(size[1]), size[2])
        elif kind == "pyramid":
            assert size[0] == 4
            a, h = size[1], size[2]
            base = [[0, 0, 0], [a, 0, 0], [a, 0, a], [0, 0, a]]
            self.points = dict(zip("ABCD", base))
            self.points["S"] = [a / 2, h, a / 2]
            self.faces = ["ABCD", "SAB", "SBC", "SCD", "SDA"]
        elif kind == "tetrahedron":
            a = size[0]
            self.points = dict(zip("ABC", self.triangle(a)))
            self.points["D"] = [a / 2, a * sqrt(6) / 3, a * sqrt(3) / 6]
            self.faces = ["ABC", "ABD", "BCD", "ACD"]
        self.faces = [re.findall(r"[A-Z]\d*", f) for f in self.faces]
        self.edges = {frozenset((f[k], f[(k + 1) % len(f)])) for f in self.faces
                      for k in range(len(f))}

    @staticmethod
    def triangle(a):
        return [[0, 0, 0], [a, 0, 0], [a / 2, 0, a * sqrt(3) / 2]]

    def prism(self, names, base, h):
        self.points = {}
        for name, p in zip(names, base):
            self.points[name] = p
            self.points[name + "1"] = [p[0], p[1] + h, p[2]]
        n = len(names)
        self.faces = [names, "".join(c + "1" for c in names)] + [
            names[k] + names[k] + "1" + names[(k + 1) % n] + "1" + names[(k + 1) % n]
            for k in range(n)]

    def plane(self, face):
        p = [self.points[v] for v in face]
        return cross(sub(p[1], p[0]), sub(p[2], p[0])), p[0]

    def inside(self, q):
        centre = [sum(p[c] for p in self.points.values()) / len(self.points) for c in range(3)]
        for face in self.faces:
            n, o = self.plane(face)
            s, inner = dot(n, sub(q, o)), dot(n, sub(centre, o))
            if sympy.sign(sympy.radsimp(s)) == -sympy.sign(sympy.radsimp(inner)):
                return False
        return True

    def face_of(self, name):
        """The face a name lists the vertices of, in its order round the face."""
        listed = re.findall(r"[A-Z]\d*", name)
        for face in self.faces:
            if set(face) == set(listed) and len(face) == len(listed):
                ring = [frozenset((listed[k], listed[(k + 1) % len(listed)]))
                        for k in range(len(listed))]
                if all(e in self.edges for e in ring):
                    return listed
        raise AssertionError("no face " + name)


def in_plane(plane, q):
    n, o = plane
    return zero(dot(n, sub(q, o)))


def chords(solid, plane):
    """Each face's side of the section: the two points where the plane leaves its outline."""
    sides = []
    for face in solid.faces:
        ends = []
        for k in range(len(face)):
            a, b = solid.points[face[k]], solid.points[face[(k + 1) % len(face)]]
            da, db = [sympy.radsimp(dot(plane[0], sub(p, plane[1]))) for p in (a, b)]
            found = []
            if zero(da):
                found.append(a)
            elif not zero(db) and sympy.sign(da) != sympy.sign(db):
                found.append(along(a, b, da / (da - db)))
            for p in found:
                if not any(same(p, e) for e in ends):
                    ends.append(p)
        if len(ends) == 2 and not any(same_segment(ends, s) for s in sides):
            sides.append(ends)
    return sides


def same_segment(a, b):
    return (same(a[0], b[0]) and same(a[1], b[1])) or (same(a[0], b[1]) and same(a[1], b[0]))


def meet(a, b, c, d):
    """Where the lines ab and cd of one plane meet, or None."""
    u, v = sub(b, a), sub(d, c)
    w = cross(u, v)
    if all(zero(x) for x in w):
        return None
    t = sympy.radsimp(dot(cross(sub(c, a), v), w) / dot(w, w))
    return along(a, b, t)


def on_segment(a, b, q):
    if not parallel(sub(b, a), sub(q, a)):
        return False
    t = sympy.radsimp(dot(sub(q, a), sub(b, a)) / dot(sub(b, a), sub(b, a)))
    return sympy.sign(t) >= 0 and sympy.sign(t - 1) <= 0


def check_steps(test, solid, given, steps):
    """Checks every claim of steps exactly; returns the points by name and the sides."""
    points = dict(solid.points)
    points.update(given)
    names = list(given)
    plane = (cross(sub(given[names[1]], given[names[0]]), sub(given[names[2]], given[names[0]])),
             given[names[0]])
    drawn = []
    test.assertEqual(steps[-1]["kind"], "section")

    def known(name):
        test.assertIn(name, points, "a name used before it is built")
        return points[name]

    def on_face(name, face, solid_too=True):
        q = known(name)
        test.assertTrue(in_plane(solid.plane(face), q), name + " off the plane of its face")
        test.assertTrue(in_plane(plane, q), name + " off the section's plane")
        if solid_too:
            test.assertTrue(solid.inside(q), name + " outside the solid")

    for step in steps[:-1]:
        kind = step["kind"]
        test.assertTrue(step["text"])
        if kind == "side":
            face = solid.face_of(step["face"])
            on_face(step["from"], face)
            on_face(step["to"], face)
            drawn.append([known(step["from"]), known(step["to"])])
        elif kind == "line":
            face = solid.face_of(step["plane"])
            for name in step["through"]:
                on_face(name, face, False)
        elif kind == "point":
            face = solid.face_of(step["plane"])
            ends = [[known(n) for n in line] for line in step["lines"]]
            for q in ends[0] + ends[1]:
                test.assertTrue(in_plane(solid.plane(face), q))
            q = meet(*ends[0], *ends[1])
            test.assertIsNotNone(q, "lines that do not meet")
            test.assertTrue(all(abs(float(x) - y) < 1e-9 for x, y in zip(q, step["at"])))
            test.assertTrue(in_plane(plane, q))
            if step["name"] in points:
                test.assertFalse(step["new"])
                test.assertTrue(same(points[step["name"]], q))
            else:
                test.assertTrue(step["new"])
                points[step["name"]] = q
            test.assertEqual(step["trace"], not solid.inside(q))
        elif kind == "parallel":
            face = solid.face_of(step["face"])
            on_face(step["through"], face)
            a = known(step["through"])
            u, v = [known(n) for n in step["parallel_to"]]
            # Where the line through a parallel to uv leaves the face, found here on its own.
            b = a[0] + v[0] - u[0], a[1] + v[1] - u[1], a[2] + v[2] - u[2]
            reached = None
            for k in range(len(face)):
                c, d = solid.points[face[k]], solid.points[face[(k + 1) % len(face)]]
                q = meet(a, list(b), c, d)
                if q is not None and on_segment(c, d, q) and not same(q, a):
                    reached = q
            test.assertIsNotNone(reached)
            if "at" in step:
                test.assertNotIn(step["to"], points)
                test.assertTrue(all(abs(float(x) - y) < 1e-9 for x, y in zip(reached, step["at"])))
                points[step["to"]] = reached
            test.assertTrue(same(known(step["to"]), reached))
            drawn.append([a, reached])
        else:
            test.fail("unknown kind " + kind)
    sides = chords(solid, plane)
    test.assertEqual(len(drawn), len(sides), "sides drawn: not those of the section")
    for side in sides:
        test.assertEqual(sum(same_segment(side, d) for d in drawn), 1, "a side not drawn once")
    corners = [known(n) for n in steps[-1]["corners"]]
    test.assertEqual(len(corners), len(sides))
    for k in range(len(corners)):
        pair = [corners[k], corners[(k + 1) % len(corners)]]
        test.assertTrue(any(same_segment(pair, s) for s in sides), "corners out of order")
    # The bound: at most two trace points for each side not drawn between given points.
    traces = sum(1 for s in steps if s["kind"] == "point" and s["trace"])
    direct = sum(1 for s in steps if s["kind"] == "side" and s["from"] in given
                 and s["to"] in given)
    test.assertLessEqual(traces, 2 * (len(sides) - direct))
    return points, drawn


def given_points(solid, point_texts):
    """Points "M=AB:m:n": M on AB with AM : MB = m : n; a bare vertex name is itself."""
    given = {}
    for text in point_texts:
        if "=" not in text:
            given[text] = solid.points[text]
            continue
        name, where = text.split("=")
        edge, m, n = where.split(":")
        a, b = re.findall(r"[A-Z]\d*", edge)
        given[name] = along(solid.points[a], solid.points[b], Q(int(m), int(m) + int(n)))
    return given


def construct(solid_text, point_texts, plane):
    args = ["--solid", solid_text]
    for text in point_texts:
        if "=" in text:
            args += ["--point", text]
    done = run("--json", "--steps", *args, "--plane", plane)
    if done.returncode != 0:
        raise AssertionError("exit %d: %s" % (done.returncode, done.stderr.decode()))
    return json.loads(done.stdout)


# solid, points, plane; by hand: the kinds of the steps, the trace points, the section's
# corners in order (either way round) and points built, each as (edge, m, n) for XM : MY.
BOOK = [
    ("cube:4", ["M=AA1:1:1", "N=AB:1:1", "K=AD:1:1"], "MNK",
     ["side", "side", "side"], 0, "MNK", {}),
    ("cube:4", ["A1", "B", "D"], "A1BD", ["side", "side", "side"], 0, "A1BD", {}),
    # MN meets the line A1B1 at X beyond B1; XK in the face AA1B1B gives P on BB1, with
    # BP = 14/3 of 6; the face DD1C1C, parallel to AA1B1B, is cut parallel to KP.
    ("cube:6", ["M=B1C1:1:1", "N=C1D1:1:1", "K=AA1:1:2"], "MNK",
     ["side", "point", "line", "point", "side", "side", "parallel", "side"], 1, "MNQKP",
     {"P": ("BB1", 7, 2), "Q": ("DD1", 7, 2), "X": ("A1B1", 3, -1)}),
    # The plane through D and the midpoints of A1B1, B1C1: X on the line A1D1 beyond A1 by
    # half the edge, P on AA1 with AP : PA1 = 2 : 1, and Q so on CC1.
    ("cube:4", ["M=A1B1:1:1", "N=B1C1:1:1", "D"], "MND",
     None, 1, "MN?D?", {"?AA1": ("AA1", 2, 1), "?CC1": ("CC1", 2, 1)}),
    # The plane through the side AB and the midpoint M of SC: CD ∥ AB, so the face SCD is cut
    # parallel to AB, at the midpoint of SD.
    ("pyramid:4,4,6", ["A", "B", "M=SC:1:1"], "ABM", ["side", "side", "parallel", "side"], 0, "ABMP",
     {"P": ("SD", 1, 1)}),
    # A point on a lateral edge and two on the base's sides: the plane 2x + y − 2z = 4 leaves
    # SC at 1 : 2 from S and SD at 1 : 6.
    ("pyramid:4,4,6", ["M=SA:1:2", "N=AB:1:1", "K=BC:1:1"], "MNK", None, None, "MNK??",
     {"?SC": ("SC", 1, 2), "?SD": ("SD", 1, 6)}),
    # Through D, a vertex no face's side reaches from the points: the traces X of MK on AB
    # and Y of KN on BC give the line XY of the base, through D.
    ("pyramid:4,6,5", ["M=AS:3:2", "N=CS:2:4", "K=BS:4:2"], "MNK",
     ["side", "side", "point", "point", "line", "point", "side", "side"], 2, "MKND", {}),
    # The base and the top are parallel: the top cut parallel to MN, A1L : LC1 = 1 : 3.
    ("prism:3,4,6", ["M=AB:1:1", "N=AC:1:1", "K=A1B1:1:3"], "MNK",
     ["side", "side", "parallel", "side"], 0, "MNPK", {"P": ("A1C1", 1, 3)}),
    # MN meets A1B1's line at X; XK in the top meets B1C1 at P, B1P : PC1 = 4 : 3.
    ("prism:3,4,6", ["M=AA1:1:1", "N=BB1:1:2", "K=C1A1:1:1"], "MNK", None, 1, "MNPK",
     {"P": ("B1C1", 4, 3), "X": ("A1B1", 3, -4)}),
    # Menelaus: NM meets AB at X with AX : XB = 2 : 1 outside, and XK meets AC at P,
    # AP : PC = 2 : 1.
    ("tetrahedron:6", ["M=AD:1:1", "N=BD:1:2", "K=BC:1:1"], "MNK", None, 1, "MNKP",
     {"P": ("AC", 2, 1), "X": ("AB", 2, -1)}),
    # The box's hexagon: the plane through the midpoints of AB, BC and CC1 leaves C1D1, D1A1
    # and AA1 at their midpoints too.
    ("box:4,3,2", ["M=AB:1:1", "N=BC:1:1", "K=CC1:1:1"], "MNK", None, None, "MNK???",
     {"?C1D1": ("C1D1", 1, 1), "?A1D1": ("A1D1", 1, 1), "?AA1": ("AA1", 1, 1)}),
]


def cyclic_match(names, pattern):
    """names equal to pattern read round either way, a ? in pattern standing for any name."""
    n = len(names)
    if len(pattern) != n:
        return False
    for shift in range(n):
        for way in (1, -1):
            if all(p == "?" or p == names[(shift + way * k) % n] for k, p in enumerate(pattern)):
                return True
    return False


def split_names(text):
    return re.findall(r"[A-Z?]\d*", text)


class BookConstructions(unittest.TestCase):
    def test_constructions_worked_by_hand(self):
        for solid_text, point_texts, plane, kinds, traces, section, built in BOOK:
            with self.subTest(solid=solid_text, points=point_texts):
                solid = Solid(solid_text)
                given = given_points(solid, point_texts)
                facts = construct(solid_text, point_texts, plane)
                steps = facts["steps"]
                self.assertIsNotNone(steps, facts.get("steps_missing"))
                points, _ = check_steps(self, solid, given, steps)
                if kinds is not None:
                    self.assertEqual([s["kind"] for s in steps], kinds + ["section"])
                if traces is not None:
                    self.assertEqual(
                        sum(1 for s in steps if s["kind"] == "point" and s["trace"]), traces)
                corners = steps[-1]["corners"]
                self.assertTrue(cyclic_match(corners, split_names(section)), corners)
                for name, (edge, m, n) in built.items():
                    a, b = re.findall(r"[A-Z]\d*", edge)
                    want = along(solid.points[a], solid.points[b], Q(m, m + n))
                    if name.startswith("?"):
                        self.assertTrue(any(same(points[c], want) for c in corners), name)
                    else:
                        self.assertTrue(same(points[name], want), name)
                self.assertIn("Сечение — ", steps[-1]["text"])
                done = run("--info", "--steps", "--solid", solid_text,
                           *sum((["--point", s] for s in point_texts if "=" in s), []),
                           "--plane", plane)
                text = done.stdout.decode()
                self.assertIn("Построение:\n  1. ", text)
                self.assertIn(steps[-1]["text"], text)

    def test_letters_never_reuse_a_name(self):
        # P, Q and X given: the built points take other letters.
        facts = construct("cube:6", ["P=B1C1:1:1", "X=C1D1:1:1", "Q=AA1:1:2"], "PXQ")
        names = [s.get("name") or s.get("to") for s in facts["steps"] if s["kind"] in
                 ("point", "parallel")]
        self.assertNotIn("P", names)
        self.assertNotIn("X", names)
        self.assertNotIn("Q", names)
        self.assertEqual(len(names), len(set(names)))

    def test_no_construction_is_said_not_printed(self):
        # Three points on edges no two of which share a face: no face holds two known points.
        facts = construct("cube:6", ["M=AA1:1:2", "N=BC:1:1", "K=C1D1:1:2"], "MNK")
        self.assertIsNone(facts["steps"])
        self.assertTrue(facts["steps_missing"])
        done = run("--info", "--steps", "--solid", "cube:6", "--point", "M=AA1:1:2", "--point",
                   "N=BC:1:1", "--point", "K=C1D1:1:2", "--plane", "MNK")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Построение не найдено: ", done.stdout.decode())

    def test_a_plane_not_through_three_points_is_not_constructed(self):
        done = run("--json", "--steps", "--solid", "cube:4", "--point", "M=AA1:1:1",
                   "--plane", "M||A1BD")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        facts = json.loads(done.stdout)
        self.assertIsNone(facts["steps"])
        self.assertIn("тремя точками", facts["steps_missing"])

    def test_command_line_errors(self):
        for args in (["--steps", "--solid", "cube:4", "--plane", "ABC1"],
                     ["--info", "--steps", "--solid", "cube:4"]):
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn("--steps", done.stderr.decode())


def beyond_traces(solid, given):
    """Where the method of traces as the program follows it has nothing to start from: no
    face's plane holds two of the points, the plane is a face's, or it holds an edge with a
    given point inside it (the side is that edge, and no known point is at its ends)."""
    points = list(given.values())
    plane = (cross(sub(points[1], points[0]), sub(points[2], points[0])), points[0])
    if not any(sum(in_plane(solid.plane(f), q) for q in points) >= 2 for f in solid.faces):
        return True
    if any(all(in_plane(plane, solid.points[v]) for v in f) for f in solid.faces):
        return True
    for edge in solid.edges:
        a, b = [solid.points[v] for v in edge]
        if in_plane(plane, a) and in_plane(plane, b) and any(
                on_segment(a, b, q) and not same(q, a) and not same(q, b) for q in points):
            return True
    return False


class GeneratedProblems(unittest.TestCase):
    def test_every_step_holds(self):
        rng = random.Random(31)
        solids = ["cube:6", "box:4,3,5", "pyramid:4,6,5", "prism:3,4,3", "tetrahedron:6"]
        found = 0
        for trial in range(150):
            solid_text = solids[trial % len(solids)]
            solid = Solid(solid_text)
            edges = sorted(sorted(e) for e in solid.edges)
            chosen = rng.sample(edges, 3)
            point_texts = []
            for name, (a, b) in zip("MNK", chosen):
                point_texts.append("%s=%s%s:%d:%d" % (name, a, b, rng.randint(1, 4), rng.randint(1, 4)))
            with self.subTest(solid=solid_text, points=point_texts):
                given = given_points(solid, point_texts)
                facts = construct(solid_text, point_texts, "MNK")
                if facts["steps"] is None:
                    self.assertTrue(beyond_traces(solid, given), facts["steps_missing"])
                    continue
                check_steps(self, solid, given, facts["steps"])
                found += 1
        self.assertGreater(found, 20)


if __name__ == "__main__":
    unittest.main(argv=["steps_test"])
