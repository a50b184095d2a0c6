#include "exact_section.h"

#include <utility>
#include <vector>

ExactSection ExactAnswer;

namespace {

// A model file's numbers are all rational: its section is worked in rationals alone,
// which spares the three zero parts of every Surd on the way.
struct RationalPoint {
    Rational X, Y, Z;
};

int SignOf(const Rational& value) {
    return sign(value);
}

int SignOf(const Surd& value) {
    return Sign(value);
}

Rational One(const Rational&) {
    return 1;
}

Surd One(const Surd&) {
    return MakeSurd(1);
}

// In place: the answer's table keeps its numbers' room from one model to the next.
void SetSurd(Surd& out, const Rational& value) {
    out.Q = value;
    out.R2 = 0;
    out.R3 = 0;
    out.R6 = 0;
}

void SetSurd(Surd& out, const Surd& value) {
    out = value;
}

void Zero(Rational& value) {
    value = 0;
}

void Zero(Surd& value) {
    SetSurd(value, Rational(0));
}

template <typename Point> decltype(Point::X) Dot(const Point& a, const Point& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

template <typename Point> Point Minus(const Point& a, const Point& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

template <typename Point> Point Cross(const Point& a, const Point& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

bool IsRational(const SurdPoint& v) {
    return IsRational(v.X) && IsRational(v.Y) && IsRational(v.Z);
}

// v = c·u with c > 0 rational and u a primitive integer vector; |u|² into square.
Rational Direction(const RationalPoint& v, Integer& square) {
    const Rational* parts[] = {&v.X, &v.Y, &v.Z};
    Integer den = 1, num = 0;
    for (const Rational* p : parts) {
        den = lcm(den, denominator(*p));
        num = gcd(num, numerator(*p));
    }
    square = 0;
    if (num == 0) return 0;
    const Rational content(num, den);
    for (const Rational* p : parts) {
        const Rational unit = *p / content; // an integer
        square += numerator(unit) * numerator(unit);
    }
    return content;
}

// |v| for each of vectors, into lengths. |v| = c·|u|: only |u|², far smaller than |v|², is
// searched for square factors, all of them at once. The section's sides lie along the plane's
// lines on the faces and the area's vector along its normal, so u is that line's or that
// normal's direction, whatever the corners.
void Lengths(const std::vector<RationalPoint>& vectors, RadicalSum* lengths) {
    const size_t count = vectors.size();
    std::vector<Integer> squares(count);
    std::vector<Rational> contents(count);
    for (size_t k = 0; k < count; ++k) contents[k] = Direction(vectors[k], squares[k]);
    std::vector<SquareSplit> splits(count);
    SplitSquares(squares.data(), splits.data(), int(count));
    for (size_t k = 0; k < count; ++k) lengths[k] = RootOfSplit(splits[k], contents[k]);
}

void Lengths(const std::vector<SurdPoint>& vectors, RadicalSum* lengths) {
    for (size_t k = 0; k < vectors.size(); ++k)
        lengths[k] = SquareRoot(Dot(vectors[k], vectors[k]));
}

void OffEdge(int n) {
    ExactAnswer.Outcome = ExactOffEdge;
    ExactAnswer.OffEdge = n;
}

// The sides, then the area's vector: twice the area along the plane's normal, in the
// numbers of Point, from points[1 ... count].
template <typename Point> void Measure(const std::vector<Point>& points, int count) {
    ExactSection& answer = ExactAnswer;
    if (count < 3) return;
    static std::vector<Point> vectors;
    vectors.resize(size_t(count) + 1);
    Point& sum = vectors[size_t(count)];
    Zero(sum.X);
    Zero(sum.Y);
    Zero(sum.Z);
    const Point& first = points[1];
    for (int n = 1; n <= count; ++n) {
        const Point& a = points[size_t(n)];
        const Point& b = points[size_t(n % count + 1)];
        Point& side = vectors[size_t(n - 1)];
        side.X = b.X - a.X;
        side.Y = b.Y - a.Y;
        side.Z = b.Z - a.Z;
        if (n >= 2 && n < count) {
            const Point c = Cross(Minus(a, first), Minus(b, first));
            sum.X = sum.X + c.X;
            sum.Y = sum.Y + c.Y;
            sum.Z = sum.Z + c.Z;
        }
    }
    std::vector<RadicalSum> lengths(vectors.size());
    Lengths(vectors, lengths.data());
    for (int n = 1; n <= count; ++n) {
        answer.Sides[n] = lengths[size_t(n - 1)];
        answer.Perimeter = answer.Perimeter + answer.Sides[n];
    }
    answer.Area = Scaled(lengths[size_t(count)], Rational(1, 2));
}

// The corners on their edges, then the sides and the area, in the numbers of Point.
template <typename Point>
void Solve(const Point* vertices, const Point* plane, const int16_t* corners, int count) {
    ExactSection& answer = ExactAnswer;
    using Number = decltype(Point::X);
    const Number one = One(Number{});
    const Point normal = Cross(Minus(plane[2], plane[1]), Minus(plane[3], plane[1]));
    // Kept from one model to the next, with the room of their numbers.
    static std::vector<Point> points;
    if (points.size() < size_t(count) + 1) points.resize(size_t(count) + 1);
    for (int n = 1; n <= count; ++n) {
        ExactCorner& corner = answer.Corners[n];
        corner.From = SectionEdges[corners[n]][0];
        corner.To = SectionEdges[corners[n]][1];
        const Point& from = vertices[corner.From];
        const Point& to = vertices[corner.To];
        const Number den = Dot(normal, Minus(from, to));
        if (SignOf(den) == 0) return OffEdge(n);
        Number t = Dot(normal, Minus(from, plane[1])) / den;
        if (SignOf(t) < 0 || SignOf(t - one) > 0) return OffEdge(n);
        const Point step = Minus(to, from);
        Point& p = points[size_t(n)];
        p.X = from.X + t * step.X;
        p.Y = from.Y + t * step.Y;
        p.Z = from.Z + t * step.Z;
        // Told from the lower vertex, as a textbook names the edge: CD, AA1.
        if (corner.From > corner.To) {
            std::swap(corner.From, corner.To);
            t = one - t;
        }
        SetSurd(corner.Point.X, p.X);
        SetSurd(corner.Point.Y, p.Y);
        SetSurd(corner.Point.Z, p.Z);
        SetSurd(corner.T, t);
    }
    Measure(points, count);
}

void Clear(int count) {
    ExactSection& answer = ExactAnswer;
    answer.Outcome = ExactKnown ? ExactGiven : ExactUnknown;
    answer.Count = count;
    answer.OffEdge = 0;
    answer.Perimeter = answer.Area = {};
    for (int n = 1; n <= count; ++n) answer.Sides[n] = {};
}

// Text of a ratio's part: parentheses round a sum.
std::string Part(const Surd& value) {
    std::string text = SurdText(value);
    if (text.find(' ') == std::string::npos) return text;
    text.insert(text.begin(), '(');
    text.push_back(')');
    return text;
}

} // namespace

void ComputeExactSection(const int16_t* corners, int count) {
    Clear(count);
    if (!ExactKnown) return;

    const int vertices = UsedVertexCount();
    bool rational = IsRational(ExactPlanePoints[1]) && IsRational(ExactPlanePoints[2]) &&
                    IsRational(ExactPlanePoints[3]);
    for (int v = 1; v <= vertices && rational; ++v) rational = IsRational(ExactVertices[v]);
    if (!rational) return Solve(ExactVertices, ExactPlanePoints, corners, count);
    RationalPoint model[MaxVertices + 1], plane[4];
    for (int v = 1; v <= vertices; ++v)
        model[v] = {ExactVertices[v].X.Q, ExactVertices[v].Y.Q, ExactVertices[v].Z.Q};
    for (int k = 1; k <= 3; ++k)
        plane[k] = {ExactPlanePoints[k].X.Q, ExactPlanePoints[k].Y.Q, ExactPlanePoints[k].Z.Q};
    Solve(model, plane, corners, count);
}

void ComputeExactSection(const ExactCorner* corners, int count) {
    Clear(count);
    bool rational = true;
    for (int n = 0; n < count; ++n) {
        ExactAnswer.Corners[n + 1] = corners[n];
        rational = rational && IsRational(corners[n].Point);
    }
    if (!rational) {
        static std::vector<SurdPoint> points;
        points.resize(size_t(count) + 1);
        for (int n = 0; n < count; ++n) points[size_t(n + 1)] = corners[n].Point;
        return Measure(points, count);
    }
    static std::vector<RationalPoint> points;
    points.resize(size_t(count) + 1);
    for (int n = 0; n < count; ++n)
        points[size_t(n + 1)] = {corners[n].Point.X.Q, corners[n].Point.Y.Q, corners[n].Point.Z.Q};
    Measure(points, count);
}

void RatioParts(const Surd& t, std::string& first, std::string& second) {
    const Surd rest = MakeSurd(1) - t;
    if (IsRational(t)) {
        const Rational ratio = t.Q / rest.Q;
        first = IntegerText(numerator(ratio));
        second = IntegerText(denominator(ratio));
        return;
    }
    first = Part(t / rest);
    second.assign(1, '1');
}
