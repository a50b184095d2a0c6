"""An exact model of the section of its own, against the program: for generated problems
(--solid, --point, --plane) and model files with planes biased towards vertices, edges and
faces, the count, the shape, the corners, the area and the perimeter of --json --exact.

The numbers are a + b√2 + c√3 + d√6 over Python's fractions, with their own product and a sign
decided from decimals of rising precision (1, √2, √3, √6 are independent over Q: a value is
zero only when its four parts are). The solids are built from their description in the README,
placed as this model likes: every answer compared is the same for congruent solids.

Usage: section_model.py POLYSECTION [PROBLEMS MODELS [SEED]]
"""

import decimal
import itertools
import json
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction as F

try:
    import program
    ENV = program.env()
except ImportError:
    ENV = None


class Q23:
    """a + b√2 + c√3 + d√6."""

    __slots__ = ("p",)

    def __init__(self, a=0, b=0, c=0, d=0):
        self.p = (F(a), F(b), F(c), F(d))

    def __add__(self, o):
        o = lift(o)
        return Q23(*(x + y for x, y in zip(self.p, o.p)))

    __radd__ = __add__

    def __neg__(self):
        return Q23(*(-x for x in self.p))

    def __sub__(self, o):
        return self + -lift(o)

    def __rsub__(self, o):
        return lift(o) - self

    def __mul__(self, o):
        a, b, c, d = self.p
        e, f, g, h = lift(o).p
        # √2√3 = √6, √2√6 = 2√3, √3√6 = 3√2, √6√6 = 6.
        return Q23(a * e + 2 * b * f + 3 * c * g + 6 * d * h,
                   a * f + b * e + 3 * c * h + 3 * d * g,
                   a * g + c * e + 2 * b * h + 2 * d * f,
                   a * h + d * e + b * g + c * f)

    __rmul__ = __mul__

    def conj2(self):
        a, b, c, d = self.p
        return Q23(a, -b, c, -d)

    def conj3(self):
        a, b, c, d = self.p
        return Q23(a, b, -c, -d)

    def __truediv__(self, o):
        o = lift(o)
        n = o * o.conj2()
        n = n * n.conj3()
        assert n.p[1] == n.p[2] == n.p[3] == 0 and n.p[0] != 0
        return self * o.conj2() * (o * o.conj2()).conj3() * Q23(1 / n.p[0])

    def is_zero(self):
        return all(x == 0 for x in self.p)

    def __eq__(self, o):
        return (self - lift(o)).is_zero()

    def __hash__(self):
        return hash(self.p)

    def decimal(self, digits=60):
        with decimal.localcontext() as ctx:
            ctx.prec = digits
            roots = [decimal.Decimal(1)] + [decimal.Decimal(k).sqrt() for k in (2, 3, 6)]
            return sum(decimal.Decimal(x.numerator) / decimal.Decimal(x.denominator) * r
                       for x, r in zip(self.p, roots))

    def sign(self):
        if self.is_zero():
            return 0
        digits = 60
        while True:
            value = self.decimal(digits)
            size = max(abs(x) for x in self.p)
            if abs(value) > decimal.Decimal(10) ** (-digits // 2) * (1 + decimal.Decimal(
                    size.numerator) / decimal.Decimal(size.denominator)):
                return 1 if value > 0 else -1
            digits *= 2

    def __float__(self):
        return float(self.decimal())


def lift(x):
    return x if isinstance(x, Q23) else Q23(x)


R2, R3 = Q23(0, 1), Q23(0, 0, 1)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def sqrt_decimal(x):
    with decimal.localcontext() as ctx:
        ctx.prec = 60
        return x.decimal().sqrt() if x.sign() > 0 else decimal.Decimal(0)


def section(vertices, edges, plane):
    """vertices: list of points (0-based), edges: set of pairs i < j, plane: three points.
    The corners as (vertex, None) or (edge, t) with their points, in no order; None for no
    plane."""
    normal = cross(sub(plane[1], plane[0]), sub(plane[2], plane[0]))
    if all(c.is_zero() for c in normal):
        return None
    value = [dot(normal, sub(v, plane[0])) for v in vertices]
    side = [x.sign() for x in value]
    touched = {i for e in edges for i in e}
    corners = []
    for i in sorted(touched):
        if side[i] == 0:
            corners.append((("vertex", i), vertices[i]))
    for i, j in sorted(edges):
        if side[i] * side[j] < 0:
            t = value[i] / (value[i] - value[j])
            corners.append((("edge", i, j, t), tuple(a + t * (b - a)
                                                      for a, b in zip(vertices[i], vertices[j]))))
    distinct = []
    for c in corners:
        if all(not all(x == y for x, y in zip(c[1], d[1])) for d in distinct):
            distinct.append(c)
    return normal, outline(distinct, normal)


def outline(corners, normal):
    """Gift wrapping in the plane: the corners of the convex outline, none inside a side,
    in order; all in line give the two ends. A point inside the outline makes it None."""
    if len(corners) <= 1:
        return corners
    axis = max(range(3), key=lambda k: abs(float(normal[k])))
    keep = [k for k in range(3) if k != axis]
    pts = [(c[1][keep[0]], c[1][keep[1]]) for c in corners]

    def turn(o, p, q):
        return ((p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])).sign()

    def far(o, p, q):
        # q farther from o than p along one line
        return (dot2(sub2(q, o)) - dot2(sub2(p, o))).sign() > 0

    def sub2(a, b):
        return (a[0] - b[0], a[1] - b[1])

    def dot2(a):
        return a[0] * a[0] + a[1] * a[1]

    n = len(pts)
    start = min(range(n), key=lambda k: (float(pts[k][0]), float(pts[k][1])))
    # Exact least point: the float key may tie for values that differ in the last places.
    for k in range(n):
        dx = (pts[k][0] - pts[start][0]).sign()
        if dx < 0 or (dx == 0 and (pts[k][1] - pts[start][1]).sign() < 0):
            start = k
    hull = [start]
    while True:
        o = hull[-1]
        best = None
        for k in range(n):
            if k == o:
                continue
            if best is None:
                best = k
                continue
            t = turn(pts[o], pts[best], pts[k])
            if t < 0 or (t == 0 and far(pts[o], pts[best], pts[k])):
                best = k
        if best == start or best in hull:
            break
        hull.append(best)
    # Every other point lies on a side (in line and between its ends) or the outline is not
    # the set's.
    def on_side(q):
        m = len(hull)
        for s in range(m):
            a, b = pts[hull[s]], pts[hull[(s + 1) % m]]
            if turn(a, b, q) == 0 and (dot2(sub2(q, a)) - dot2(sub2(b, a))).sign() <= 0 and (
                    dot2(sub2(q, b)) - dot2(sub2(b, a))).sign() <= 0:
                return True
        return False

    if len(hull) >= 2 and not all(on_side(pts[k]) for k in range(n) if k not in hull):
        return None
    return [corners[k] for k in hull]


def measures(points):
    n = len(points)
    if n < 3:
        return None, None
    total = (Q23(), Q23(), Q23())
    for k in range(1, n - 1):
        c = cross(sub(points[k], points[0]), sub(points[k + 1], points[0]))
        total = tuple(x + y for x, y in zip(total, c))
    area = sqrt_decimal(dot(total, total)) / 2
    perimeter = sum(sqrt_decimal(dot(sub(points[(k + 1) % n], points[k]),
                                     sub(points[(k + 1) % n], points[k]))) for k in range(n))
    return float(area), float(perimeter)


def kind(points):
    """The textbook's finer name: by the squared sides, the parallel sides, the right angles."""
    n = len(points)
    side = [sub(points[(k + 1) % n], points[k]) for k in range(n)]
    length = [dot(v, v) for v in side]

    def parallel(a, b):
        return all(c.is_zero() for c in cross(a, b))

    if n == 3:
        a, b, c = sorted(length, key=float)
        if a == c:
            return "equilateral_triangle"
        iso = a == b or b == c
        if a + b == c:
            return "right_isosceles_triangle" if iso else "right_triangle"
        return "isosceles_triangle" if iso else None
    if n == 4:
        p1, p2 = parallel(side[0], side[2]), parallel(side[1], side[3])
        if p1 and p2:
            right = dot(side[0], side[1]).is_zero()
            if length[0] == length[1]:
                return "square" if right else "rhombus"
            return "rectangle" if right else "parallelogram"
        if p1 or p2:
            legs = (length[1], length[3]) if p1 else (length[0], length[2])
            return "isosceles_trapezoid" if legs[0] == legs[1] else "trapezoid"
        return None
    if n == 6:
        diagonal = [dot(sub(points[(k + 2) % 6], points[k]), sub(points[(k + 2) % 6], points[k]))
                    for k in range(6)]
        if all(x == length[0] for x in length) and all(x == diagonal[0] for x in diagonal):
            return "regular_hexagon"
    return None


SHAPES = {1: "point", 2: "segment", 3: "triangle", 4: "quadrilateral", 5: "pentagon",
          6: "hexagon"}


def expected(vertices, edges, plane):
    """count, reason, shape_key, area, perimeter, corner keys."""
    cut = section(vertices, edges, plane)
    if cut is None:
        return {"count": 0, "reason": "collinear", "shape_key": None, "area": None,
                "perimeter": None, "corners": set(), "kind": None}
    normal, corners = cut
    assert corners is not None, "generated solids are convex"
    n = len(corners)
    reason = None
    if n == 0:
        reason = "misses"
    elif n == 1 and corners[0][0][0] == "vertex":
        reason = "touches_vertex"
    elif n == 2 and all(c[0][0] == "vertex" for c in corners) and tuple(
            sorted(c[0][1] for c in corners)) in edges:
        reason = "touches_edge"
    elif n < 3:
        reason = "few_corners"
    area, perimeter = measures([c[1] for c in corners]) if reason is None else (None, None)
    shape = None if reason else SHAPES.get(n, "%d-gon" % n)
    return {"count": n, "reason": reason, "shape_key": shape, "area": area,
            "perimeter": perimeter, "corners": {key(c[0]) for c in corners},
            "kind": kind([c[1] for c in corners]) if reason is None else None}


def key(corner):
    if corner[0] == "vertex":
        return ("v", corner[1])
    _, i, j, t = corner
    return ("e", i, j, round(float(t), 9))


def program_keys(data):
    keys = set()
    for c in data["exact"]["corners"] if data.get("exact") else []:
        if c["vertex"] is not None:
            keys.add(("v", c["vertex"] - 1))
            continue
        i, j = c["edge"]
        first, second = (float(Q23text(x)) for x in c["ratio"])
        t = first / (first + second)
        if i > j:
            i, j, t = j, i, 1 - t
        keys.add(("e", i - 1, j - 1, round(t, 9)))
    return keys


def Q23text(text):
    """The program's simplest form back to a value, through decimals (for ratios only)."""
    text = text.replace("(", "").replace(")", "").replace(" ", "")
    with decimal.localcontext() as ctx:
        ctx.prec = 40
        total, term, sign = decimal.Decimal(0), "", 1
        for ch in text + "+":
            if ch in "+-" and term:
                total += sign * term_value(term)
                term, sign = "", 1 if ch == "+" else -1
            elif ch == "-" and not term:
                sign = -1
            else:
                term += ch
        return total


def term_value(term):
    denominator = 1
    if "/" in term:
        term, d = term.split("/")
        denominator = int(d)
    if "√" in term:
        c, r = term.split("√")
        return decimal.Decimal(int(c) if c else 1) * decimal.Decimal(int(r)).sqrt() / denominator
    return decimal.Decimal(int(term)) / denominator


def differences(want, data):
    out = []
    got = {"count": data["count"], "reason": data["reason"], "shape_key": data["shape_key"],
           "kind": data.get("kind")}
    for k in got:
        if got[k] != want[k]:
            out.append("%s %r != %r" % (k, got[k], want[k]))
    for k in ("area", "perimeter"):
        a, b = data[k], want[k]
        if (a is None) != (b is None) or (a is not None and abs(a - b) > 1e-12 * max(1, abs(b))):
            out.append("%s %r != %r" % (k, a, b))
    if "exact" in data and data["exact"] is not None:
        got_keys = program_keys(data)
        if got_keys != want["corners"]:
            out.append("corners %r != %r" % (sorted(got_keys), sorted(want["corners"])))
    return out


# Solids, from the README's table: names, vertices and edges (0-based pairs).

def polygon(n, a):
    """A regular n-gon of side a walked from the origin along x, turning left."""
    cos = {0: 1, 45: R2 * F(1, 2), 60: F(1, 2), 90: 0, 120: F(-1, 2), 135: R2 * F(-1, 2),
           180: -1, 225: R2 * F(-1, 2), 240: F(-1, 2), 270: 0, 300: F(1, 2), 315: R2 * F(1, 2)}
    sin = {0: 0, 45: R2 * F(1, 2), 60: R3 * F(1, 2), 90: 1, 120: R3 * F(1, 2),
           135: R2 * F(1, 2), 180: 0, 225: R2 * F(-1, 2), 240: R3 * F(-1, 2), 270: -1,
           300: R3 * F(-1, 2), 315: R2 * F(-1, 2)}
    points, x, z = [], Q23(), Q23()
    for k in range(n):
        points.append((x, z))
        angle = 360 * k // n
        x, z = x + a * cos[angle], z + a * sin[angle]
    return points


def letters(n):
    return [chr(ord("A") + k) for k in range(n)]


def solid(kind, sizes):
    if kind in ("cube", "box"):
        a, b, c = (sizes * 3)[:3] if kind == "cube" else sizes
        base = [(0, 0), (a, 0), (a, b), (0, b)]
        vertices = [(Q23(x), Q23(0), Q23(z)) for x, z in base] + \
                   [(Q23(x), Q23(c), Q23(z)) for x, z in base]
        names = letters(4) + [n + "1" for n in letters(4)]
        return names, vertices, prism_edges(4)
    if kind == "prism":
        n, a, h = sizes
        base = polygon(int(n), a)
        vertices = [(x, Q23(0), z) for x, z in base] + [(x, Q23(h), z) for x, z in base]
        names = letters(int(n)) + [m + "1" for m in letters(int(n))]
        return names, vertices, prism_edges(int(n))
    if kind == "pyramid":
        n, a, h = sizes
        n = int(n)
        base = polygon(n, a)
        cx = sum((p[0] for p in base), Q23()) * F(1, n)
        cz = sum((p[1] for p in base), Q23()) * F(1, n)
        vertices = [(x, Q23(0), z) for x, z in base] + [(cx, Q23(h), cz)]
        edges = {(k, (k + 1) % n) if k < (k + 1) % n else ((k + 1) % n, k) for k in range(n)}
        edges |= {(k, n) for k in range(n)}
        return letters(n) + ["S"], vertices, edges
    if kind == "tetrahedron":
        (a,) = sizes
        base = polygon(3, a)
        cx = sum((p[0] for p in base), Q23()) * F(1, 3)
        cz = sum((p[1] for p in base), Q23()) * F(1, 3)
        vertices = [(x, Q23(0), z) for x, z in base] + [(cx, Q23(0, 0, 0, F(1, 3)) * a, cz)]
        return letters(4), vertices, {(i, j) for i in range(4) for j in range(i + 1, 4)}
    if kind == "octahedron":
        (a,) = sizes
        base = polygon(4, a)
        half = R2 * F(1, 2) * a
        vertices = [(x, half, z) for x, z in base]
        vertices += [(Q23(F(a) / 2), half + half, Q23(F(a) / 2)), (Q23(F(a) / 2), Q23(0),
                                                                    Q23(F(a) / 2))]
        edges = {(0, 1), (1, 2), (2, 3), (0, 3)} | {(k, 4) for k in range(4)} | \
                {(k, 5) for k in range(4)}
        return letters(6), vertices, edges
    raise ValueError(kind)


def prism_edges(n):
    edges = set()
    for k in range(n):
        m = (k + 1) % n
        edges |= {(min(k, m), max(k, m)), (min(k, m) + n, max(k, m) + n), (k, k + n)}
    return edges


SIZES = [F(1), F(2), F(3), F(4), F(6), F(1, 2), F(3, 2), F(5, 3), F(7, 10)]


def random_problem(rnd):
    kind = rnd.choice(["cube", "box", "prism", "pyramid", "tetrahedron", "octahedron"])
    if kind in ("prism", "pyramid"):
        sizes = [F(rnd.choice([3, 4, 6, 8])), rnd.choice(SIZES), rnd.choice(SIZES)]
        text = "%s:%d,%s,%s" % (kind, sizes[0], sizes[1], sizes[2])
    elif kind == "box":
        sizes = [rnd.choice(SIZES) for _ in range(3)]
        text = "box:" + ",".join(map(str, sizes))
    else:
        sizes = [rnd.choice(SIZES)]
        text = "%s:%s" % (kind, sizes[0])
    names, vertices, edges = solid(kind, sizes)
    known = dict(zip(names, vertices))
    args = ["--solid", text]
    plane = []
    edge_list = sorted(edges)
    fresh = iter("MNKLPRTUVWXY")
    for _ in range(3):
        roll = rnd.random()
        if roll < 0.5:
            plane.append(rnd.choice(names))
            continue
        if roll < 0.85:
            i, j = rnd.choice(edge_list)
        else:
            i, j = rnd.sample(range(len(names)), 2)
        m, n = rnd.choice([(1, 1), (1, 2), (2, 1), (1, 3), (3, 1), (2, 3), (0, 1), (1, 0)])
        name = next(fresh)
        args += ["--point", "%s=%s%s:%d:%d" % (name, names[i], names[j], m, n)]
        t = F(m, m + n)
        known[name] = tuple(a + t * (b - a) for a, b in zip(vertices[i], vertices[j]))
        plane.append(name)
    points = [known[p] for p in plane]
    if any(all(x == y for x, y in zip(a, b)) for a, b in itertools.combinations(points, 2)):
        return None
    args += ["--plane", "".join(plane)]
    return args, (vertices, edges, [known[p] for p in plane])


def affine(rnd):
    """A random map with tenths, well away from flat."""
    while True:
        m = [[F(rnd.randint(-20, 20), 10) for _ in range(3)] for _ in range(3)]
        det = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
        if abs(det) > F(1, 2):
            shift = [F(rnd.randint(-100, 100), 10) for _ in range(3)]
            return lambda p: tuple(sum((m[r][c] * p[c] for c in range(3)), F(0)) + shift[r]
                                   for r in range(3))


def base_model(rnd):
    """A convex solid with rational vertices and its edges."""
    kind = rnd.choice(["box", "prism", "pyramid", "tetrahedron", "octahedron", "frustum"])
    if kind == "box":
        v = [(x, y, z) for y in (0, 1) for x, z in ((0, 0), (1, 0), (1, 1), (0, 1))]
        return [tuple(map(F, p)) for p in v], prism_edges(4)
    if kind in ("prism", "pyramid", "frustum"):
        n = rnd.randint(3, 9)
        # A convex polygon with rational corners: points of the parabola z = x² / 10.
        xs = sorted(rnd.sample(range(-10, 11), n - 1))
        poly = [(F(x), F(x * x, 10)) for x in xs] + [(F(0), F(20))]
        poly = sorted(poly[:-1]) + [poly[-1]]
        if kind == "prism":
            v = [(x, F(0), z) for x, z in poly] + [(x, F(3), z) for x, z in poly]
            return v, prism_edges(n)
        if kind == "frustum":
            v = [(x, F(0), z) for x, z in poly] + [(x / 2, F(3), z / 2) for x, z in poly]
            return v, prism_edges(n)
        v = [(x, F(0), z) for x, z in poly] + [(F(0), F(5), F(5))]
        edges = {(min(k, (k + 1) % n), max(k, (k + 1) % n)) for k in range(n)}
        return v, edges | {(k, n) for k in range(n)}
    if kind == "tetrahedron":
        return [(F(0), F(0), F(0)), (F(1), F(0), F(0)), (F(0), F(1), F(0)), (F(0), F(0), F(1))], \
            {(i, j) for i in range(4) for j in range(i + 1, 4)}
    v = [(F(1), F(0), F(0)), (F(0), F(0), F(1)), (F(-1), F(0), F(0)), (F(0), F(0), F(-1)),
         (F(0), F(1), F(0)), (F(0), F(-1), F(0))]
    return v, {(0, 1), (1, 2), (2, 3), (0, 3)} | {(k, 4) for k in range(4)} | \
        {(k, 5) for k in range(4)}


def decimal_text(x):
    d = decimal.Decimal(x.numerator) / decimal.Decimal(x.denominator)
    text = format(d.normalize(), "f")
    assert decimal.Decimal(text) * x.denominator == x.numerator, x
    return text


def faces_of(vertices, edges):
    """Triples of vertices with an edge between each two: faces of a triangle, or three corners
    of a larger face."""
    return [t for t in itertools.combinations(range(len(vertices)), 3)
            if all(tuple(sorted(p)) in edges for p in itertools.combinations(t, 2))]


def random_model(rnd):
    v, edges = base_model(rnd)
    m = affine(rnd)
    vertices = [m(p) for p in v]
    plane = []
    roll = rnd.random()
    edge_list = sorted(edges)
    n = len(vertices)

    def edge_point(i, j, t):
        return tuple(a + t * (b - a) for a, b in zip(vertices[i], vertices[j]))

    ratios = [F(1, 2), F(1, 4), F(3, 4), F(1, 5), F(2, 5), F(1, 10), F(7, 10)]
    if roll < 0.2:
        # three vertices: a face, an edge and a vertex, or any three
        plane = [vertices[k] for k in rnd.sample(range(n), 3)]
    elif roll < 0.35:
        i, j = rnd.choice(edge_list)
        k = rnd.choice([x for x in range(n) if x not in (i, j)])
        plane = [vertices[i], vertices[j], edge_point(k, rnd.choice(range(n)), rnd.choice(ratios))]
    elif roll < 0.6:
        plane = [vertices[rnd.randrange(n)]] + [edge_point(*rnd.choice(edge_list),
                                                           rnd.choice(ratios)) for _ in range(2)]
    elif roll < 0.7:
        # a face's own plane, through points of its sides
        i, j = rnd.choice(edge_list)
        plane = [vertices[i], vertices[j], vertices[rnd.randrange(n)]]
    else:
        plane = [edge_point(*rnd.choice(edge_list), rnd.choice(ratios)) for _ in range(3)]
    lines = ["%d model" % n]
    lines += [" ".join(decimal_text(c) for c in p) for p in vertices]
    lines.append("   ".join(" ".join(decimal_text(c) for c in p) for p in plane))
    for i in range(n):
        lines.append(" ".join("1" if (min(i, j), max(i, j)) in edges else "0" for j in range(n)))
    exact_vertices = [tuple(Q23(c) for c in p) for p in vertices]
    exact_plane = [tuple(Q23(c) for c in p) for p in plane]
    return "\n".join(lines) + "\n", (exact_vertices, edges, exact_plane)


def run(binary, args):
    done = subprocess.run([binary, "--json", "--exact", *args], capture_output=True, timeout=60,
                          env=ENV)
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def check_problems(binary, count, rnd, report):
    bad = 0
    made = 0
    while made < count:
        problem = random_problem(rnd)
        if problem is None:
            continue
        made += 1
        args, model = problem
        want = expected(*model)
        got = run(binary, args)
        diff = differences(want, got[0]) if got else ["no output"]
        if diff:
            bad += 1
            report(" ".join(args) + ": " + "; ".join(diff))
    return bad


def check_models(binary, count, rnd, report, folder):
    bad = 0
    batch = []
    for n in range(count):
        text, model = random_model(rnd)
        path = os.path.join(folder, "m%05d.txt" % n)
        with open(path, "w") as f:
            f.write(text)
        batch.append((path, model))
    for start in range(0, len(batch), 200):
        part = batch[start:start + 200]
        got = run(binary, [p for p, _ in part])
        for (path, model), data in zip(part, got):
            diff = differences(expected(*model), data)
            if diff:
                bad += 1
                report(path + ": " + "; ".join(diff))
    return bad


def main():
    binary = sys.argv[1]
    problems = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    models = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 27
    rnd = random.Random(seed)
    shown = []

    def report(line):
        if len(shown) < 20:
            print(line)
        shown.append(line)

    with tempfile.TemporaryDirectory() as folder:
        bad_problems = check_problems(binary, problems, rnd, report)
        bad_models = check_models(binary, models, rnd, report, folder)
    print("problems: %d, differences: %d; model files: %d, differences: %d" %
          (problems, bad_problems, models, bad_models))
    return 1 if bad_problems or bad_models else 0


if __name__ == "__main__":
    sys.exit(main())
