/*
 * Turns the points and the plane of a Statement into coordinates and stores them in the model's
 * globals. Points are evaluated in their listed order, each from the values of earlier ones, and
 * the plane comes either from three of them or from a line or point it goes through and what it is
 * parallel or perpendicular to. Values carry an exact surd side and a long double side; ExactKnown
 * decides which one answers the zero tests and is rounded to Real. Input that gives no point or no
 * single plane ends in a message.
 */
#include "given.h"

#include "console.h"
#include "exact_model.h"
#include "model.h"
#include "names.h"
#include "runerror.h"
#include "solid.h"

#include <cmath>
#include <cstring>
#include <utility>

// Must be set before PlaceGivenPoints or PlaceNamedPoints runs: both dereference it without a
// check, and the helpers read it too.
const Statement* GivenProblem;

namespace {

constexpr int UsageFailed = 2;

// A point both ways: exact where the model's coordinates are, and as near as a long double
// comes, for a solid whose exact coordinates are not known.
struct PointValue {
    // Has meaning only while ExactKnown is true; Near is filled either way.
    Surd Exact[3];
    long double Near[3] = {};
};

// Splits the value into its double and the rest, which is subtracted exactly and converted by
// itself. For 1/3 the rest is about 1.85E-17, which a long double wider than a double can still
// hold in the sum.
long double NearOf(const Rational& value) {
    const double high = RationalToDouble(value);
    const double low = RationalToDouble(value - Rational(high));
    return (long double)high + low;
}

PointValue VertexValue(int v) {
    PointValue p;
    const SurdPoint& exact = ExactVertices[v];
    p.Exact[0] = exact.X;
    p.Exact[1] = exact.Y;
    p.Exact[2] = exact.Z;
    const Real reals[3] = {VertexX[v], VertexY[v], VertexZ[v]};
    // With a solid in the statement the near value comes from SolidNear; otherwise the vertex's
    // Real is exact enough to start from.
    for (int c = 0; c < 3; ++c)
        p.Near[c] = GivenProblem->HasSolid ? SolidNear[v][c] : ToDouble(reals[c]);
    return p;
}

// Vectors and numbers both ways, as PointValue carries them.
struct Number {
    Surd Exact;
    long double Near = 0;
};

PointValue Difference(const PointValue& a, const PointValue& b) {
    PointValue d;
    for (int c = 0; c < 3; ++c) {
        d.Exact[c] = a.Exact[c] - b.Exact[c];
        d.Near[c] = a.Near[c] - b.Near[c];
    }
    return d;
}

PointValue Sum(const PointValue& a, const PointValue& b) {
    PointValue d;
    for (int c = 0; c < 3; ++c) {
        d.Exact[c] = a.Exact[c] + b.Exact[c];
        d.Near[c] = a.Near[c] + b.Near[c];
    }
    return d;
}

// The exact parts are worked only where they are known: elsewhere they may be anything, and a
// division by one of them a division by zero.
PointValue Scaled(const PointValue& a, const Number& factor) {
    PointValue d;
    for (int c = 0; c < 3; ++c) {
        if (ExactKnown) d.Exact[c] = a.Exact[c] * factor.Exact;
        d.Near[c] = a.Near[c] * factor.Near;
    }
    return d;
}

Number Dot(const PointValue& a, const PointValue& b) {
    Number d;
    for (int c = 0; c < 3; ++c) {
        if (ExactKnown) d.Exact = d.Exact + a.Exact[c] * b.Exact[c];
        d.Near += a.Near[c] * b.Near[c];
    }
    return d;
}

PointValue Cross(const PointValue& a, const PointValue& b) {
    PointValue d;
    for (int c = 0; c < 3; ++c) {
        // The other two axes in cyclic order, which gives each component its right sign: c = 1
        // takes i = 2 and j = 0.
        const int i = (c + 1) % 3, j = (c + 2) % 3;
        if (ExactKnown) d.Exact[c] = a.Exact[i] * b.Exact[j] - a.Exact[j] * b.Exact[i];
        d.Near[c] = a.Near[i] * b.Near[j] - a.Near[j] * b.Near[i];
    }
    return d;
}

// b must not be zero. The only caller, the meeting of two lines, has turned away a zero normal
// before it divides.
Number Quotient(const Number& a, const Number& b) {
    return {ExactKnown ? a.Exact / b.Exact : Surd(), a.Near / b.Near};
}

// Taken from the near side even when the exact one is known: it only sets tolerances and picks
// powers of two.
long double Length(const PointValue& a) {
    return std::sqrt(Dot(a, a).Near);
}

// Whether a number worked from values of the size scale is zero: exactly where the values
// are exact, else within what a long double keeps of them.
bool IsZero(const Number& value, long double scale) {
    // Here scale plays no part. In the near test below it must have the same power of length as
    // value: size squared for a product of two lengths, size cubed for three.
    if (ExactKnown) return Sign(value.Exact) == 0;
    return std::fabs(value.Near) <= 1e-12L * scale;
}

// Compares squared lengths, so the tolerance on the length itself is the root of 1E-12: with a
// scale of 100, a near vector no longer than 0.0001 counts as zero.
bool IsZeroVector(const PointValue& a, long double scale) {
    return IsZero(Dot(a, a), scale * scale);
}

// w times a power of two, within a factor of two of the length reference: a cross product of
// two edges is as long as their product, and a plane point that far out would take the plane
// through it beyond the Real's range on a large solid.
PointValue Sized(const PointValue& w, long double reference) {
    long double length = Length(w);
    Number factor{MakeSurd(Rational(1)), 1};
    const Number half{MakeSurd(Rational(1, 2)), 0.5L}, twice{MakeSurd(Rational(2)), 2};
    // Length 40 against reference 3 goes 40, 20, 10, 5 and stops, with a factor of 1/8. A power of
    // two keeps the exact factor rational.
    for (; length > 2 * reference; length /= 2)
        factor = {ExactKnown ? factor.Exact * half.Exact : Surd(), factor.Near / 2};
    // The test for length > 0 stops a zero vector from being doubled forever.
    for (; length > 0 && length < reference / 2; length *= 2)
        factor = {ExactKnown ? factor.Exact * twice.Exact : Surd(), factor.Near * 2};
    return Scaled(w, factor);
}

std::string NameOf(const std::vector<int>& points) {
    std::string name;
    for (int point : points) name += GivenProblem->Points[size_t(point)].Name;
    return name;
}

// The point, or why there is none, in Russian.
bool Evaluate(const GivenPoint& point, const std::vector<PointValue>& earlier, PointValue& p,
              std::string& why) {
    // From, To and Of index earlier, so a point can refer only to points listed before it. Only
    // the meeting of two lines can fail, and only it writes why.
    switch (point.Kind) {
    case GivenVertex:
        p = VertexValue(point.Vertex);
        return true;
    case GivenAlias:
        p = earlier[size_t(point.From)];
        return true;
    case GivenOnSegment: {
        // X + (Y - X) * m / (m + n)
        const PointValue &x = earlier[size_t(point.From)], &y = earlier[size_t(point.To)];
        // The share is counted from X: M = 1 and N = 2 give 1/3, the point a third of the way to
        // Y. M + N must not be zero.
        const Rational share = point.M / (point.M + point.N);
        p = Sum(x, Scaled(Difference(y, x), {MakeSurd(share), NearOf(share)}));
        return true;
    }
    case GivenCoordinates:
        for (int c = 0; c < 3; ++c) {
            p.Exact[c] = MakeSurd(point.Coords[c]);
            p.Near[c] = NearOf(point.Coords[c]);
        }
        return true;
    case GivenCentroid: {
        // Adds up the points and then scales once by 1/n; Of must hold at least one point.
        p = earlier[size_t(point.Of[0])];
        for (size_t k = 1; k < point.Of.size(); ++k) p = Sum(p, earlier[size_t(point.Of[k])]);
        const Rational share(1, long(point.Of.size()));
        p = Scaled(p, {MakeSurd(share), NearOf(share)});
        return true;
    }
    case GivenMeet: {
        // P + t·d meets R + s·e where (w × e)·(d × e) = t·|d × e|², w = R - P.
        const PointValue &a = earlier[size_t(point.Of[0])], &c = earlier[size_t(point.Of[2])];
        const PointValue d = Difference(earlier[size_t(point.Of[1])], a);
        const PointValue e = Difference(earlier[size_t(point.Of[3])], c);
        const PointValue w = Difference(c, a);
        const std::string first = NameOf({point.Of[0], point.Of[1]});
        const std::string second = NameOf({point.Of[2], point.Of[3]});
        const long double size = Length(d) + Length(e) + Length(w);
        // Must come before the cross product: a line without a direction would also give a zero
        // normal and be reported as parallel.
        for (const auto& [line, direction] : {std::pair(first, d), std::pair(second, e)})
            if (IsZeroVector(direction, size))
                return why = "точки прямой " + line + " совпадают: прямой нет", false;
        const PointValue normal = Cross(d, e);
        // A zero normal means one direction for both lines. Then w, which joins them, decides:
        // along d the lines are the same, otherwise they are parallel.
        if (IsZeroVector(normal, size * size))
            return why = "прямые " + first + " и " + second +
                         (IsZeroVector(Cross(d, w), size * size) ? " совпадают" : " параллельны") +
                         ": общей точки у них " +
                         (IsZeroVector(Cross(d, w), size * size) ? "не одна" : "нет"),
                   false;
        // w along the normal is the gap between the lines, so anything but zero means they pass
        // each other. It is a product of three lengths, hence the cubed scale.
        if (!IsZero(Dot(w, normal), size * size * size))
            return why = "прямые " + first + " и " + second + " скрещиваются: общей точки нет",
                   false;
        // With a = (0, 0, 0), d = (2, 0, 0), c = (1, -1, 0) and e = (0, 2, 0), the normal is (0,
        // 0, 4) and w × e is (0, 0, 2), so t = 8 / 16 and the point is (1, 0, 0). t may lie
        // outside 0 to 1, as whole lines meet here, not segments.
        p = Sum(a, Scaled(d, Quotient(Dot(Cross(w, e), normal), Dot(normal, normal))));
        return true;
    }
    }
    return true;
}

// The plane's three points from the point or line it goes through and the line or plane it
// is parallel or perpendicular to; false with why there is no such plane, or more than one.
bool PlaneByWay(const Statement& problem, const std::vector<PointValue>& values, PointValue* out,
                std::string& why) {
    const std::string through = NameOf(problem.Through), along = NameOf(problem.Along);
    const bool parallel = problem.Way == PlaneParallel;
    const PointValue& m = values[size_t(problem.Through[0])];
    const PointValue& x = values[size_t(problem.Along[0])];
    // The scale adds distances from the origin, not between the points: a difference loses digits
    // in proportion to the coordinates it is taken from.
    long double size = 0;
    for (int point : problem.Through) size += Length(values[size_t(point)]);
    for (int point : problem.Along) size += Length(values[size_t(point)]);
    // Along: a line's direction, or a plane's normal.
    const PointValue e = Difference(values[size_t(problem.Along[1])], x);
    // For a line u stays equal to e and n is not used; for a plane e and u span it and n is its
    // normal.
    PointValue n, u = e;
    if (IsZeroVector(e, size)) return why = "точки прямой " + along + " совпадают", false;
    if (problem.Along.size() == 3) {
        u = Difference(values[size_t(problem.Along[2])], x);
        n = Cross(e, u);
        if (IsZeroVector(n, size * size))
            return why = "точки " + along + " на одной прямой: плоскости " + along + " нет", false;
    }
    PointValue d;
    if (problem.Through.size() == 2) {
        d = Difference(values[size_t(problem.Through[1])], m);
        if (IsZeroVector(d, size)) return why = "точки прямой " + through + " совпадают", false;
    }
    const std::string lineOrPlane = problem.Along.size() == 2 ? "прямой " : "плоскости ";
    const std::string wanted =
        std::string("плоскость через ") + (problem.Through.size() == 1 ? "точку " : "прямую ") +
        through + (parallel ? " параллельно " : " перпендикулярно ") + lineOrPlane + along;
    // Both helpers fill why and return false, so a case can end with one return.
    const auto none = [&](const std::string& because) {
        why = wanted + " не существует: " + because;
        return false;
    };
    const auto many = [&](const std::string& because) {
        why = wanted + " не одна: " + because;
        return false;
    };
    // M is always the first point. Each case below must add two more that are not on one line with
    // it.
    out[0] = m;
    if (problem.Through.size() == 1) {
        // One point leaves a single plane only when parallel to a plane or perpendicular to a
        // line; the other two pairings end here.
        if (parallel && problem.Along.size() == 2)
            return many("через точку параллельно прямой их проходит бесконечно много");
        if (!parallel && problem.Along.size() == 3)
            return many("через точку перпендикулярно плоскости проходит прямая, а плоскостей "
                        "через неё бесконечно много");
        if (parallel) {
            // Through M, spanned by the plane's own directions.
            out[1] = Sum(m, e);
            out[2] = Sum(m, u);
            return true;
        }
        // Through M across e: two directions across it, the first across a coordinate axis
        // that e is not along.
        int axis = 0;
        // Picks the axis with the smallest component of e, which e cannot lie along. For e = (3,
        // 0, 4) that is Y, and the cross product gives (-4, 0, 3), which is across e.
        for (int c = 1; c < 3; ++c)
            if (std::fabs(e.Near[c]) < std::fabs(e.Near[axis])) axis = c;
        PointValue unit;
        unit.Exact[axis] = MakeSurd(Rational(1));
        unit.Near[axis] = 1;
        const PointValue across = Cross(e, unit);
        out[1] = Sum(m, across);
        // In that example the second product is (0, -25, 0); against a length of 5 it is quartered
        // to (0, -6.25, 0).
        out[2] = Sum(m, Sized(Cross(e, across), Length(e)));
        return true;
    }
    out[1] = values[size_t(problem.Through[1])];
    if (parallel && problem.Along.size() == 2) {
        // The plane is spanned by both directions, so they must differ.
        if (IsZeroVector(Cross(d, e), size * size))
            return many("прямые " + through + " и " + along +
                        " параллельны, годится любая плоскость через " + through);
        out[2] = Sum(m, e);
        return true;
    }
    if (parallel) {
        // A line parallel to the plane is across its normal. One that is not has no such plane
        // through it.
        if (!IsZero(Dot(d, n), size * size * size))
            return none("прямая " + through + " не параллельна плоскости " + along);
        out[2] = Sum(m, e);
        // If e runs along the line, it adds no second direction. u then does, since e and u were
        // found not to be on one line.
        if (IsZeroVector(Cross(d, e), size * size)) out[2] = Sum(m, u);
        return true;
    }
    if (problem.Along.size() == 2) {
        // A plane across e holds only lines across e, so d must be one. The second direction, d ×
        // e, is across e as well.
        if (!IsZero(Dot(d, e), size * size))
            return none("прямые " + through + " и " + along + " не перпендикулярны");
        out[2] = Sum(m, Sized(Cross(d, e), Length(d)));
        return true;
    }
    // The plane sought holds both d and the normal n. When they run along each other, they fix no
    // single plane. n is already a product of two lengths, hence the cubed scale.
    if (IsZeroVector(Cross(d, n), size * size * size))
        return many("прямая " + through + " перпендикулярна плоскости " + along +
                    ", годится любая плоскость через неё");
    out[2] = Sum(m, Sized(n, Length(d)));
    return true;
}

// Rounds once, straight from the best value held. A near value that NearestReal refuses is
// reported through RunError.
Real Nearest(const PointValue& p, int c) {
    if (ExactKnown) return RoundToReal(p.Exact[c]);
    Real out;
    if (!NearestReal(p.Near[c], out)) RunError(205, SiteRealAdd);
    return out;
}

} // namespace

// Returns an empty string on success, else the message. The three points are stored before they
// are compared, so a message about coinciding points leaves the globals already changed.
std::string PlaceGivenPoints() {
    const Statement& problem = *GivenProblem;
    std::vector<PointValue> values;
    std::string why;
    for (const GivenPoint& point : problem.Points) {
        PointValue value;
        if (!Evaluate(point, values, value, why)) return "--point «" + point.Text + "»: " + why;
        values.push_back(value);
    }
    PointValue plane[3];
    // Points worked out by PlaneByWay keep an empty name; only those the plane was said to go
    // through have one.
    const char* names[3] = {"", "", ""};
    if (problem.Way == PlaneThrough) {
        for (int k = 0; k < 3; ++k) {
            plane[k] = values[size_t(problem.Plane[k])];
            names[k] = problem.Points[size_t(problem.Plane[k])].Name.c_str();
        }
    } else {
        if (!PlaneByWay(problem, values, plane, why))
            return "--plane «" + problem.PlaneText + "»: " + why;
        for (size_t k = 0; k < problem.Through.size(); ++k)
            names[k] = problem.Points[size_t(problem.Through[k])].Name.c_str();
    }
    // The model's tables count from 1, the local array from 0.
    for (int k = 1; k <= 3; ++k) {
        const PointValue& p = plane[k - 1];
        PlanePoints[k] = {Nearest(p, 0), Nearest(p, 1), Nearest(p, 2)};
        ExactPlanePoints[k] = {p.Exact[0], p.Exact[1], p.Exact[2]};
        std::strcpy(PlanePointNames[k], names[k - 1]);
    }
    for (int k = 2; k <= 3; ++k)
        for (int e = 1; e < k; ++e) {
            const ModelPoint &a = PlanePoints[k], &b = PlanePoints[e];
            // Compares the rounded Reals, so two points that differ only below a Real's precision
            // are refused too.
            if (a.X == b.X && a.Y == b.Y && a.Z == b.Z)
                return "--plane «" + problem.PlaneText + "»: " + std::to_string(e) + "-я и " +
                       std::to_string(k) +
                       "-я точки совпадают: через меньше чем три различные точки плоскость "
                       "не провести";
        }
    return "";
}

// Fills ProblemPoints and returns the exact coordinates of the same points, index for index.
std::vector<SurdPoint> PlaceNamedPoints() {
    const Statement& problem = *GivenProblem;
    std::vector<PointValue> values;
    std::vector<SurdPoint> exact;
    ProblemPoints.clear();
    std::string why;
    for (const GivenPoint& point : problem.Points) {
        PointValue value;
        if (!Evaluate(point, values, value, why)) {
            WriteErrorLine("polysection: --point «" + point.Text + "»: " + why);
            throw QuietExit{UsageFailed};
        }
        values.push_back(value);
        // Vertices and unnamed points are not listed, but their values are kept first, as later
        // points may refer to them.
        if (point.Kind == GivenVertex || point.Name.empty()) continue;
        ProblemPoint named{};
        std::strcpy(named.Name, point.Name.c_str());
        const PointValue& p = values.back();
        named.At = {Nearest(p, 0), Nearest(p, 1), Nearest(p, 2)};
        ProblemPoints.push_back(named);
        exact.push_back({p.Exact[0], p.Exact[1], p.Exact[2]});
    }
    return exact;
}

// Turns a message from PlaceGivenPoints into an error line and a QuietExit, so a normal return
// means that the plane is in place.
void PlaceGivenPlane() {
    const std::string why = PlaceGivenPoints();
    if (why.empty()) return;
    WriteErrorLine("polysection: " + why);
    throw QuietExit{UsageFailed};
}
