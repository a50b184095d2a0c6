// The hull's judgement against a reference: every triple tried against every vertex, each sign
// worked in unbounded integers, on random models full of coplanar and collinear vertices,
// repeated points, coordinates a bit apart and exponents far apart.
#include "exact_sign.h"
#include "hull.h"
#include "model.h"
#include "view.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Integer = boost::multiprecision::cpp_int;

// Every Real times 2^300 is an integer: its lowest bit is at least 2^-167.
Integer Exactly(Real r) {
    if (r.Exp == 0) return 0;
    Integer value = Integer(r.Mant) << (r.Exp - 168 + 300);
    return r.Neg ? Integer(-value) : value;
}

struct ExactPoint {
    Integer P[3];
};

ExactPoint Exactly(const Real p[3]) {
    return {{Exactly(p[0]), Exactly(p[1]), Exactly(p[2])}};
}

int Sign(const Integer& value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// det[b - a; c - a; w], with w = d - a when d is a point.
int ReferenceSign(const ExactPoint& a, const ExactPoint& b, const ExactPoint& c,
                  const ExactPoint& d, bool dIsPoint) {
    Integer u[3], v[3], w[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = b.P[k] - a.P[k];
        v[k] = c.P[k] - a.P[k];
        w[k] = dIsPoint ? Integer(d.P[k] - a.P[k]) : d.P[k];
    }
    return Sign(w[0] * (u[1] * v[2] - u[2] * v[1]) + w[1] * (u[2] * v[0] - u[0] * v[2]) +
                w[2] * (u[0] * v[1] - u[1] * v[0]));
}

// The hull as its definitions read, with nothing left out: the faces are the vertex sets of
// planes through three vertices with all the others on one side, in the order of their first
// triple; a face's edges the pairs with its other vertices strictly on one side.
struct Reference {
    HullResult Result;
    std::vector<uint32_t> Faces;
    std::vector<int> A, B, C, Others;
    uint64_t FacesOfEdge[MaxVertices + 1][MaxVertices + 1] = {};
};

Reference ReferenceHull() {
    Reference h;
    const int n = UsedVertexCount();
    if (n < 4) {
        h.Result = {HullFewVertices, 0, 0};
        return h;
    }
    ExactPoint p[MaxVertices + 1];
    for (int v = 1; v <= n; ++v) {
        const Real r[3] = {VertexX[v], VertexY[v], VertexZ[v]};
        p[v] = Exactly(r);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (p[i].P[0] == p[j].P[0] && p[i].P[1] == p[j].P[1] && p[i].P[2] == p[j].P[2]) {
                h.Result = {HullSamePoints, i, j};
                return h;
            }
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int c = b + 1; c <= n; ++c) {
                int positive = 0, negative = 0;
                uint32_t on = 1u << a | 1u << b | 1u << c;
                for (int d = 1; d <= n; ++d) {
                    if (d == a || d == b || d == c) continue;
                    const int s = ReferenceSign(p[a], p[b], p[c], p[d], true);
                    positive += s > 0;
                    negative += s < 0;
                    if (s == 0) on |= 1u << d;
                }
                if ((positive > 0) == (negative > 0)) continue;
                if (std::find(h.Faces.begin(), h.Faces.end(), on) != h.Faces.end()) continue;
                h.Faces.push_back(on);
                h.A.push_back(a), h.B.push_back(b), h.C.push_back(c);
                h.Others.push_back(positive > 0 ? 1 : -1);
            }
    if (h.Faces.empty()) {
        h.Result = {HullFlat, 0, 0};
        return h;
    }
    for (size_t f = 0; f < h.Faces.size(); ++f) {
        const uint32_t face = h.Faces[f];
        int apex = 1;
        while (face & (1u << apex)) ++apex;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                if (!(face & (1u << i)) || !(face & (1u << j))) continue;
                int positive = 0, negative = 0, zero = 0;
                for (int m = 1; m <= n; ++m) {
                    if (m == i || m == j || !(face & (1u << m))) continue;
                    const int s = ReferenceSign(p[i], p[j], p[m], p[apex], true);
                    positive += s > 0, negative += s < 0, zero += s == 0;
                }
                if (zero == 0 && (positive == 0 || negative == 0))
                    h.FacesOfEdge[i][j] = h.FacesOfEdge[j][i] |= uint64_t{1} << f;
            }
    }
    for (int i = 1; i <= n; ++i) {
        bool onEdge = false;
        for (int j = 1; j <= n; ++j) onEdge = onEdge || h.FacesOfEdge[i][j] != 0;
        if (!onEdge) {
            h.Result = {HullInner, i, 0};
            return h;
        }
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const bool hull = h.FacesOfEdge[i][j] != 0;
            const bool model = DrawMatrix[i][j] == 1 || DrawMatrix[j][i] == 1;
            if (hull != model) {
                h.Result = {hull ? HullMissingEdge : HullExtraEdge, i, j};
                return h;
            }
        }
    return h;
}

uint64_t ReferenceFront(const Reference& h, const Real eye[3]) {
    uint64_t front = 0;
    for (size_t f = 0; f < h.Faces.size(); ++f) {
        const Real a[3] = {VertexX[h.A[f]], VertexY[h.A[f]], VertexZ[h.A[f]]};
        const Real b[3] = {VertexX[h.B[f]], VertexY[h.B[f]], VertexZ[h.B[f]]};
        const Real c[3] = {VertexX[h.C[f]], VertexY[h.C[f]], VertexZ[h.C[f]]};
        const int s = ReferenceSign(Exactly(a), Exactly(b), Exactly(c), Exactly(eye), false);
        if (s * h.Others[f] < 0) front |= uint64_t{1} << f;
    }
    return front;
}

Real Power(int exponent) {
    Real r(1);
    for (int k = 0; k < exponent; ++k) r = r * Real(2);
    for (int k = 0; k > exponent; --k) r = r / Real(2);
    return r;
}

// One unit of the last place up: the significand's next value, or the smallest Real after 0.
Real NextUp(Real r) {
    if (r.Exp == 0) return MinPosReal();
    if (r.Neg) return r; // the generators nudge non-negative values only
    if (r.Mant + 1 < (uint64_t{1} << RealMantBits)) ++r.Mant;
    return r;
}

enum Kind { SmallGrid, WideGrid, Ring, Tenths, FarExponents, Nudged, KindCount };

// A coordinate of the given kind; the grids repeat points and put many on one plane or line.
Real Coordinate(Kind kind, std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % unsigned(n)); };
    switch (kind) {
    case SmallGrid:
    case Nudged:
        return Real(pick(3));
    case WideGrid:
        return Real(pick(2001) - 1000);
    case Tenths:
        return Real(pick(4)) / Real(10);
    case FarExponents: {
        static const Real scales[] = {Power(120), Power(-120), Real(1), Power(60) + Real(1)};
        return Real(pick(3)) * scales[pick(4)];
    }
    default:
        return Real(0);
    }
}

void SetRandomModel(Kind kind, int n, std::mt19937& random) {
    ResetModel();
    VertexCount = static_cast<int8_t>(n);
    for (int v = 1; v <= n; ++v) {
        if (kind == Ring) {
            // A zig-zag ring with its points rounded to integers, two decagons' worth of faces.
            const double a = 2 * M_PI * v / n;
            VertexX[v] = Real(static_cast<int32_t>(300 * std::cos(a)));
            VertexY[v] = Real(static_cast<int32_t>(220 * std::sin(a)));
            VertexZ[v] = Real(v % 2 == 0 ? 10 : 190 + static_cast<int32_t>(random() % 2));
            continue;
        }
        VertexX[v] = Coordinate(kind, random);
        VertexY[v] = Coordinate(kind, random);
        VertexZ[v] = Coordinate(kind, random);
    }
    if (kind == Nudged) {
        const int v = 1 + static_cast<int>(random() % unsigned(n));
        Real* axis[] = {VertexX, VertexY, VertexZ};
        Real& r = axis[random() % 3][v];
        r = NextUp(r);
    }
}

void ExpectSameHull(const Reference& h) {
    const HullResult r = ComputeHull();
    ASSERT_EQ(r.Fault, h.Result.Fault);
    ASSERT_EQ(r.First, h.Result.First);
    ASSERT_EQ(r.Second, h.Result.Second);
    const int n = UsedVertexCount();
    for (int i = 1; i <= n; ++i) {
        uint64_t faces = 0;
        for (size_t f = 0; f < h.Faces.size(); ++f)
            if (h.Faces[f] & (1u << i)) faces |= uint64_t{1} << f;
        ASSERT_EQ(VertexFaces(i), faces) << i;
        for (int j = 1; j <= n; ++j)
            ASSERT_EQ(EdgeFaces(i, j), h.FacesOfEdge[i][j]) << i << "-" << j;
    }
}

TEST(HullReference, RandomModelsJudgedAsEveryTripleAgainstEveryVertexJudgesThem) {
    std::mt19937 random(26032);
    int passed = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const Kind kind = static_cast<Kind>(trial % KindCount);
        const int n = 4 + static_cast<int>(random() % (MaxVertices - 3));
        SetRandomModel(kind, n, random);
        // The model's edges are its hull's, one of them sometimes dropped or one added.
        const Reference first = ReferenceHull();
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) DrawMatrix[i][j] = first.FacesOfEdge[i][j] != 0;
        if (trial % 3 == 1) {
            const int i = 1 + static_cast<int>(random() % unsigned(n));
            const int j = 1 + static_cast<int>(random() % unsigned(n));
            if (i != j) DrawMatrix[i][j] = DrawMatrix[j][i] = !DrawMatrix[i][j];
        }
        const Reference h = ReferenceHull();
        SCOPED_TRACE(::testing::Message()
                     << "trial " << trial << ", kind " << kind << ", " << n << " vertices");
        ExpectSameHull(h);
        if (h.Result.Fault != HullOk) continue;
        ++passed;
        // Eyes of every kind, and eyes along a face's own plane, where the sign is zero.
        for (int e = 0; e < 6; ++e) {
            if (e < 3) {
                ViewEye[0] = Coordinate(kind == Ring ? WideGrid : kind, random);
                ViewEye[1] = Coordinate(kind == Ring ? WideGrid : kind, random);
                ViewEye[2] = Coordinate(kind == Ring ? WideGrid : kind, random);
            } else {
                const size_t f = random() % h.Faces.size();
                ViewEye[0] = VertexX[h.B[f]] - VertexX[h.A[f]];
                ViewEye[1] = VertexY[h.B[f]] - VertexY[h.A[f]];
                ViewEye[2] = VertexZ[h.B[f]] - VertexZ[h.A[f]];
            }
            ASSERT_EQ(FrontFaces(), ReferenceFront(h, ViewEye)) << "eye " << e;
        }
    }
    // The generators reach the judged case too, not only the faults.
    EXPECT_GT(passed, 100);
}

// Single signs, each through whichever stage decides it: the filter, the 128-bit integers
// when the coordinates sit within 40 bits of one another, the wide integers otherwise.
TEST(HullReference, SignsAgreeWithUnboundedIntegersAtEveryStage) {
    std::mt19937 random(3219);
    const Real extremes[] = {MaxReal(), -MaxReal(), MinPosReal(), Real(0), Real(1), Power(-128)};
    int zeros = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const Kind kind = static_cast<Kind>(trial % KindCount);
        Real p[4][3];
        for (auto& point : p)
            for (Real& r : point)
                r = trial % 7 == 6 ? extremes[random() % 6]
                                   : Coordinate(kind == Ring ? WideGrid : kind, random);
        if (kind == Nudged) p[3][random() % 3] = NextUp(p[3][random() % 3]);
        if (trial % 7 == 5) {
            // A parallelogram of whole numbers up to 2^39, the widest the 128-bit integers
            // take, its fourth corner sometimes a unit off the plane.
            auto big = [&] {
                const int64_t v = static_cast<int64_t>(random() % (uint64_t{1} << 39));
                Real r;
                EXPECT_TRUE(TryRoundToReal(random() % 2 == 0, UInt128(v), 0, r));
                return r;
            };
            for (int k = 0; k < 3; ++k) {
                p[0][k] = big(), p[1][k] = big(), p[2][k] = big();
                p[3][k] = p[1][k] + p[2][k] - p[0][k];
            }
            if (random() % 2) p[3][random() % 3] = p[3][random() % 3] + Real(1);
        }
        const int expected =
            ReferenceSign(Exactly(p[0]), Exactly(p[1]), Exactly(p[2]), Exactly(p[3]), true);
        zeros += expected == 0;
        ASSERT_EQ(OrientSign(p[0], p[1], p[2], p[3]), expected) << "trial " << trial;
        // The integers alone, on signs the filter would have decided too.
        ASSERT_EQ(ExactSign(p[0], p[1], p[2], p[3], true), expected) << "trial " << trial;
        ASSERT_EQ(FacingSign(p[0], p[1], p[2], p[3]),
                  ReferenceSign(Exactly(p[0]), Exactly(p[1]), Exactly(p[2]), Exactly(p[3]), false))
            << "trial " << trial;
    }
    EXPECT_GT(zeros, 1000);
}

} // namespace
