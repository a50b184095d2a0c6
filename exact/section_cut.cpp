/*
 * Decides in exact arithmetic how the plane through three points cuts a solid given by its
 * vertices and an edge matrix, then measures and classifies the polygon that results.
 * DecideSection picks the number type and hands over to Decide, which takes the sign of each
 * vertex against the plane, gathers corners from vertices and crossed edges, flattens them to two
 * coordinates and orders them as a convex outline. MeasureCut and DecideShape take corners in that
 * cyclic order and do not sort them again. Choices rest on exact signs without a tolerance;
 * floating point enters only for the lengths and the area. Vertices and plane points count from 1,
 * corners from 0.
 */
#include "section_cut.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// A model file's numbers are all rational: its section is decided in rationals alone, which
// spares the three zero parts of every Surd on the way; a solid's in the whole field.
using Rational = decltype(Surd::Q);

template <typename Number> struct Point3 { Number X, Y, Z; };

int SignOf(const Rational& value) {
    return (value > 0) - (value < 0);
}

int SignOf(const Surd& value) {
    return Sign(value);
}

// The argument only selects the number type, so that templated code can ask for a one without
// naming Rational or Surd.
Rational OneOf(const Rational&) {
    return 1;
}

Surd OneOf(const Surd&) {
    return MakeSurd(1);
}

Surd ToSurd(const Rational& value) {
    return MakeSurd(value);
}

Surd ToSurd(const Surd& value) {
    return value;
}

// Gives exactly -1, 0 or 1, which lets Between multiply two results and read the sign of the
// product.
template <typename Number> int Order(const Number& a, const Number& b) {
    return SignOf(a - b);
}

template <typename Number> Point3<Number> Minus(const Point3<Number>& a, const Point3<Number>& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

template <typename Number> Point3<Number> Cross(const Point3<Number>& a, const Point3<Number>& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

template <typename Number> Number Dot(const Point3<Number>& a, const Point3<Number>& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

template <typename Number> bool SamePoint(const Point3<Number>& a, const Point3<Number>& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

template <typename Number> Number Magnitude(const Number& value) {
    return SignOf(value) < 0 ? -value : value;
}

// A 1 in either triangle of the matrix makes an edge, so a caller may fill one half or both; no
// vertex is joined to itself.
bool IsEdge(const uint8_t (*matrix)[MaxVertices + 1], int i, int j) {
    return i != j && (matrix[i][j] == 1 || matrix[j][i] == 1);
}

// A corner seen in the plane: two of its coordinates, the axis along which the normal is
// largest left out, so that distinct points of the plane stay distinct.
template <typename Number> struct Flat {
    Number U, V;
    int Found; // its place in the order found
};

// Leaving out Y gives the pair X, Z, which has the opposite handedness to Y, Z and X, Y.
// Counter-clockwise in flat coordinates is therefore no fixed direction around the normal; Decide
// settles the direction afterwards by the order found.
template <typename Number> Flat<Number> Flatten(const Point3<Number>& p, int axis, int found) {
    if (axis == 0) return {p.Y, p.Z, found};
    if (axis == 1) return {p.X, p.Z, found};
    return {p.X, p.Y, found};
}

// Ties go to the earlier axis. For a nonzero normal the chosen component is nonzero, which is what
// makes the flattening one-to-one on the plane: (1, -3, 2) gives axis 1, so Y is left out.
template <typename Number> int LargestAxis(const Point3<Number>& normal) {
    const Number a = Magnitude(normal.X), b = Magnitude(normal.Y), c = Magnitude(normal.Z);
    if (Order(a, b) >= 0 && Order(a, c) >= 0) return 0;
    return Order(b, c) >= 0 ? 1 : 2;
}

// The sign of the turn o -> p -> q: 1 to the left, -1 to the right, 0 in line.
template <typename Number>
int Turn(const Flat<Number>& o, const Flat<Number>& p, const Flat<Number>& q) {
    return SignOf((p.U - o.U) * (q.V - o.V) - (p.V - o.V) * (q.U - o.U));
}

// Smaller U first, then smaller V: a strict order, as std::sort requires. The lowest point of the
// outline is lowest in this sense.
template <typename Number> bool Lower(const Flat<Number>& a, const Flat<Number>& b) {
    const int u = Order(a.U, b.U);
    return u != 0 ? u < 0 : Order(a.V, b.V) < 0;
}

// q, in line with o and p, lies between them (or at one of them).
template <typename Number>
bool Between(const Flat<Number>& o, const Flat<Number>& p, const Flat<Number>& q) {
    // A product of orders is positive only when q is beyond both ends on the same side. From (0,
    // 0) to (4, 2), the point (2, 1) gives -1 and -1 and lies between, while (6, 3) gives 1 and 1
    // and does not. Both coordinates are tested because one of them may be constant along the
    // segment.
    const int u = Order(q.U, o.U) * Order(q.U, p.U), v = Order(q.V, o.V) * Order(q.V, p.V);
    return u <= 0 && v <= 0;
}

// The outline of the points, without points inside a side, counter-clockwise from the lowest
// (Andrew's monotone chain); all of them in line give the two ends.
template <typename Number> std::vector<int> Outline(std::vector<Flat<Number>> points) {
    // The points are a copy, so sorting leaves the caller's order alone; Found carries each
    // point's original index into the result.
    std::sort(points.begin(), points.end(), Lower<Number>);
    const int n = int(points.size());
    std::vector<int> hull;
    // A single point needs its own way out: the last step below drops the chain's final entry and
    // would leave nothing.
    if (n <= 1) {
        for (const Flat<Number>& p : points) hull.push_back(p.Found);
        return hull;
    }
    std::vector<int> chain(size_t(2 * n));
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Popping on 0 as well as on a right turn removes points in the middle of a side, so each
        // corner kept is a true left turn.
        while (k >= 2 && Turn(points[size_t(chain[size_t(k - 2)])],
                              points[size_t(chain[size_t(k - 1)])], points[size_t(i)]) <= 0)
            --k;
        chain[size_t(k++)] = i;
    }
    // The way back starts at n - 2 because n - 1 already ends the chain, and low keeps the pops
    // from eating into the first half. With three points in line the chain goes 0, 2, then 0, 2,
    // 1, then the 1 is popped for the closing 0: 0, 2, 0, which leaves the ends 0 and 2.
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
template <typename Number>
bool AllOnOutline(const std::vector<Flat<Number>>& points, const std::vector<int>& hull) {
    // Hull entries are used as indices into points, so points must still be in the order found,
    // with points[k].Found equal to k.
    const size_t h = hull.size();
    if (h < 2) return true;
    std::vector<bool> corner(points.size(), false);
    for (int c : hull) corner[size_t(c)] = true;
    for (const Flat<Number>& p : points) {
        if (corner[size_t(p.Found)]) continue;
        bool onSide = false;
        for (size_t s = 0; s < h && !onSide; ++s) {
            const Flat<Number>& a = points[size_t(hull[s])];
            const Flat<Number>& b = points[size_t(hull[(s + 1) % h])];
            onSide = Turn(a, b, p) == 0 && Between(a, b, p);
        }
        if (!onSide) return false;
    }
    return true;
}

// A corner with its place on an edge: Point = From + T · (To - From), with From the smaller vertex
// number and T from 0 to 1.
template <typename Number> struct Found {
    Point3<Number> Point;
    uint8_t From, To;
    Number T;
};

template <typename Number>
ExactCut Decide(const Point3<Number>* vertices, int count, const uint8_t (*matrix)[MaxVertices + 1],
                const Point3<Number>* plane) {
    ExactCut cut;
    // The normal is zero when the three points are in line or coincide. The return then comes
    // before any vertex has been given a side.
    const Point3<Number> normal = Cross(Minus(plane[2], plane[1]), Minus(plane[3], plane[1]));
    if (SignOf(normal.X) == 0 && SignOf(normal.Y) == 0 && SignOf(normal.Z) == 0) {
        cut.Kind = CutNoPlane;
        return cut;
    }
    // These are distances from the plane multiplied by the normal's length. The factor changes no
    // sign and cancels in the quotient for t, so no root is needed.
    Number value[MaxVertices + 1];
    for (int v = 1; v <= count; ++v) {
        value[v] = Dot(normal, Minus(vertices[v], plane[1]));
        cut.Side[v] = int8_t(SignOf(value[v]));
    }

    // The corners in the order found: each vertex on the plane, then the edges from it to
    // higher vertices that cross the plane. Two vertices on one spot give one corner.
    std::vector<Found<Number>> found;
    // The first corner found on a spot wins, and with it the edge and T that are reported for that
    // spot.
    const auto add = [&found](const Found<Number>& corner) {
        for (const Found<Number>& f : found)
            if (SamePoint(f.Point, corner.Point)) return;
        found.push_back(corner);
    };
    const Number zero{}, one = OneOf(zero);
    for (int i = 1; i <= count; ++i) {
        if (cut.Side[i] == 0) {
            // A vertex on the plane is described by the edge to its lowest-numbered neighbour;
            // without a neighbour it gives no corner. Vertex 5 joined to 2 is stored as From 2, To
            // 5, T = 1; joined to 7, as From 5, To 7, T = 0.
            int joined = 0;
            for (int j = 1; j <= count && joined == 0; ++j)
                if (IsEdge(matrix, i, j)) joined = j;
            if (joined != 0) {
                cut.OnPlane.push_back(uint8_t(i));
                add({vertices[i], uint8_t(std::min(i, joined)), uint8_t(std::max(i, joined)),
                     i < joined ? zero : one});
            }
        }
        for (int j = i + 1; j <= count; ++j) {
            if (!IsEdge(matrix, i, j)) continue;
            if (cut.Side[i] == 0 && cut.Side[j] == 0) cut.Lying.push_back({uint8_t(i), uint8_t(j)});
            // Only ends strictly on opposite sides go on. An edge that touches the plane at an end
            // has had that end added, or will have, as a vertex.
            if (cut.Side[i] * cut.Side[j] >= 0) continue;
            cut.Crossed.push_back({uint8_t(i), uint8_t(j)});
            // The signs differ, so the divisor is not zero and t lies strictly between 0 and 1:
            // values 2 and -4 give 2 / 6 = 1/3 of the way from i to j.
            const Number t = value[i] / (value[i] - value[j]);
            const Point3<Number> step = Minus(vertices[j], vertices[i]);
            add({{vertices[i].X + t * step.X, vertices[i].Y + t * step.Y,
                  vertices[i].Z + t * step.Z},
                 uint8_t(i),
                 uint8_t(j),
                 t});
        }
    }

    const int axis = LargestAxis(normal);
    std::vector<Flat<Number>> flat;
    for (size_t n = 0; n < found.size(); ++n) flat.push_back(Flatten(found[n].Point, axis, int(n)));
    std::vector<int> hull = Outline(flat);
    cut.Convex = AllOnOutline(flat, hull);
    // From the first found, towards the earlier found of its two neighbours.
    if (!hull.empty()) {
        // The outline's start and direction depend on the flattening, so both are fixed anew by
        // the order found. An outline 4, 1, 0, 2 is rotated to 0, 2, 4, 1; as 1 is less than 2,
        // the part after the 0 is reversed, giving 0, 1, 4, 2.
        std::rotate(hull.begin(), std::min_element(hull.begin(), hull.end()), hull.end());
        if (hull.size() > 2 && hull.back() < hull[1]) std::reverse(hull.begin() + 1, hull.end());
    }
    // Points found but not on a corner of the outline are left out here, though OnPlane, Lying and
    // Crossed still record what produced them.
    for (int c : hull) {
        const Found<Number>& f = found[size_t(c)];
        ExactCorner corner;
        corner.Point = {ToSurd(f.Point.X), ToSurd(f.Point.Y), ToSurd(f.Point.Z)};
        corner.From = f.From;
        corner.To = f.To;
        corner.T = ToSurd(f.T);
        cut.Corners.push_back(corner);
    }
    // The kind follows from the corners left after the outline: three points found in line make a
    // segment, not a polygon.
    const size_t corners = cut.Corners.size();
    cut.Kind = corners == 0   ? CutMisses
               : corners == 1 ? CutPoint
               : corners == 2 ? CutSegment
                              : CutPolygon;
    return cut;
}

bool IsRational(const SurdPoint& p) {
    return IsRational(p.X) && IsRational(p.Y) && IsRational(p.Z);
}

// Drops the parts with roots, so it is right only for a point that has passed IsRational.
Point3<Rational> RationalOf(const SurdPoint& p) {
    return {p.X.Q, p.Y.Q, p.Z.Q};
}

Point3<Surd> Of(const SurdPoint& p) {
    return {p.X, p.Y, p.Z};
}

// The area comes from a fan of triangles at the first point: their cross products are added as
// exact vectors, and half the length of the sum is the area. For a unit square the two triangles
// give (0, 0, 1) each, the sum has length 2 and the area is 1. Fewer than three points return the
// default measure.
template <typename Number> CutMeasure Measure(const std::vector<Point3<Number>>& points) {
    CutMeasure measure;
    const size_t count = points.size();
    if (count < 3) return measure;
    Point3<Number> sum{};
    const Point3<Number>& first = points[0];
    for (size_t n = 0; n < count; ++n) {
        const Point3<Number>& a = points[n];
        const Point3<Number>& b = points[(n + 1) % count];
        const Point3<Number> side = Minus(b, a);
        measure.Perimeter += std::sqrt(ToDouble(ToSurd(Dot(side, side))));
        // The first and last sides contain the fan's own centre and would only add a zero vector.
        if (n >= 1 && n + 1 < count) {
            const Point3<Number> c = Cross(Minus(a, first), Minus(b, first));
            sum = {sum.X + c.X, sum.Y + c.Y, sum.Z + c.Z};
        }
    }
    measure.Area = std::sqrt(ToDouble(ToSurd(Dot(sum, sum)))) / 2;
    return measure;
}

} // namespace

// Returns 0 for a corner strictly inside its edge, which cannot be mistaken for a vertex since
// those count from 1.
int CornerVertex(const ExactCorner& corner) {
    if (Sign(corner.T) == 0) return corner.From;
    if (corner.T == MakeSurd(1)) return corner.To;
    return 0;
}

ExactCut DecideSection(const SurdPoint* vertices, int count,
                       const uint8_t (*matrix)[MaxVertices + 1], const SurdPoint* plane) {
    // The working arrays below have a fixed size of MaxVertices + 1, so a larger count would write
    // past them.
    assert(count >= 0 && count <= MaxVertices);
    bool rational = IsRational(plane[1]) && IsRational(plane[2]) && IsRational(plane[3]);
    for (int v = 1; v <= count && rational; ++v) rational = IsRational(vertices[v]);
    // One irrational coordinate among the vertices or the plane points sends the whole decision to
    // Surd, since Decide works in a single number type.
    if (rational) {
        Point3<Rational> model[MaxVertices + 1], points[4];
        for (int v = 1; v <= count; ++v) model[v] = RationalOf(vertices[v]);
        for (int k = 1; k <= 3; ++k) points[k] = RationalOf(plane[k]);
        return Decide(model, count, matrix, points);
    }
    Point3<Surd> model[MaxVertices + 1], points[4];
    for (int v = 1; v <= count; ++v) model[v] = Of(vertices[v]);
    for (int k = 1; k <= 3; ++k) points[k] = Of(plane[k]);
    return Decide(model, count, matrix, points);
}

CutMeasure MeasureCut(const ExactCorner* corners, int count) {
    bool rational = true;
    for (int n = 0; n < count && rational; ++n) rational = IsRational(corners[n].Point);
    if (rational) {
        std::vector<Point3<Rational>> points;
        for (int n = 0; n < count; ++n) points.push_back(RationalOf(corners[n].Point));
        return Measure(points);
    }
    std::vector<Point3<Surd>> points;
    for (int n = 0; n < count; ++n) points.push_back(Of(corners[n].Point));
    return Measure(points);
}

namespace {

// Of the shapes: the sides and diagonals of a handful of corners, in the whole field.

SurdPoint Minus(const SurdPoint& a, const SurdPoint& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

SurdPoint Cross(const SurdPoint& a, const SurdPoint& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Surd Dot(const SurdPoint& a, const SurdPoint& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The cross product vanishes for parallel vectors in either direction, and also when one of them
// is zero.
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
    // Squared lengths order like the lengths and stay in the field. Once sorted, equal sides are
    // neighbours and the longest is last, so one sum tests for a right angle: squares 1, 1, 2 give
    // 1 + 1 = 2 and two equal sides, a right isosceles triangle.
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
        // With both pairs of sides parallel, opposite sides are equal, so comparing two adjacent
        // sides and the angle between them settles all four.
        const bool equal = length[0] == length[1], right = Sign(Dot(side[0], side[1])) == 0;
        if (equal) return right ? ShapeSquare : ShapeRhombus;
        return right ? ShapeRectangle : ShapeParallelogram;
    }
    if (!first && !second) return ShapePlain;
    // The legs are the sides that are not parallel.
    const bool equalLegs = first ? length[1] == length[3] : length[0] == length[2];
    return equalLegs ? ShapeIsoscelesTrapezoid : ShapeTrapezoid;
}

// Equal sides alone would admit a flattened hexagon. Equal short diagonals, from each corner to
// the next but one, also make the triangles at the corners congruent and so the angles equal. With
// side 1 the squares compared are 1 for the sides and 3 for the diagonals.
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
    // Other counts return before the copy, which keeps it within the six places of p.
    if (count != 3 && count != 4 && count != 6) return ShapePlain;
    SurdPoint p[6];
    for (int k = 0; k < count; ++k) p[k] = corners[k].Point;
    if (count == 3) return TriangleKind(p);
    if (count == 4) return QuadrilateralKind(p);
    return RegularHexagon(p) ? ShapeRegularHexagon : ShapePlain;
}
