#include "corner_order.h"
#include "memory_surface.h"
#include "model.h"
#include "numbers.h"
#include "picture.h"
#include "reader.h"
#include "steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The corners in the cutting plane as exact rationals (every Real is a double, and a double
// converts exactly), the axis of the normal's largest part dropped.
struct InPlane {
    Rational U, V;
};

InPlane Seen(const ModelPoint& p) {
    double a = std::fabs(ToDouble(CuttingPlane.A)), b = std::fabs(ToDouble(CuttingPlane.B)),
           c = std::fabs(ToDouble(CuttingPlane.C));
    Rational x(ToDouble(p.X)), y(ToDouble(p.Y)), z(ToDouble(p.Z));
    if (a >= b && a >= c) return {y, z};
    if (b >= c) return {x, z};
    return {x, y};
}

int Turn(const InPlane& o, const InPlane& p, const InPlane& q) {
    return sign(Rational((p.U - o.U) * (q.V - o.V) - (p.V - o.V) * (q.U - o.U)));
}

// The segments p-q and r-s have a point in common: written as p + t (q - p) = r + u (s - r)
// with t and u solved for, or, when parallel, as overlapping ranges on a common line.
bool Meet(const InPlane& p, const InPlane& q, const InPlane& r, const InPlane& s) {
    Rational du = q.U - p.U, dv = q.V - p.V, eu = s.U - r.U, ev = s.V - r.V;
    Rational den = du * ev - dv * eu;
    Rational fu = r.U - p.U, fv = r.V - p.V;
    if (den != 0) {
        Rational t = (fu * ev - fv * eu) / den, u = (fu * dv - fv * du) / den;
        return t >= 0 && t <= 1 && u >= 0 && u <= 1;
    }
    if (Turn(p, q, r) != 0) return false;
    // On one line: compare positions along the longer axis of p-q.
    bool alongU = abs(du) >= abs(dv);
    auto at = [&](const InPlane& w) { return alongU ? w.U : w.V; };
    Rational lo1 = std::min(at(p), at(q)), hi1 = std::max(at(p), at(q));
    Rational lo2 = std::min(at(r), at(s)), hi2 = std::max(at(r), at(s));
    return lo1 <= hi2 && lo2 <= hi1;
}

// No two edges that are not neighbours have a point in common.
bool SimpleInPlane(const std::vector<int16_t>& corners) {
    std::vector<InPlane> p;
    for (int16_t c : corners) p.push_back(Seen(SectionPoints[c]));
    int n = static_cast<int>(p.size());
    for (int e = 0; e < n; ++e)
        for (int f = e + 2; f < n; ++f)
            if (!(e == 0 && f == n - 1) && Meet(p[e], p[e + 1], p[f], p[(f + 1) % n])) return false;
    return true;
}

std::vector<int16_t> Ordered(std::vector<int16_t> corners) {
    OrderCorners(corners.data(), static_cast<int>(corners.size()));
    return corners;
}

class CornerOrder : public MemorySurface {};

// A generated model whose four corners lie nearly on one line, in two pairs one unit in the
// last place apart: decided in doubles, its outline crossed itself.
TEST_F(CornerOrder, NearTieOfAGeneratedModelEndsSimple) {
    OpenModelFile(CASES_DIR "/near_tie.txt");
    ReadVertexCount();
    ReadVertices();
    ReadPlanePoints();
    ReadEdgeMatrix();
    CloseModelFile();
    DrawModel(StepWalk);
    std::vector<int16_t> walk;
    for (int16_t i = 1; i <= SectionCount; ++i) walk.push_back(i);
    ASSERT_EQ(walk.size(), 4u);
    ASSERT_FALSE(SimpleInPlane(walk)) << "the walk order should cross here";

    // The picture draws the exact section, the triangle of vertices 1, 4 and 7 that the plane
    // holds; the walk's four points are ordered here on their own.
    std::vector<int16_t> drawn = Ordered(walk);
    EXPECT_EQ(drawn[0], 1);
    EXPECT_TRUE(SimpleInPlane(drawn));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, walk);
}

// Corners in the plane z = 0, given by x and y.
void SetCorners(const std::vector<std::pair<Real, Real>>& points) {
    CuttingPlane = {Real(0), Real(0), Real(1), Real(0)};
    SectionCount = static_cast<int16_t>(points.size());
    for (size_t n = 0; n < points.size(); ++n)
        SectionPoints[n + 1] = {points[n].first, points[n].second, Real(0)};
}

// Integer vectors (a, b) and (c, d) with a d - b c = 1: as near to one direction as whole
// numbers of that size can be, far below what a double sees (the angle between them is
// about 1 / (|a| |c|)). From Euclid's algorithm on a random coprime pair below 2^39.
struct NearPair {
    int64_t A, B, C, D;
};

NearPair MakeNearPair(std::mt19937_64& random) {
    std::uniform_int_distribution<int64_t> size(int64_t{1} << 30, int64_t{1} << 37);
    for (;;) {
        int64_t a = size(random), b = size(random);
        // Extended Euclid: x a + y b = gcd.
        int64_t r0 = a, r1 = b, x0 = 1, x1 = 0, y0 = 0, y1 = 1;
        while (r1 != 0) {
            int64_t q = r0 / r1;
            std::tie(r0, r1) = std::make_pair(r1, r0 - q * r1);
            std::tie(x0, x1) = std::make_pair(x1, x0 - q * x1);
            std::tie(y0, y1) = std::make_pair(y1, y0 - q * y1);
        }
        if (r0 != 1) continue;
        // x a + y b = 1, so (c, d) = (-y, x) gives a d - b c = 1.
        return {a, b, -y0, x0};
    }
}

Real Exactly(int64_t v) {
    Real r;
    bool ok = TryRoundToReal(v < 0, static_cast<UInt128>(v < 0 ? -v : v), 0, r);
    EXPECT_TRUE(ok);
    return r;
}

// Checks one walk order: the outline it ends with is simple, starts at the same corner and
// holds the same corners; a walk order that is simple already is kept.
void ExpectOrdered(const std::vector<int16_t>& walk) {
    std::vector<int16_t> order = Ordered(walk);
    EXPECT_TRUE(SimpleInPlane(order));
    EXPECT_EQ(order[0], walk[0]);
    if (SimpleInPlane(walk)) {
        EXPECT_EQ(order, walk);
    }
    std::vector<int16_t> a = order, b = walk;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(CornerOrder, GeneratedNearTiesEndSimple) {
    // Pairs p, -p keep the centre at 0 exactly. Each round has two rays holding three corners
    // each at angles a double cannot tell apart, and up to two corners at ordinary angles.
    std::mt19937_64 random(25);
    std::uniform_int_distribution<int64_t> coordinate(-(int64_t{1} << 38), int64_t{1} << 38);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<Real, Real>> points;
        for (int k = 0; k < 2; ++k) {
            // p, p + n and 2 p + n: along one ray, but in angle p, 2 p + n, p + n.
            NearPair n = MakeNearPair(random);
            points.push_back({Exactly(n.A), Exactly(n.B)});
            points.push_back({Exactly(n.A + n.C), Exactly(n.B + n.D)});
            points.push_back({Exactly(2 * n.A + n.C), Exactly(2 * n.B + n.D)});
        }
        for (int k = 0; k < round % 3; ++k)
            points.push_back({Exactly(coordinate(random)), Exactly(coordinate(random))});
        for (size_t k = 0, half = points.size(); k < half; ++k)
            points.push_back({-points[k].first, -points[k].second});
        SetCorners(points);
        std::vector<int16_t> walk;
        for (int16_t i = 1; i <= SectionCount; ++i) walk.push_back(i);
        std::shuffle(walk.begin(), walk.end(), random);
        SCOPED_TRACE(round);
        ExpectOrdered(walk);
    }
}

TEST_F(CornerOrder, CornersAHairFromAnEdgeEndSimple) {
    // A near 0 (about 2^-60, so that no difference from it is exact in a double), B = v + w
    // and C = v for a near pair v, w: C lies on the segment A-B but for a hair to its right.
    // D lies well to one side of C, and the edge C-D crosses A-B or not by that hair.
    std::mt19937_64 random(19);
    std::uniform_int_distribution<int64_t> tiny(1, int64_t{1} << 20);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        NearPair n = MakeNearPair(random);
        Real scale = Real(1) / Real(1 << 20) / Real(1 << 20) / Real(1 << 20);
        Real ax = Exactly(tiny(random)) * scale, ay = -Exactly(tiny(random)) * scale;
        int64_t bx = n.A + n.C, by = n.B + n.D, side = round % 2 ? 1 : -1;
        SetCorners({{ax, ay},
                    {Exactly(bx), Exactly(by)},
                    {Exactly(n.A), Exactly(n.B)},
                    {Exactly(n.A - side * by / 2), Exactly(n.B + side * bx / 2)}});
        ExpectOrdered({1, 2, 3, 4});
        ExpectOrdered({3, 4, 1, 2});
    }
}

TEST_F(CornerOrder, SameAngleNearerTheCentreFirstThenWalkOrder) {
    // Centre (0, 0). Three corners on the ray along +x, given outwards 2, 3, 7 in the walk;
    // the first corner on the ray along +y between 6 and 8. Round from +y to the left: 1, then 8
    // beyond it, -x (5), -y (4), +x nearest first (3, 7, 2), and 6, short of the first, last.
    SetCorners({{Real(0), Real(20)},
                {Real(30), Real(0)},
                {Real(10), Real(0)},
                {Real(0), Real(-60)},
                {Real(-60), Real(0)},
                {Real(0), Real(10)},
                {Real(20), Real(0)},
                {Real(0), Real(30)}});
    std::vector<int16_t> walk = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_FALSE(SimpleInPlane(walk));
    std::vector<int16_t> order = Ordered(walk);
    EXPECT_EQ(order, (std::vector<int16_t>{1, 8, 5, 4, 3, 7, 2, 6}));
    EXPECT_TRUE(SimpleInPlane(order));
}

// The order round the centre as OrderCorners' contract reads, in rationals: by angle from the
// first corner's direction, the same angle nearer the centre first (on the first corner's own
// ray those short of it last), then the walk order; a corner at the centre lies along +U.
std::vector<int16_t> ReferenceOrder(std::vector<int16_t> walk) {
    if (walk.size() < 4 || SimpleInPlane(walk)) return walk;
    const int n = static_cast<int>(walk.size());
    std::vector<InPlane> d;
    Rational sumU = 0, sumV = 0;
    for (int16_t c : walk) {
        d.push_back(Seen(SectionPoints[c]));
        sumU += d.back().U, sumV += d.back().V;
    }
    std::vector<bool> atCentre(size_t(n), false);
    for (int k = 0; k < n; ++k) {
        d[k].U -= sumU / n, d[k].V -= sumV / n;
        if (d[k].U == 0 && d[k].V == 0) atCentre[k] = true, d[k].U = 1;
    }
    auto cross = [&](int a, int b) { return sign(Rational(d[a].U * d[b].V - d[a].V * d[b].U)); };
    auto dot = [&](int a, int b) { return sign(Rational(d[a].U * d[b].U + d[a].V * d[b].V)); };
    auto nearer = [&](int a, int b) {
        if (atCentre[a] || atCentre[b]) return atCentre[a] && !atCentre[b];
        return d[a].U * d[a].U + d[a].V * d[a].V < d[b].U * d[b].U + d[b].V * d[b].V;
    };
    std::vector<int> half(size_t(n), 0), order;
    for (int k = 1; k < n; ++k) {
        const int turn = cross(0, k), ahead = dot(0, k);
        half[k] = turn > 0 || (turn == 0 && ahead > 0) ? 0 : 1;
        if (turn == 0 && ahead > 0 && nearer(k, 0)) half[k] = 2;
    }
    for (int k = 0; k < n; ++k) order.push_back(k);
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
        if (half[a] != half[b]) return half[a] < half[b];
        const int turn = cross(a, b);
        return turn != 0 ? turn > 0 : nearer(a, b);
    });
    std::vector<int16_t> ordered;
    for (int k : order) ordered.push_back(walk[size_t(k)]);
    return ordered;
}

// One unit in the last place up, for a non-negative Real.
Real NextUp(Real r) {
    if (r.Exp == 0) return MinPosReal();
    if (r.Mant + 1 < (uint64_t{1} << RealMantBits)) ++r.Mant;
    return r;
}

TEST_F(CornerOrder, OrderIsTheExactOneOnDegenerateCorners) {
    // Small grids put many corners at one angle from the centre, on one line and at the centre
    // itself; a coordinate a bit off, tenths (no Real holds them exactly) and far exponents
    // leave ties that only the exact values break.
    std::mt19937_64 random(32);
    int reordered = 0;
    for (int round = 0; round < 3000; ++round) {
        const int kind = round % 5;
        auto coordinate = [&]() -> Real {
            const int k = static_cast<int>(random() % 5) - 2;
            switch (kind) {
            case 0:
                return Real(k);
            case 1:
                return Real(k * 1000 + static_cast<int>(random() % 3));
            case 2:
                return Real(k) / Real(10);
            case 3:
                return k < 0 ? -NextUp(Real(-k)) : NextUp(Real(k));
            default:
                return Real(k) * Real(1 << 30) * Real(1 << 30) + Real(k);
            }
        };
        std::vector<std::pair<Real, Real>> points;
        const int count = 4 + static_cast<int>(random() % 12);
        for (int k = 0; k < 40 && int(points.size()) < count; ++k) {
            std::pair<Real, Real> p = {coordinate(), coordinate()};
            if (kind == 3 && random() % 2) p = {Real(static_cast<int>(random() % 5) - 2), p.second};
            bool seen = false;
            for (const auto& q : points)
                seen = seen || (q.first == p.first && q.second == p.second);
            if (!seen) points.push_back(p);
        }
        if (points.size() < 4) continue;
        SetCorners(points);
        std::vector<int16_t> walk;
        for (int16_t i = 1; i <= SectionCount; ++i) walk.push_back(i);
        std::shuffle(walk.begin(), walk.end(), random);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const std::vector<int16_t> expected = ReferenceOrder(walk);
        reordered += expected != walk;
        ASSERT_EQ(Ordered(walk), expected);
        ASSERT_EQ(CornersCrossed(walk.data(), int(walk.size())), !SimpleInPlane(walk));
    }
    EXPECT_GT(reordered, 1000);
}

} // namespace
