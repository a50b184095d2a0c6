"""A problem as a textbook states it: solids by name, named points, the plane by names; the
answers of textbook problems, worked out by hand from each problem's statement; the command
line's errors; the model written as a model file and read back.

Usage: textbook_test.py POLYSECTION EXAMPLES
"""

import json
import math
import os
import re
import subprocess
import tempfile
import unittest
from fractions import Fraction

import program

BINARY, EXAMPLES = program.arguments(2)

R2, R3, R5, R6 = math.sqrt(2), math.sqrt(3), math.sqrt(5), math.sqrt(6)

CUBE_NAMES = "A B C D A1 B1 C1 D1".split()


def run(*args):
    return subprocess.run([BINARY, *args], capture_output=True, env=program.env(), timeout=30)


def facts(*args):
    done = run("--json", *args)
    if done.returncode != 0:
        raise AssertionError("exit %d: %s" % (done.returncode, done.stderr.decode()))
    return json.loads(done.stdout)


def names_of(solid):
    """The vertex names a solid is given, in vertex order, as a textbook names them."""
    kind, sizes = solid.split(":")
    if kind in ("cube", "box"):
        return CUBE_NAMES
    if kind == "tetrahedron":
        return list("ABCD")
    if kind == "octahedron":
        return list("ABCDEF")
    if sizes.startswith("base="):
        sides = sum(1 for piece in sizes[5:].split(";") if "=" not in piece)
    else:
        sides = int(sizes.split(",")[0])
    base = [chr(ord("A") + k) for k in range(sides)]
    return base + ([n + "1" for n in base] if kind == "prism" else ["S"])


def value(terms):
    """The number that terms [(numerator, denominator, radicand), ...] add up to."""
    return sum(n / d * math.sqrt(r) for n, d, r in terms)


class Problem:
    """A problem: the arguments; worked out by hand, the shape, the area and the perimeter as
    terms (numerator, denominator, radicand) with square-free radicands in increasing order,
    and each corner's coordinates with where it lies: (edge, m, n) for the point of the edge
    XY with XM : MY = m : n, (vertex,) for a vertex of the solid."""

    def __init__(self, title, args, shape, area, perimeter, corners, names=None):
        self.title, self.args, self.shape = title, args, shape
        self.area, self.perimeter, self.corners = area, perimeter, corners
        self.names = names or names_of(args[1])


PROBLEMS = [
    # The cube of edge 6: M the midpoint of AA1, N of B1C1, K on CD with CK : KD = 1 : 2. The
    # plane 27x - 24y - 30z + 72 = 0 (normal 21√5 long, its y part 24) also meets CC1 at
    # y = 9/4, A1B1 at x = 8/3 and AD at z = 12/5; the hexagon's shadow on the xz plane has
    # area 119/5, so the area is 119/5 · 21√5/24 = 833√5/40. The sides: √145/4, 3√41/4,
    # √181/3, √145/3, 3√41/5, 2√181/5.
    Problem("the cube's hexagon MNK",
            ["--solid", "cube:6", "--point", "M=AA1:1:1", "--point", "N=B1C1:1:1",
             "--point", "K=CD:1:2", "--plane", "MNK"],
            "шестиугольник", [(833, 40, 5)], [(27, 20, 41), (7, 12, 145), (11, 15, 181)],
            {(4, 0, 6): ("CD", 1, 2), (6, 9 / 4, 6): ("CC1", 3, 5), (6, 6, 3): ("B1C1", 1, 1),
             (8 / 3, 6, 0): ("A1B1", 4, 5), (0, 3, 0): ("AA1", 1, 1),
             (0, 0, 12 / 5): ("AD", 2, 3)}),
    # The cube of edge 2 cut through the midpoints of the three edges from A: an equilateral
    # triangle of side √2.
    Problem("the cube's corner triangle",
            ["--solid", "cube:2", "--point", "M=AB:1:1", "--point", "N=AD:1:1",
             "--point", "K=AA1:1:1", "--plane", "MNK"],
            "треугольник", [(1, 2, 3)], [(3, 1, 2)],
            {(1, 0, 0): ("AB", 1, 1), (0, 0, 1): ("AD", 1, 1), (0, 1, 0): ("AA1", 1, 1)}),
    # The cube of edge 6, the plane through the midpoints of AB and AD and the vertex C1:
    # 2x - 3y + 2z = 6, which meets BB1 and DD1 at y = 2; the pentagon's shadow on the xz
    # plane is the square of 36 less the corner triangle of 9/2, so the area is
    # 63/2 · √17/3. The sides: √13, 2√13, 2√13, √13, 3√2.
    Problem("the cube's pentagon through C1",
            ["--solid", "cube:6", "--point", "M=AB:1:1", "--point", "N=AD:1:1",
             "--plane", "MNC1"],
            "пятиугольник", [(21, 2, 17)], [(3, 1, 2), (6, 1, 13)],
            {(3, 0, 0): ("AB", 1, 1), (6, 2, 0): ("BB1", 1, 2), (6, 6, 6): ("C1",),
             (0, 2, 6): ("DD1", 1, 2), (0, 0, 3): ("AD", 1, 1)}),
    # The diagonal rectangle AB1C1D of the cube of edge 6: sides 6√2 and 6.
    Problem("the cube's diagonal rectangle AB1C1",
            ["--solid", "cube:6", "--plane", "AB1C1"],
            "четырёхугольник", [(36, 1, 2)], [(12, 1, 1), (12, 1, 2)],
            {(0, 0, 0): ("A",), (6, 6, 0): ("B1",), (6, 6, 6): ("C1",), (0, 0, 6): ("D",)}),
    # ACB1 in the cube of edge 6: an equilateral triangle of side 6√2.
    Problem("the cube's triangle ACB1",
            ["--solid", "cube:6", "--plane", "ACB1"],
            "треугольник", [(18, 1, 3)], [(18, 1, 2)],
            {(0, 0, 0): ("A",), (6, 0, 6): ("C",), (6, 6, 0): ("B1",)}),
    # The box 3 × 4 × 5: K on AA1 with AK : KA1 = 1 : 4, M on BB1 with BM : MB1 = 4 : 1, L on
    # DD1 like K. The plane y = x + 1 runs along AD and cuts a rectangle of sides 3√2 and 4.
    Problem("the box's rectangle KML",
            ["--solid", "box:3,4,5", "--point", "K=AA1:1:4", "--point", "M=BB1:4:1",
             "--point", "L=DD1:1:4", "--plane", "KML"],
            "четырёхугольник", [(12, 1, 2)], [(8, 1, 1), (6, 1, 2)],
            {(0, 1, 0): ("AA1", 1, 4), (3, 4, 0): ("BB1", 4, 1), (3, 4, 4): ("CC1", 4, 1),
             (0, 1, 4): ("DD1", 1, 4)}),
    # The same plane given by its points' coordinates.
    Problem("the box's rectangle by coordinates",
            ["--solid", "box:3,4,5", "--plane", "0,1,0 3,4,0 0,1,4"],
            "четырёхугольник", [(12, 1, 2)], [(8, 1, 1), (6, 1, 2)],
            {(0, 1, 0): ("AA1", 1, 4), (3, 4, 0): ("BB1", 4, 1), (3, 4, 4): ("CC1", 4, 1),
             (0, 1, 4): ("DD1", 1, 4)}),
    # The regular tetrahedron of edge 4 through the midpoints of AB, AC and CD: the plane is
    # parallel to BC and AD, which are perpendicular and of length 4, so the section is a
    # square of side 2 through the midpoint of BD too.
    Problem("the tetrahedron's square",
            ["--solid", "tetrahedron:4", "--point", "M=AB:1:1", "--point", "N=AC:1:1",
             "--point", "K=CD:1:1", "--plane", "MNK"],
            "четырёхугольник", [(4, 1, 1)], [(8, 1, 1)],
            {(2, 0, 0): ("AB", 1, 1), (1, 0, R3): ("AC", 1, 1),
             (2, 2 * R6 / 3, 4 * R3 / 3): ("CD", 1, 1), (3, 2 * R6 / 3, R3 / 3): ("BD", 1, 1)}),
    # The regular tetrahedron of edge 6 through the midpoints of DA, DB, DC: an equilateral
    # triangle of side 3. D lies above the base's centre (3, 0, √3) at the height 6·√6/3.
    Problem("the tetrahedron's midline triangle",
            ["--solid", "tetrahedron:6", "--point", "K=DA:1:1", "--point", "L=DB:1:1",
             "--point", "M=DC:1:1", "--plane", "KLM"],
            "треугольник", [(9, 4, 3)], [(9, 1, 1)],
            {(1.5, R6, R3 / 2): ("AD", 1, 1), (4.5, R6, R3 / 2): ("BD", 1, 1),
             (3, R6, 2 * R3): ("CD", 1, 1)}),
    # The regular triangular pyramid, base edge 6, height 4, cut through AB and the midpoint M
    # of SC: M = (3, 2, 2√3) lies 4 from AB, and AM = BM = 5.
    Problem("the triangular pyramid's triangle ABM",
            ["--solid", "pyramid:3,6,4", "--point", "M=SC:1:1", "--plane", "ABM"],
            "треугольник", [(12, 1, 1)], [(16, 1, 1)],
            {(0, 0, 0): ("A",), (6, 0, 0): ("B",), (3, 2, 2 * R3): ("CS", 1, 1)}),
    # The regular quadrilateral pyramid, base edge 4, height 4 (S = (2, 4, 2)), through the
    # midpoints of AB, AD and SC: x - 2y + z = 2, which meets SB and SD a quarter of the way
    # from the base; the pentagon's shadow on the xz plane has area 8, so the area is 8·√6/2.
    # The sides: √14/2, √30/2, √30/2, √14/2, 2√2.
    Problem("the quadrilateral pyramid's pentagon",
            ["--solid", "pyramid:4,4,4", "--point", "M=AB:1:1", "--point", "N=AD:1:1",
             "--point", "K=SC:1:1", "--plane", "MNK"],
            "пятиугольник", [(4, 1, 6)], [(2, 1, 2), (1, 1, 14), (1, 1, 30)],
            {(2, 0, 0): ("AB", 1, 1), (3.5, 1, 0.5): ("BS", 1, 3), (3, 2, 3): ("CS", 1, 1),
             (0.5, 1, 3.5): ("DS", 1, 3), (0, 0, 2): ("AD", 1, 1)}),
    # The regular hexagonal prism, base edge 2, height 3, cut a third of the way up its
    # lateral edges: the regular hexagon of side 2.
    Problem("the hexagonal prism's hexagon",
            ["--solid", "prism:6,2,3", "--point", "M=AA1:1:2", "--point", "N=BB1:1:2",
             "--point", "K=CC1:1:2", "--plane", "MNK"],
            "шестиугольник", [(6, 1, 3)], [(12, 1, 1)],
            {(1, 1, 0): ("AA1", 1, 2), (3, 1, 0): ("BB1", 1, 2), (4, 1, R3): ("CC1", 1, 2),
             (3, 1, 2 * R3): ("DD1", 1, 2), (1, 1, 2 * R3): ("EE1", 1, 2),
             (0, 1, R3): ("FF1", 1, 2)}),
    # The hexagonal prism through A, C and C1: the rectangle of the short diagonal AC = 2√3
    # and the height 3.
    Problem("the hexagonal prism's rectangle ACC1",
            ["--solid", "prism:6,2,3", "--plane", "ACC1"],
            "четырёхугольник", [(6, 1, 3)], [(6, 1, 1), (4, 1, 3)],
            {(1, 0, 0): ("A",), (4, 0, R3): ("C",), (4, 3, R3): ("C1",), (1, 3, 0): ("A1",)}),
]

# Problems of the forms a textbook states beyond three points: names typed as printed,
# points on an edge's extension, centres, where two lines meet, and planes parallel or
# perpendicular to a line or a plane. Each worked by hand; the frame as above (y up).
NEW_PROBLEMS = [
    # Typed as printed, with Cyrillic capitals: through the midpoint M of AA1 parallel to A1BD.
    # A1BD is x + y + z = 2 in the cube of edge 2, so the plane is x + y + z = 1 through the
    # midpoints of the three edges from A: the equilateral triangle of side √2.
    Problem("the cube's plane through M parallel to A1BD",
            ["--solid", "cube:2", "--point", "М=АА₁:1:1", "--plane", "М∥А₁ВD"],
            "треугольник", [(1, 2, 3)], [(3, 1, 2)],
            {(1, 0, 0): ("AB", 1, 1), (0, 0, 1): ("AD", 1, 1), (0, 1, 0): ("AA1", 1, 1)}),
    # K on BC's extension beyond C with CK = BC: K = (6, 0, 12) in the cube of edge 6. The
    # plane AKD1 is 2x + y - z = 0; it meets CD at its midpoint P, so the section is the
    # triangle APD1 with AP = PD1 = 3√5, AD1 = 6√2 and the height to AD1 √(45 - 18) = 3√3.
    Problem("the cube's plane through A, D1 and K beyond C",
            ["--solid", "cube:6", "--point", "K=BC:2:-1", "--plane", "AKD1"],
            "треугольник", [(9, 1, 6)], [(6, 1, 2), (6, 1, 5)],
            {(0, 0, 0): ("A",), (3, 0, 6): ("CD", 1, 1), (0, 6, 6): ("D1",)}),
    # K on AB's extension beyond B with BK = AB/2: AK : KB = 3 : -1, K = (6, 0, 0) in the cube of
    # edge 4. The plane KDD1 is 2x + 3z = 12, across BC a third of the way from B: the
    # rectangle of the height 4 and DP = √(16 + 64/9) = 4√13/3.
    Problem("the cube's plane through D, D1 and K beyond B",
            ["--solid", "cube:4", "--point", "K=AB:3:-1", "--plane", "KDD1"],
            "четырёхугольник", [(16, 3, 13)], [(8, 1, 1), (8, 3, 13)],
            {(0, 0, 4): ("D",), (0, 4, 4): ("D1",), (4, 0, 4 / 3): ("BC", 1, 2),
             (4, 4, 4 / 3): ("B1C1", 1, 2)}),
    # O1 where the top face's diagonals meet, (2, 4, 2) in the cube of edge 4; the plane ABO1 is
    # y = 2z, through the midpoints of A1D1 and B1C1: the rectangle 4 by √(16 + 4) = 2√5.
    Problem("the cube's plane through AB and the top face's centre",
            ["--solid", "cube:4", "--point", "O=A1C1*B1D1", "--plane", "ABO"],
            "четырёхугольник", [(8, 1, 5)], [(8, 1, 1), (4, 1, 5)],
            {(0, 0, 0): ("A",), (4, 0, 0): ("B",), (4, 4, 2): ("B1C1", 1, 1),
             (0, 4, 2): ("A1D1", 1, 1)}),
    # The regular pyramid of base edge 4 and height 4 (S = (2, 4, 2)) through the base's centre
    # O parallel to the face SCD, y + 2z = 8: y + 2z = 4 through the midpoints of AD, BC, SA and
    # SB, a trapezoid of bases 4 and 2, legs √6 and height √5.
    Problem("the pyramid's plane through the base's centre parallel to SCD",
            ["--solid", "pyramid:4,4,4", "--point", "O=mid:ABCD", "--plane", "O||SCD"],
            "четырёхугольник", [(3, 1, 5)], [(6, 1, 1), (2, 1, 6)],
            {(0, 0, 2): ("AD", 1, 1), (4, 0, 2): ("BC", 1, 1), (3, 2, 1): ("BS", 1, 1),
             (1, 2, 1): ("AS", 1, 1)}),
    # The cube of edge 2 through MN (the midpoints of AB and BC) parallel to the diagonal BD1:
    # the normal (1, 0, 1) × (-1, 1, 1) gives x + 2y - z = 1, across CC1, DD1 and AA1 a
    # quarter of the way from the lower end or the upper; the pentagon's shadow on the xz plane
    # has area 7/2 and the plane's normal √6 long with y part 2, so the area is 7√6/4. The
    # sides √2, √5/2, √5, √5, √5/2.
    Problem("the cube's plane through MN parallel to BD1",
            ["--solid", "cube:2", "--point", "M=AB:1:1", "--point", "N=BC:1:1",
             "--plane", "MN||BD1"],
            "пятиугольник", [(7, 4, 6)], [(1, 1, 2), (3, 1, 5)],
            {(1, 0, 0): ("AB", 1, 1), (2, 0, 1): ("BC", 1, 1), (2, 0.5, 2): ("CC1", 1, 3),
             (0, 1.5, 2): ("DD1", 3, 1), (0, 0.5, 0): ("AA1", 1, 3)}),
    # Through B perpendicular to the cube's diagonal AC1, x + y + z = 2 for the edge 2: the
    # triangle BDA1 of side 2√2.
    Problem("the cube's plane through B perpendicular to AC1",
            ["--solid", "cube:2", "--plane", "B perp AC1"],
            "треугольник", [(2, 1, 3)], [(6, 1, 2)],
            {(2, 0, 0): ("B",), (0, 0, 2): ("D",), (0, 2, 0): ("A1",)}),
    # Through the diagonal's midpoint perpendicular to it, x + y + z = 3: the regular hexagon
    # through the midpoints of six edges, of side √2.
    Problem("the cube's plane through the centre perpendicular to AC1",
            ["--solid", "cube:2", "--point", "O=mid:AC1", "--plane", "O⊥AC1"],
            "шестиугольник", [(3, 1, 3)], [(6, 1, 2)],
            {(2, 0, 1): ("BC", 1, 1), (2, 1, 0): ("BB1", 1, 1), (1, 0, 2): ("CD", 1, 1),
             (0, 1, 2): ("DD1", 1, 1), (1, 2, 0): ("A1B1", 1, 1), (0, 2, 1): ("A1D1", 1, 1)}),
    # BD is across AC1 ((-1, 0, 1)·(1, 1, 1) = 0), so there is one plane through BD
    # perpendicular to AC1: the triangle BDA1 of side 4√2 in the cube of edge 4.
    Problem("the cube's plane through BD perpendicular to AC1",
            ["--solid", "cube:4", "--plane", "BD ⊥ AC1"],
            "треугольник", [(8, 1, 3)], [(12, 1, 2)],
            {(4, 0, 0): ("B",), (0, 0, 4): ("D",), (0, 4, 0): ("A1",)}),
    # MN joins the midpoints of AA1 and BB1, parallel to the base: the plane through it
    # parallel to ABC is the square at half the height.
    Problem("the cube's plane through MN parallel to the base",
            ["--solid", "cube:4", "--point", "M=AA1:1:1", "--point", "N=BB1:1:1",
             "--plane", "MN||ABC"],
            "четырёхугольник", [(16, 1, 1)], [(16, 1, 1)],
            {(0, 2, 0): ("AA1", 1, 1), (4, 2, 0): ("BB1", 1, 1), (4, 2, 4): ("CC1", 1, 1),
             (0, 2, 4): ("DD1", 1, 1)}),
    # The regular pyramid of base edge 4 and height 4 through A perpendicular to SC, whose
    # direction is (1, -2, 1): x - 2y + z = 0, through the midpoints of SB and SD and a third of
    # the way down SC from S. The quadrilateral's diagonals, 8√3/3 and 2√2, are perpendicular;
    # its sides √14, √30/3, √30/3, √14.
    Problem("the pyramid's plane through A perpendicular to SC",
            ["--solid", "pyramid:4,4,4", "--plane", "A⊥SC"],
            "четырёхугольник", [(8, 3, 6)], [(2, 1, 14), (2, 3, 30)],
            {(0, 0, 0): ("A",), (3, 2, 1): ("BS", 1, 1), (8 / 3, 8 / 3, 8 / 3): ("CS", 2, 1),
             (1, 2, 3): ("DS", 1, 1)}),
    # The same pyramid through AB perpendicular to the face SCD (normal (0, 1, 2)): z = 2y,
    # across SC and SD three fifths of the way down from S; the trapezoid of bases 4 and
    # 12/5, height 8√5/5 and legs 4√21/5.
    Problem("the pyramid's plane through AB perpendicular to SCD",
            ["--solid", "pyramid:4,4,4", "--plane", "AB perp SCD"],
            "четырёхугольник", [(128, 25, 5)], [(32, 5, 1), (8, 5, 21)],
            {(0, 0, 0): ("A",), (4, 0, 0): ("B",), (16 / 5, 8 / 5, 16 / 5): ("CS", 2, 3),
             (4 / 5, 8 / 5, 16 / 5): ("DS", 2, 3)}),
]

# Solids a textbook gives by other data than a regular base and a height: a pyramid by its
# lateral edge, one whose apex stands above a vertex of the base («SA ⊥ (ABC)»), and prisms and
# pyramids on a base given by its corners (x = u, z = v, the height along y).
SOLID_PROBLEMS = [
    # The right prism on the right triangle of legs 4 and 3, height 5, through B, C and A1:
    # BC = 5, A1B = √41, A1C = √34; BA1 × BC = (15, 12, 20), √769 long.
    Problem("the right triangle's prism through B, C and A1",
            ["--solid", "prism:base=0,0;4,0;0,3;h=5", "--plane", "BCA1"],
            "треугольник", [(1, 2, 769)], [(5, 1, 1), (1, 1, 34), (1, 1, 41)],
            {(4, 0, 0): ("B",), (0, 0, 3): ("C",), (0, 5, 0): ("A1",)}),
    # The prism on the trapezoid A(0,0) B(6,0) C(4,3) D(1,3), height 2, through A, B and C1:
    # 3y = 2z holds D1 too; the trapezoid ABC1D1 of bases 6 and 3, height √13, legs √14, √17.
    Problem("the trapezoid's prism through A, B and C1",
            ["--solid", "prism:base=0,0;6,0;4,3;1,3;h=2", "--plane", "ABC1"],
            "четырёхугольник", [(9, 2, 13)], [(9, 1, 1), (1, 1, 14), (1, 1, 17)],
            {(0, 0, 0): ("A",), (6, 0, 0): ("B",), (4, 2, 3): ("C1",), (1, 2, 3): ("D1",)}),
    # SA ⊥ (ABC), ABCD a square of side 2, SA = 2, through B, D and the midpoint M of SC:
    # x + z = 2; BD = 2√2, BM = DM = √3, the height to BD 1.
    Problem("the pyramid with SA across the base through B, D and the midpoint of SC",
            ["--solid", "pyramid:4,2,2,apex=A", "--point", "M=SC:1:1", "--plane", "BDM"],
            "треугольник", [(1, 1, 2)], [(2, 1, 2), (2, 1, 3)],
            {(2, 0, 0): ("B",), (0, 0, 2): ("D",), (1, 1, 1): ("CS", 1, 1)}),
    # The same by its corners, side 4, SA = 3: the triangle SBD with BD = 4√2, SB = SD = 5 and
    # the height √(25 - 8) = √17 to BD.
    Problem("the pyramid on corners with the apex above A through S, B and D",
            ["--solid", "pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=0,0", "--plane", "SBD"],
            "треугольник", [(2, 1, 34)], [(10, 1, 1), (4, 1, 2)],
            {(4, 0, 0): ("B",), (0, 0, 4): ("D",), (0, 3, 0): ("S",)}),
    # The triangular pyramid with the apex 2 above A of the regular base of side 2 (C = (1,0,√3)),
    # through A and the midpoints M, N of SB and SC: AM = AN = √2, MN = 1, the height √7/2.
    Problem("the triangular pyramid with SA across the base through A, M and N",
            ["--solid", "pyramid:3,2,2,apex=A", "--point", "M=SB:1:1", "--point", "N=SC:1:1",
             "--plane", "AMN"],
            "треугольник", [(1, 4, 7)], [(1, 1, 1), (2, 1, 2)],
            {(0, 0, 0): ("A",), (1, 1, 0): ("BS", 1, 1), (0.5, 1, R3 / 2): ("CS", 1, 1)}),
    # «Все рёбра правильной четырёхугольной пирамиды равны 2»: the height is √(4 - 2) = √2; the
    # diagonal section ASC has AC = 2√2 and SA = SC = 2, a right triangle of area 2.
    Problem("the pyramid of equal edges cut through its diagonal",
            ["--solid", "pyramid:4,2,edge=2", "--plane", "ACS"],
            "треугольник", [(2, 1, 1)], [(4, 1, 1), (2, 1, 2)],
            {(0, 0, 0): ("A",), (2, 0, 2): ("C",), (1, R2, 1): ("S",)}),
    # The regular hexagonal pyramid of base edge 1 and lateral edge 2 (height √3): the section
    # through the long diagonal AD = 2 and S is equilateral of side 2.
    Problem("the hexagonal pyramid by its lateral edge through A, D and S",
            ["--solid", "pyramid:6,1,edge=2", "--plane", "ADS"],
            "треугольник", [(1, 1, 3)], [(6, 1, 1)],
            {(0.5, 0, 0): ("A",), (1.5, 0, R3): ("D",), (1, R3, R3 / 2): ("S",)}),
    # The regular triangular pyramid of base edge 3 and lateral edge 2: R = √3, the height 1;
    # through the midpoint of SA parallel to the base, the triangle of side 3/2.
    Problem("the triangular pyramid by its lateral edge cut halfway up",
            ["--solid", "pyramid:3,3,edge=2", "--point", "K=mid:SA", "--plane", "K||ABC"],
            "треугольник", [(9, 16, 3)], [(9, 2, 1)],
            {(0.75, 0.5, R3 / 4): ("AS", 1, 1), (2.25, 0.5, R3 / 4): ("BS", 1, 1),
             (1.5, 0.5, R3): ("CS", 1, 1)}),
    # The pyramid on the right triangle of legs 6, the apex 3 above the centroid (2, 2): halfway
    # up parallel to the base, the triangle of legs 3 and 3.
    Problem("the pyramid on a right triangle cut halfway up",
            ["--solid", "pyramid:base=0,0;6,0;0,6;h=3", "--point", "K=SA:1:1",
             "--plane", "K∥ABC"],
            "треугольник", [(9, 2, 1)], [(6, 1, 1), (3, 1, 2)],
            {(1, 1.5, 1): ("AS", 1, 1), (4, 1.5, 1): ("BS", 1, 1), (1, 1.5, 4): ("CS", 1, 1)}),
]

# The cube of edge 6 as a model file, its vertices in the textbook's order.
CUBE_FILE = ("8 cube\n0 0 0\n6 0 0\n6 0 6\n0 0 6\n0 6 0\n6 6 0\n6 6 6\n0 6 6\n"
             "0 0 0   0 0 0   0 0 0\n"
             "0 1 0 1 1 0 0 0\n1 0 1 0 0 1 0 0\n0 1 0 1 0 0 1 0\n1 0 1 0 0 0 0 1\n"
             "1 0 0 0 0 1 0 1\n0 1 0 0 1 0 1 0\n0 0 1 0 0 1 0 1\n0 0 0 1 1 0 1 0\n")


def one_term(text):
    """The value of "-9", "3√3", "√3/2": a rational times an optional root."""
    sign, whole, root, under = re.fullmatch(r"(-?)(\d*)(?:√(\d+))?(?:/(\d+))?", text).groups()
    value = int(whole or 1) * math.sqrt(int(root or 1)) / int(under or 1)
    return -value if sign else value


def terms(exact):
    return [(int(n), int(d), int(r)) for n, d, r in exact["terms"]]


class Problems(unittest.TestCase):
    def check(self, problem, done):
        self.assertTrue(done["section"], done["reason"])
        self.assertEqual(done["shape"], problem.shape)
        self.assertEqual(done["count"], len(problem.corners))
        exact = done["exact"]
        self.assertEqual(terms(exact["area"]), problem.area)
        self.assertEqual(terms(exact["perimeter"]), problem.perimeter)
        # The decimals agree with the hand-worked values too.
        for got, terms_ in ((done["area"], problem.area),
                            (done["perimeter"], problem.perimeter)):
            self.assertAlmostEqual(got, value(terms_), delta=1e-9 * value(terms_))
        self.assertEqual(done["names"], problem.names)
        number = {name: i + 1 for i, name in enumerate(problem.names)}
        got = [(c["x"], c["y"], c["z"]) for c in done["corners"]]
        for corner, where in problem.corners.items():
            near = [n for n, g in enumerate(got) if math.dist(g, corner) < 1e-9]
            self.assertEqual(len(near), 1, "corner %s among %s" % (corner, got))
            told = exact["corners"][near[0]]
            if len(where) == 1:
                self.assertEqual(told["vertex"], number[where[0]], told)
                continue
            first, second = EdgeNames(problem.names, where[0])
            ends = [number[first], number[second]]
            ratio = [str(where[1]), str(where[2])]
            if told["edge"] == ends[::-1]:
                ends, ratio = ends[::-1], ratio[::-1]
            self.assertEqual((told["edge"], told["vertex"], told["ratio"]),
                             (ends, None, ratio), where)

    def test_textbook_problems(self):
        for problem in PROBLEMS:
            with self.subTest(problem.title):
                self.check(problem, facts(*problem.args))

    def test_textbook_problems_of_the_new_forms(self):
        for problem in NEW_PROBLEMS + SOLID_PROBLEMS:
            with self.subTest(problem.title):
                self.check(problem, facts(*problem.args))

    def test_the_book_frame_has_its_origin_at_a_and_z_up(self):
        # (arguments, the plane as the book writes it, the corners in the book's frame): each
        # worked by hand with the origin at A, x along AB, y across the base, z up.
        cases = [
            # K = (4, 6, 0) on CD, M = (0, 0, 3), N = (6, 3, 6): 9·4 - 60 + 24 = 0 and so on.
            (PROBLEMS[0].args, "9x - 10y - 8z + 24 = 0",
             {(4, 6, 0), (6, 6, 9 / 4), (6, 3, 6), (8 / 3, 0, 6), (0, 0, 3), (0, 12 / 5, 0)}),
            # x/4 + y/3 + z/5 = 1.
            (SOLID_PROBLEMS[0].args, "15x + 20y + 12z - 60 = 0", {(4, 0, 0), (0, 3, 0), (0, 0, 5)}),
            # x/4 + y/4 + z/3 = 1 through B, D and S above A.
            (SOLID_PROBLEMS[3].args, "3x + 3y + 4z - 12 = 0", {(4, 0, 0), (0, 4, 0), (0, 0, 3)}),
        ]
        for args, plane, corners in cases:
            with self.subTest(args=args):
                frame = facts(*args)["book_frame"]
                self.assertEqual((frame["origin"], frame["plane"]["text"]), ("A", plane))
                got = [tuple(float(Fraction(c[k])) for k in "xyz") for c in frame["corners"]]
                self.assertEqual(len(got), len(corners))
                for corner in corners:
                    self.assertTrue(any(math.dist(g, corner) < 1e-12 for g in got), corner)
                text = run("--info", *args).stdout.decode()
                self.assertIn("В системе задачи (начало в A, x вдоль AB, y поперёк основания, "
                              "z вверх):\n  плоскость " + plane + "\n", text)
        # A root in the plane's coefficients: the hexagonal prism's ACC1 holds A = (0, 0, 0)
        # and C = (3, √3, 0), so the plane is a multiple of √3·x - 3y = 0.
        plane = facts(*PROBLEMS[-1].args)["book_frame"]["plane"]
        self.assertEqual((plane["c"], plane["d"]), ("0", "0"))
        self.assertAlmostEqual(one_term(plane["b"]) / one_term(plane["a"]), -3 / R3)
        # A model file's problem has no book's frame: its vertices have no base to go by.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "cube.txt")
            with open(path, "w") as out:
                out.write(CUBE_FILE)
            done = facts("--names", " ".join(CUBE_NAMES), "--plane", "AB1C1", path)
            self.assertNotIn("book_frame", done)

    def test_a_model_file_with_names_gives_the_same_answer(self):
        problem = PROBLEMS[0]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "cube.txt")
            with open(path, "w") as out:
                out.write(CUBE_FILE)
            args = ["--names", " ".join(CUBE_NAMES)] + problem.args[2:] + [path]
            self.check(problem, facts(*args))


# Every built-in solid, with a plane that cuts it: one of each kind, and every base the prism
# and the pyramid take.
SOLIDS = (["cube:6", "box:3,4,5", "tetrahedron:4", "octahedron:2", "cube:2/3"]
          + ["prism:%d,2,5" % n for n in range(3, 10)]
          + ["pyramid:%d,2.5,4" % n for n in range(3, 10)]
          + ["pyramid:4,2,edge=2", "pyramid:6,1,edge=2", "pyramid:8,1,edge=7/4",
             "pyramid:5,2,edge=3", "pyramid:4,2,3,apex=C", "pyramid:7,2,3,apex=B",
             "prism:base=0,0;4,0;0,3;h=5", "pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=0,0",
             "pyramid:base=0,0;6,0;0,6;h=3", "prism:base=0,0;6,0;4,3;1,3;h=2/3"])
TOP = {"cube": "A1", "box": "A1", "prism": "A1", "pyramid": "S", "tetrahedron": "D",
       "octahedron": "E"}


def cut_solid(solid):
    top = TOP[solid.split(":")[0]]
    return ["--solid", solid, "--point", "M=AB:1:3", "--point", "N=BC:1:1",
            "--point", "K=A%s:1:1" % top, "--plane", "MNK"]


class ModelWriter(unittest.TestCase):
    def same_picture(self, folder, args, written):
        # A solid is drawn in the cabinet view; its model file, like any, in the standard one.
        view = ["--view=cabinet"] if "--solid" in args else []
        for name, source in (("a.png", args), ("b.png", view + [written])):
            done = run("-o", os.path.join(folder, name), *source)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
        with open(os.path.join(folder, "a.png"), "rb") as a:
            with open(os.path.join(folder, "b.png"), "rb") as b:
                self.assertTrue(a.read() == b.read(), "the pictures differ")

    def test_every_solid_and_example_read_back_is_the_same_picture(self):
        examples = sorted(os.path.join(EXAMPLES, n) for n in os.listdir(EXAMPLES))
        with tempfile.TemporaryDirectory() as folder:
            written = os.path.join(folder, "model.txt")
            for args in [cut_solid(s) for s in SOLIDS] + [[e] for e in examples]:
                with self.subTest(args=args):
                    done = run("-o", written, *args)
                    self.assertEqual(done.returncode, 0, done.stderr.decode())
                    self.same_picture(folder, args, written)

    def test_a_solid_read_back_keeps_its_names_and_exact_answers(self):
        # The file is drawn in the standard view unless told; the solid in the cabinet one.
        with tempfile.TemporaryDirectory() as folder:
            written = os.path.join(folder, "model.txt")
            for solid in SOLIDS:
                args = cut_solid(solid)
                with self.subTest(solid=solid):
                    done = run("-o", written, *args)
                    self.assertEqual(done.returncode, 0, done.stderr.decode())
                    direct = facts("--view=cabinet", *args)
                    back = facts("--exact", "--view=cabinet", written)
                    # The statement is the problem's own: the file read back is a model.
                    for key in ("model", "book_frame", "statement"):
                        direct.pop(key, None)
                        back.pop(key, None)
                    # A corner at a named point is told along the segment the point was given
                    # on (AK : KS); the file keeps the point, not how it was given.
                    for answer in (direct, back):
                        for corner in (answer["exact"] or {}).get("corners", []):
                            if corner["ratio"] is not None and corner["edge"][0] > corner["edge"][1]:
                                corner["edge"].reverse()
                                corner["ratio"].reverse()
                    self.assertEqual(back, direct)

    def test_after_the_matrix_is_what_a_reader_may_leave(self):
        with tempfile.TemporaryDirectory() as folder:
            written = os.path.join(folder, "model.txt")
            done = run("-o", written, *PROBLEMS[-1].args)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            with open(written, "rb") as f:
                text = f.read()
            lines = text.split(b"\r\n")
            # 12 vertices: the count, the vertices, the plane points and the matrix's 12 rows.
            matrix_end = 1 + 12 + 1 + 12
            self.assertEqual(lines[matrix_end], b"names: A B C D E F A1 B1 C1 D1 E1 F1")
            self.assertEqual(lines[matrix_end + 1], b"plane names: A C C1")
            self.assertEqual(lines[matrix_end + 2], b"exact:")
            # C = (4, 0, √3) as the hexagon of edge 2 has it; the plane's A, C and C1 last.
            self.assertEqual(lines[matrix_end + 3 + 2], b"4; 0; \xe2\x88\x9a3")
            self.assertEqual(lines[matrix_end + 3 + 12 + 2], b"4; 3; \xe2\x88\x9a3")
            # What stands before the trailer is the whole model: read alone, the same picture
            # and the same decimals, the exact answers then those of the decimals.
            bare = os.path.join(folder, "bare.txt")
            with open(bare, "wb") as f:
                f.write(b"\r\n".join(lines[:matrix_end]) + b"\r\n")
            ModelWriter.same_picture(self, folder, [written], bare)
            whole, alone = facts(written), facts(bare)
            whole.pop("model"), alone.pop("model")
            self.assertEqual(whole, alone)
            self.assertNotEqual(facts("--exact", bare)["exact"]["area"]["terms"], [["6", "1", "3"]])
            self.assertEqual(facts("--exact", written)["exact"]["area"]["terms"], [["6", "1", "3"]])
            # --names wins over the names after the matrix.
            names = "P Q R S T U P1 Q1 R1 S1 T1 U1"
            self.assertEqual(facts("--names", names, written)["names"], names.split())
            # Decimals edited by hand: the exact values no longer fit them and are not taken.
            edited = os.path.join(folder, "edited.txt")
            with open(edited, "wb") as f:
                f.write(text.replace(b"\r\n4 0 1.732050807568\r\n", b"\r\n4 0 1.8\r\n", 1))
            done = run("--json", "--exact", edited)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            self.assertIn("не сходятся с десятичными: это не взято", done.stderr.decode())
            self.assertIsNone(json.loads(done.stdout)["names"])

    def test_what_the_reader_takes_of_odd_numbers_is_what_is_written(self):
        # A count whose low byte is 4, exponents, matrix entries whose low bytes are 255 and 1
        # (so drawn), one hexadecimal, and a file that ends before its last row: read as zeros.
        odd = ("260 odd\n16 0 0\n100 0 0\n0 1E2 0\n0 0 .1E3\n"
               "50 0 0   0 50 0   0 0 5E1\n"
               "0 $1 -1 $101\n1 0 1 1\n1 1 0 1\n")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "odd.txt")
            with open(path, "w") as out:
                out.write(odd)
            written = os.path.join(folder, "written.txt")
            done = run("-o", written, path)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            with open(written, "rb") as f:
                lines = f.read().split(b"\r\n")
            self.assertEqual(lines[:2], [b"4 odd", b"16 0 0"])
            self.assertEqual(lines[6:10], [b"0 1 255 1", b"1 0 1 1", b"1 1 0 1", b"0 0 0 0"])
            self.same_picture(folder, [path], written)

    def test_the_model_file_names_the_solid_and_ends_lines_as_the_examples(self):
        with tempfile.TemporaryDirectory() as folder:
            done = run("-o", folder + "/", "--format=model", "--solid", "cube:1/2")
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            with open(os.path.join(folder, "cube.txt"), "rb") as written:
                lines = written.read().split(b"\r\n")
        self.assertEqual(lines[0], b"8 cube")
        self.assertEqual(lines[1:9], [b"0 0 0", b"0.5 0 0", b"0.5 0 0.5", b"0 0 0.5",
                                      b"0 0.5 0", b"0.5 0.5 0", b"0.5 0.5 0.5", b"0 0.5 0.5"])
        self.assertEqual(lines[9], b"0 0 0   0 0 0   0 0 0")
        self.assertEqual(lines[10], b"0 1 0 1 1 0 0 0")
        self.assertEqual(lines[-1], b"")


class CommandLineErrors(unittest.TestCase):
    def test_each_error_names_its_option_and_where(self):
        cube = os.path.join(EXAMPLES, "cube.txt")
        solid = ["--solid", "cube:6"]
        # Each point on the segment from the one before to C1, in a ratio of 64 digits a part:
        # the eighth brings the digits of all the points' numbers to 1024.
        part = "1" + "0" * 62 + "7"
        chain = ["--point", "P1=AC1:%s:%s" % (part, part)]
        for k in range(2, 9):
            chain += ["--point", "P%d=P%dC1:%s:%s" % (k, k - 1, part, part)]
        many = [word for k in range(1, 102) for word in ("--point", "P%d=A" % k)]
        # (arguments, the option named, the character, a word of the reason)
        cases = [
            (["--solid", "sphere:1"], "--solid «sphere:1»", 1, "неизвестное тело"),
            (["--solid", "cube"], "--solid «cube»", 5, "cube:A"),
            (["--solid", "prism:10,1,1"], "--solid «prism:10,1,1»", 7, "от 3 до 9"),
            (["--solid", "prism:6,1"], "--solid «prism:6,1»", 10, "prism:N,A,H"),
            (["--solid", "box:1,2,3,4"], "--solid «box:1,2,3,4»", 10, "box:AB,AD,AA1"),
            (["--solid", "cube:0"], "--solid «cube:0»", 6, "больше нуля"),
            (["--solid", "cube:-2"], "--solid «cube:-2»", 6, "больше нуля"),
            (["--solid", "cube:1/0"], "--solid «cube:1/0»", 8, "знаменатель"),
            (["--solid", "cube:1,5"], "--solid «cube:1,5»", 7, "cube:A"),
            (["--solid", "cube:6x"], "--solid «cube:6x»", 7, "не число"),
            (["--solid", "cube:1E60"], "--solid «cube:1E60»", 6, "-74 ... 38"),
            (["--solid", "octahedron:1E30"], "--solid «octahedron:1E30»", 12, "больше 1E11"),
            (["--solid", "cube:99999999999999999999/3"], "--solid «cube:99999999999999999999/3»",
             6, "больше 1E11"),
            (["--solid", "prism:8,1,100000000001"], "--solid «prism:8,1,100000000001»", 11,
             "больше 1E11"),
            (["--solid", "cube:1E-60"], "--solid «cube:1E-60»", 6, "диапазона"),
            # A pyramid by its lateral edge: R = √2 for the square of side 2.
            (["--solid", "pyramid:4,2,edge=3"], "--solid «pyramid:4,2,edge=3»", 18,
             "высота пирамиды √7 не выражается через √2 и √3"),
            (["--solid", "pyramid:4,2,edge=1"], "--solid «pyramid:4,2,edge=1»", 18,
             "не длиннее радиуса"),
            (["--solid", "pyramid:4,2,edge=√2"], "--solid «pyramid:4,2,edge=√2»", 18,
             "не число"),
            (["--solid", "pyramid:8,2,edge=5"], "--solid «pyramid:8,2,edge=5»", 18,
             "√(21 - 2√2)"),
            (["--solid", "pyramid:4,2,3,apex=S"], "--solid «pyramid:4,2,3,apex=S»", 20,
             "A ... D"),
            (["--solid", "prism:4,2,3,apex=A"], "--solid «prism:4,2,3,apex=A»", 12,
             "prism:N,A,H"),
            (["--solid", "prism:base=0,0;4,0;4,4;0,4"], "--solid «prism:base=0,0;4,0;4,4;0,4»",
             27, "h=H"),
            (["--solid", "prism:base=0,0;0,4;4,4;h=1"], "--solid «prism:base=0,0;0,4;4,4;h=1»",
             12, "AB должно идти вдоль u"),
            (["--solid", "prism:base=0,0;4,0;h=1"], "--solid «prism:base=0,0;4,0;h=1»", 12,
             "меньше 3"),
            (["--solid", "prism:base=0,0;4,0;4;h=1"], "--solid «prism:base=0,0;4,0;4;h=1»", 21,
             "u,v"),
            (["--solid", "prism:base=0,0;4,0;1,1;0,4;h=1"],
             "--solid «prism:base=0,0;4,0;1,1;0,4;h=1»", 12, "не выпуклый"),
            (["--solid", "prism:base=0,0;4,0;8,0;h=1"], "--solid «prism:base=0,0;4,0;8,0;h=1»",
             12, "не выпуклый"),
            (["--solid", "pyramid:base=0,0;2,0;0,2;2,2;h=1"],
             "--solid «pyramid:base=0,0;2,0;0,2;2,2;h=1»", 14, "не выпуклый"),
            (["--solid", "prism:base=0,0;4,0;0,3;h=5;apex=1,1"],
             "--solid «prism:base=0,0;4,0;0,3;h=5;apex=1,1»", 28, "только у пирамиды"),
            (["--solid", "pyramid:base=0,0;4,0;0,3;h=0"],
             "--solid «pyramid:base=0,0;4,0;0,3;h=0»", 28, "больше нуля"),
            (["--solid", "prism:base=0,0;1,0;1,1;0,1;h=1;h=2"],
             "--solid «prism:base=0,0;1,0;1,1;0,1;h=1;h=2»", 32, "уже была"),
            (["--solid", "prism:base=0,0;1E30,0;1,1;h=1"],
             "--solid «prism:base=0,0;1E30,0;1,1;h=1»", 16, "больше 1E11"),
            (["--solid", "prism:base=0,0;1,0;1,1E-60;h=1"],
             "--solid «prism:base=0,0;1,0;1,1E-60;h=1»", 22, "диапазона"),
            (["--names", "A B a1 D", cube], "--names «A B a1 D»", 5, "не имя"),
            (["--names", "A B C B", cube], "--names «A B C B»", 7, "уже было"),
            (["--names", "A B C", cube], "--names «A B C»", None, "вершин в модели"),
            (solid + ["--point", "M=AQ:1:2"], "--point «M=AQ:1:2»", 4, "«Q»"),
            (solid + ["--point", "M=AB:0:0"], "--point «M=AB:0:0»", 6, "0:0"),
            (solid + ["--point", "M=AB:1:-1"], "--point «M=AB:1:-1»", 6, "m + n = 0"),
            (solid + ["--point", "M=AB:-2:2"], "--point «M=AB:-2:2»", 6, "бесконечность"),
            # Typed as printed: the place is counted in characters of the text as typed.
            (solid + ["--point", "М=В₁Q:1:1"], "--point «М=В₁Q:1:1»", 5, "«Q»"),
            (solid + ["--point", "O=mid:A"], "--point «O=mid:A»", 8, "две точки или больше"),
            (solid + ["--point", "O=mid:ACA"], "--point «O=mid:ACA»", 9, "дважды"),
            (solid + ["--point", "O=mid:"], "--point «O=mid:»", 7, "две точки или больше"),
            (solid + ["--point", "O=AB*C"], "--point «O=AB*C»", 7, "после «*»"),
            (solid + ["--point", "O=AA*BC"], "--point «O=AA*BC»", 3, "дважды"),
            (solid + ["--plane", "||ABC"], "--plane «||ABC»", 1, "до знака"),
            (solid + ["--plane", "A||B"], "--plane «A||B»", 5, "после знака"),
            (solid + ["--plane", "ABC||A1B1"], "--plane «ABC||A1B1»", 3, "до знака"),
            (solid + ["--plane", "A||BCDA1"], "--plane «A||BCDA1»", 7, "после знака"),
            (solid + ["--plane", "A perp BQ"], "--plane «A perp BQ»", 9, "«Q»"),
            (solid + ["--plane", "AA perp BC"], "--plane «AA perp BC»", 2, "дважды"),
            (solid + ["--point", "M=AB:1"], "--point «M=AB:1»", 7, "XY:m:n"),
            (solid + ["--point", "M=ABC:1:1"], "--point «M=ABC:1:1»", 5,
             "лишнее «C»: нужны две точки XY:m:n"),
            (solid + ["--point", "M=A:1:1"], "--point «M=A:1:1»", 4,
             "не хватает имени: нужны две точки"),
            (solid + ["--point", "M=AB"], "--point «M=AB»", 4, "лишнее «B»: нужна одна точка"),
            (solid + ["--point", "B1=A"], "--point «B1=A»", 1, "уже занято"),
            (solid + ["--point", "m=A"], "--point «m=A»", 1, "не имя"),
            (solid + ["--point", "M=1,2"], "--point «M=1,2»", 6, "x,y,z"),
            (solid + ["--point", "M=1,2E50,3"], "--point «M=1,2E50,3»", 5, "-74 ... 38"),
            (solid + ["--point", "M=1,2E38,3"], "--point «M=1,2E38,3»", 5, "диапазона"),
            (solid + ["--point", "M"], "--point «M»", 1, "ИМЯ=ТОЧКА"),
            (solid + chain, "--point «P8=P7C1:", 4, "больше 1000 цифр (с этой точкой 1024)"),
            (solid + many, "--point «P101=A»", 1, "больше 100"),
            (solid + ["--plane", "ABA1B"], "--plane «ABA1B»", 5, "лишнее"),
            (solid + ["--plane", "AB"], "--plane «AB»", 3, "не хватает имени: нужны три точки"),
            (solid + ["--plane", "ABX"], "--plane «ABX»", 3, "«X»"),
            (solid + ["--plane", "ABA"], "--plane «ABA»", 3, "дважды"),
            (solid + ["--plane", "1,2,3 1,2,3 0,0,0"], "--plane «1,2,3 1,2,3 0,0,0»", 7,
             "уже названа"),
            (solid + ["--plane", "1,2,3 4,5,6"], "--plane «1,2,3 4,5,6»", 12, "три точки"),
            (["--plane", "ABC", cube], "--plane «ABC»", 1, "«A»"),
            # Different names on one spot: known only once the model's numbers are.
            (solid + ["--point", "M=AB:1:0", "--plane", "MBC"], "--plane «MBC»", None,
             "совпадают"),
            (solid + [cube], "--solid", None, "МОДЕЛИ"),
            (solid + ["--names", "A B C D E F G H"], "--names и --solid", None, "имена"),
        ]
        for args, named, at, why in cases:
            with self.subTest(args=args):
                done = run("--info", *args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("polysection: " + named), lines[0])
                if at is not None:
                    self.assertIn(", знак %d: " % at, lines[0])
                self.assertIn(why, lines[0])

    def test_a_point_or_plane_that_is_not_there_is_refused_in_words(self):
        # Known only once the points' coordinates are: (the point or the plane, why).
        cube = ["--solid", "cube:4"]
        cases = [
            (["--point", "O=AB*CD", "--plane", "OB1C"], "--point «O=AB*CD»", "параллельны"),
            (["--point", "O=AB*BA", "--plane", "OB1C"], "--point «O=AB*BA»", "совпадают"),
            (["--point", "O=AB*CC1", "--plane", "OB1C"], "--point «O=AB*CC1»", "скрещиваются"),
            (["--point", "M=AB:1:1", "--point", "O=AM*BA", "--plane", "OB1C"],
             "--point «O=AM*BA»", "не одна"),
            (["--plane", "A||BC"], "--plane «A||BC»", "бесконечно много"),
            (["--plane", "A⊥BCD"], "--plane «A⊥BCD»", "бесконечно много"),
            (["--plane", "AB||DC"], "--plane «AB||DC»", "параллельны"),
            (["--plane", "AB||A1B1"], "--plane «AB||A1B1»", "параллельны"),
            (["--plane", "AB||BCC1"], "--plane «AB||BCC1»", "не параллельна"),
            (["--plane", "AB perp AC1"], "--plane «AB perp AC1»", "не перпендикулярны"),
            (["--plane", "AA1 ⊥ ABC"], "--plane «AA1 ⊥ ABC»", "перпендикулярна"),
            (["--plane", "A||BDB"], "--plane «A||BDB»", "названа дважды"),
            (["--point", "M=AB:1:1", "--plane", "C||ABM"], "--plane «C||ABM»",
             "на одной прямой"),
            (["--point", "M=B", "--plane", "C||BM"], "--plane «C||BM»", "совпадают"),
        ]
        for args, named, why in cases:
            with self.subTest(args=args):
                done = run("--info", *cube, *args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("polysection: " + named), lines[0])
                self.assertIn(why, lines[0])
    def test_the_largest_solids_cut_within_the_numbers(self):
        """At the largest size a plane through any three points of the solid stays within the
        Real's range: the plane through F, E1 and H1 of the octagonal prism overflows at
        3E12."""
        for solid, plane in (("prism:8,1E11,1E11", "FE1H1"), ("prism:9,1E11,1E11", "AE1F"),
                             ("pyramid:9,1E11,1E11", "AES"), ("cube:1E11", "A1BD"),
                             ("octahedron:1E11", "AEC"), ("tetrahedron:1E11", "ABD"),
                             ("box:1E11,1E11,1E11", "B1CD1")):
            with self.subTest(solid=solid), tempfile.TemporaryDirectory() as folder:
                png = os.path.join(folder, "largest.png")
                done = run("--json", "-o", png, "--solid", solid, "--plane", plane)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                self.assertTrue(json.loads(done.stdout)["section"])

    def test_points_up_to_the_bounds_are_taken(self):
        """A hundred points and a thousand digits: seven links of a chain to C1 in ratios of
        64-digit parts, an eighth in parts of 52 digits, the rest names of A."""
        part = "1" + "0" * 62 + "7"
        args = ["--solid", "cube:6", "--point", "P1=AC1:%s:%s" % (part, part)]
        for k in range(2, 8):
            args += ["--point", "P%d=P%dC1:%s:%s" % (k, k - 1, part, part)]
        args += ["--point", "P8=P7B:%s:%s" % ("3" * 52, "4" * 52)]
        args += [word for k in range(9, 101) for word in ("--point", "P%d=A" % k)]
        answer = facts("--plane", "P8BD", *args)
        self.assertTrue(answer["section"])

    def test_collinear_points_are_no_plane_as_in_a_model_file(self):
        done = facts("--solid", "cube:6", "--point", "M=AC:1:1", "--plane", "AMC")
        self.assertEqual((done["section"], done["reason"]), (False, "collinear"))
        # A solid without a plane has its three plane points at the origin.
        done = facts("--solid", "cube:6")
        self.assertEqual((done["section"], done["reason"]), (False, "collinear"))


class Readme(unittest.TestCase):
    def test_the_worked_example_prints_what_the_readme_shows(self):
        readme = os.path.join(EXAMPLES, "..", "README.md")
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        section = text[text.index("## A problem as a textbook states it"):]
        command = re.search(r"```sh\nbuild/bin/polysection (.*?)   #", section).group(1)
        shown = re.search(r"```sh\n.*?```\n\n```\n(.*?)```", section, re.S).group(1)
        done = run(*command.split())
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(done.stdout.decode(), shown)

    def test_the_first_screens_answer_is_what_the_program_prints(self):
        # Some of the lines, "…" for the rest: those shown stand in the output in their order.
        readme = os.path.join(EXAMPLES, "..", "README.md")
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        head = text[:text.index("\n## ")]
        command = re.search(r"```sh\nbuild/bin/polysection (.*?--info)   #", head).group(1)
        shown = re.search(r"--info   #.*?```\n\n```\n(.*?)```", head, re.S).group(1)
        done = run(*command.split())
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        printed = done.stdout.decode().splitlines()
        at = 0
        for line in shown.splitlines():
            if line.strip() == "…":
                continue
            self.assertIn(line, printed[at:])
            at = printed.index(line, at) + 1
        # The answer itself, worked out by hand: the regular hexagon through the midpoints of
        # six edges of the cube of edge 4 has side 2√2, so area 6·(√3/4)·8 and perimeter 12√2.
        self.assertIn("Площадь: 20.78460969 = 12√3", printed)
        self.assertIn("Периметр: 16.97056275 = 12√2", printed)


def EdgeNames(names, edge):
    """"CC1" -> ("C", "C1"): the edge's name split into two of the solid's names."""
    for cut in range(1, len(edge)):
        first, second = edge[:cut], edge[cut:]
        if first in names and second in names:
            return first, second
    raise AssertionError("no edge " + edge)


if __name__ == "__main__":
    unittest.main()
