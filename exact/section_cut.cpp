#include "section_cut.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

SurdPoint Minus(const SurdPoint& a, const SurdPoint& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

SurdPoint Cross(const SurdPoint& a, const SurdPoint& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Surd Dot(const SurdPoint& a, const SurdPoint& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

bool SamePoint(const SurdPoint& a, const SurdPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

Surd Magnitude(const Surd& value) {
    return Sign(value) < 0 ? -value : value;
}

bool IsEdge(const uint8_t (*matrix)[MaxVertices + 1], int i, int j) {
    return i != j && (matrix[i][j] == 1 || matrix[j][i] == 1);
}

// A corner seen in the plane: two of its coordinates, the axis along which the normal is
// largest left out, so that distinct points of the plane stay distinct.
struct Flat {
    Surd U, V;
    int Found; // its place in the order found
};

Flat Flatten(const SurdPoint& p, int axis, int found) {
    if (axis == 0) return {p.Y, p.Z, found};
    if (axis == 1) return {p.X, p.Z, found};
    return {p.X, p.Y, found};
}

int LargestAxis(const SurdPoint& normal) {
    const Surd a = Magnitude(normal.X), b = Magnitude(normal.Y), c = Magnitude(normal.Z);
    if (Compare(a, b) >= 0 && Compare(a, c) >= 0) return 0;
    return Compare(b, c) >= 0 ? 1 : 2;
}

// The sign of the turn o -> p -> q: 1 to the left, -1 to the right, 0 in line.
int Turn(const Flat& o, const Flat& p, const Flat& q) {
    return Sign((p.U - o.U) * (q.V - o.V) - (p.V - o.V) * (q.U - o.U));
}

bool Lower(const Flat& a, const Flat& b) {
    const int u = Compare(a.U, b.U);
    return u != 0 ? u < 0 : Compare(a.V, b.V) < 0;
}

const Surd& Least(const Surd& a, const Surd& b) {
    return Compare(a, b) <= 0 ? a : b;
}

const Surd& Most(const Surd& a, const Surd& b) {
    return Compare(a, b) >= 0 ? a : b;
}

// q, in line with o and p, lies between them (or at one of them).
bool Between(const Flat& o, const Flat& p, const Flat& q) {
    return Compare(q.U, Least(o.U, p.U)) >= 0 && Compare(q.U, Most(o.U, p.U)) <= 0 &&
           Compare(q.V, Least(o.V, p.V)) >= 0 && Compare(q.V, Most(o.V, p.V)) <= 0;
}

// The outline of the points, without points inside a side, counter-clockwise from the lowest
// (Andrew's monotone chain); all of them in line give the two ends.
std::vector<int> Outline(std::vector<Flat> points) {
    std::sort(points.begin(), points.end(), Lower);
    const int n = int(points.size());
    std::vector<int> hull;
    if (n <= 1) {
        for (const Flat& p : points) hull.push_back(p.Found);
        return hull;
    }
    std::vector<int> chain(size_t(2 * n));
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Turn(points[size_t(chain[size_t(k - 2)])],
                              points[size_t(chain[size_t(k - 1)])], points[size_t(i)]) <= 0)
            --k;
        chain[size_t(k++)] = i;
    }
    for (int i = n - 2, low = k + 1; i >= 0; --i) {
        while (k >= low && Turn(points[size_t(chain[size_t(k - 2)])],
                                points[size_t(chain[size_t(k - 1)])], points[size_t(i)]) <= 0)
            --k;
        chain[size_t(k++)] = i;
    }
    // The chain ends where it began; points all in line leave the two ends.
    for (int i = 0; i < k - 1; ++i) hull.push_back(points[size_t(chain[size_t(i)])].Found);
    return hull;
}

// Each point not on the outline lies inside one of its sides.
bool AllOnOutline(const std::vector<Flat>& points, const std::vector<int>& hull) {
    const size_t h = hull.size();
    if (h < 2) return true;
    std::vector<bool> corner(points.size(), false);
    for (int c : hull) corner[size_t(c)] = true;
    for (const Flat& p : points) {
        if (corner[size_t(p.Found)]) continue;
        bool onSide = false;
        for (size_t s = 0; s < h && !onSide; ++s) {
            const Flat& a = points[size_t(hull[s])];
            const Flat& b = points[size_t(hull[(s + 1) % h])];
            onSide = Turn(a, b, p) == 0 && Between(a, b, p);
        }
        if (!onSide) return false;
    }
    return true;
}

} // namespace

int CornerVertex(const ExactCorner& corner) {
    if (Sign(corner.T) == 0) return corner.From;
    if (corner.T == MakeSurd(1)) return corner.To;
    return 0;
}

ExactCut DecideSection(const SurdPoint* vertices, int count,
                       const uint8_t (*matrix)[MaxVertices + 1], const SurdPoint* plane) {
    assert(count >= 0 && count <= MaxVertices);
    ExactCut cut;
    const SurdPoint normal = Cross(Minus(plane[2], plane[1]), Minus(plane[3], plane[1]));
    if (Sign(normal.X) == 0 && Sign(normal.Y) == 0 && Sign(normal.Z) == 0) {
        cut.Kind = CutNoPlane;
        return cut;
    }
    Surd value[MaxVertices + 1];
    for (int v = 1; v <= count; ++v) {
        value[v] = Dot(normal, Minus(vertices[v], plane[1]));
        cut.Side[v] = int8_t(Sign(value[v]));
    }

    // The corners in the order found: each vertex on the plane, then the edges from it to
    // higher vertices that cross the plane.
    std::vector<ExactCorner> found;
    for (int i = 1; i <= count; ++i) {
        if (cut.Side[i] == 0) {
            int joined = 0;
            for (int j = 1; j <= count && joined == 0; ++j)
                if (IsEdge(matrix, i, j)) joined = j;
            if (joined != 0) {
                cut.OnPlane.push_back(uint8_t(i));
                ExactCorner corner;
                corner.Point = vertices[i];
                corner.From = uint8_t(std::min(i, joined));
                corner.To = uint8_t(std::max(i, joined));
                corner.T = MakeSurd(i == corner.From ? 0 : 1);
                found.push_back(corner);
            }
        }
        for (int j = i + 1; j <= count; ++j) {
            if (!IsEdge(matrix, i, j)) continue;
            if (cut.Side[i] == 0 && cut.Side[j] == 0) cut.Lying.push_back({uint8_t(i), uint8_t(j)});
            if (cut.Side[i] * cut.Side[j] >= 0) continue;
            cut.Crossed.push_back({uint8_t(i), uint8_t(j)});
            ExactCorner corner;
            corner.From = uint8_t(i);
            corner.To = uint8_t(j);
            corner.T = value[i] / (value[i] - value[j]);
            const SurdPoint step = Minus(vertices[j], vertices[i]);
            corner.Point = {vertices[i].X + corner.T * step.X, vertices[i].Y + corner.T * step.Y,
                            vertices[i].Z + corner.T * step.Z};
            found.push_back(corner);
        }
    }
    // Two vertices on one spot give one corner.
    std::vector<ExactCorner> distinct;
    for (const ExactCorner& c : found) {
        bool seen = false;
        for (const ExactCorner& d : distinct) seen = seen || SamePoint(c.Point, d.Point);
        if (!seen) distinct.push_back(c);
    }

    const int axis = LargestAxis(normal);
    std::vector<Flat> flat;
    for (size_t n = 0; n < distinct.size(); ++n)
        flat.push_back(Flatten(distinct[n].Point, axis, int(n)));
    std::vector<int> hull = Outline(flat);
    cut.Convex = AllOnOutline(flat, hull);
    // From the first found, towards the earlier found of its two neighbours.
    if (!hull.empty()) {
        std::rotate(hull.begin(), std::min_element(hull.begin(), hull.end()), hull.end());
        if (hull.size() > 2 && hull.back() < hull[1]) std::reverse(hull.begin() + 1, hull.end());
    }
    for (int c : hull) cut.Corners.push_back(distinct[size_t(c)]);
    const size_t corners = cut.Corners.size();
    cut.Kind = corners == 0   ? CutMisses
               : corners == 1 ? CutPoint
               : corners == 2 ? CutSegment
                              : CutPolygon;
    return cut;
}

CutMeasure MeasureCut(const ExactCorner* corners, int count) {
    CutMeasure measure;
    if (count < 3) return measure;
    SurdPoint sum{MakeSurd(0), MakeSurd(0), MakeSurd(0)};
    const SurdPoint& first = corners[0].Point;
    for (int n = 0; n < count; ++n) {
        const SurdPoint& a = corners[n].Point;
        const SurdPoint& b = corners[(n + 1) % count].Point;
        const SurdPoint side = Minus(b, a);
        measure.Perimeter += std::sqrt(ToDouble(Dot(side, side)));
        if (n >= 1 && n + 1 < count) {
            const SurdPoint c = Cross(Minus(a, first), Minus(b, first));
            sum = {sum.X + c.X, sum.Y + c.Y, sum.Z + c.Z};
        }
    }
    measure.Area = std::sqrt(ToDouble(Dot(sum, sum))) / 2;
    return measure;
}

namespace {

bool Parallel(const SurdPoint& a, const SurdPoint& b) {
    const SurdPoint c = Cross(a, b);
    return Sign(c.X) == 0 && Sign(c.Y) == 0 && Sign(c.Z) == 0;
}

ShapeKind TriangleKind(const SurdPoint* p) {
    Surd sides[3];
    for (int k = 0; k < 3; ++k) {
        const SurdPoint side = Minus(p[(k + 1) % 3], p[k]);
        sides[k] = Dot(side, side);
    }
    std::sort(sides, sides + 3, [](const Surd& a, const Surd& b) { return Compare(a, b) < 0; });
    const bool isosceles = sides[0] == sides[1] || sides[1] == sides[2];
    if (sides[0] == sides[2]) return ShapeEquilateral;
    if (sides[0] + sides[1] == sides[2]) return isosceles ? ShapeRightIsosceles : ShapeRight;
    return isosceles ? ShapeIsosceles : ShapePlain;
}

ShapeKind QuadrilateralKind(const SurdPoint* p) {
    SurdPoint side[4];
    Surd length[4];
    for (int k = 0; k < 4; ++k) {
        side[k] = Minus(p[(k + 1) % 4], p[k]);
        length[k] = Dot(side[k], side[k]);
    }
    const bool first = Parallel(side[0], side[2]), second = Parallel(side[1], side[3]);
    if (first && second) {
        const bool equal = length[0] == length[1], right = Sign(Dot(side[0], side[1])) == 0;
        if (equal) return right ? ShapeSquare : ShapeRhombus;
        return right ? ShapeRectangle : ShapeParallelogram;
    }
    if (!first && !second) return ShapePlain;
    // The legs are the sides that are not parallel.
    const bool equalLegs = first ? length[1] == length[3] : length[0] == length[2];
    return equalLegs ? ShapeIsoscelesTrapezoid : ShapeTrapezoid;
}

bool RegularHexagon(const SurdPoint* p) {
    const SurdPoint first = Minus(p[1], p[0]), across = Minus(p[2], p[0]);
    const Surd side = Dot(first, first), diagonal = Dot(across, across);
    for (int k = 0; k < 6; ++k) {
        const SurdPoint s = Minus(p[(k + 1) % 6], p[k]), d = Minus(p[(k + 2) % 6], p[k]);
        if (!(Dot(s, s) == side) || !(Dot(d, d) == diagonal)) return false;
    }
    return true;
}

} // namespace

ShapeKind DecideShape(const ExactCorner* corners, int count) {
    if (count != 3 && count != 4 && count != 6) return ShapePlain;
    SurdPoint p[6];
    for (int k = 0; k < count; ++k) p[k] = corners[k].Point;
    if (count == 3) return TriangleKind(p);
    if (count == 4) return QuadrilateralKind(p);
    return RegularHexagon(p) ? ShapeRegularHexagon : ShapePlain;
}
