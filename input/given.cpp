#include "given.h"

#include "console.h"
#include "exact_model.h"
#include "model.h"
#include "names.h"
#include "runerror.h"
#include "solid.h"

#include <cstring>

const Statement* GivenProblem;

namespace {

constexpr int UsageFailed = 2;

// A point both ways: exact where the model's coordinates are, and as near as a long double
// comes, for a solid whose exact coordinates are not known.
struct PointValue {
    Surd Exact[3];
    long double Near[3] = {};
};

long double NearOf(const Rational& value) {
    const double high = value.convert_to<double>();
    const double low = Rational(value - Rational(high)).convert_to<double>();
    return (long double)high + low;
}

PointValue VertexValue(int v) {
    PointValue p;
    const SurdPoint& exact = ExactVertices[v];
    p.Exact[0] = exact.X;
    p.Exact[1] = exact.Y;
    p.Exact[2] = exact.Z;
    const Real reals[3] = {VertexX[v], VertexY[v], VertexZ[v]};
    for (int c = 0; c < 3; ++c)
        p.Near[c] = GivenProblem->HasSolid ? SolidNear[v][c] : ToDouble(reals[c]);
    return p;
}

PointValue Evaluate(const GivenPoint& point, const std::vector<PointValue>& earlier) {
    PointValue p;
    switch (point.Kind) {
    case GivenVertex:
        return VertexValue(point.Vertex);
    case GivenAlias:
        return earlier[size_t(point.From)];
    case GivenOnSegment: {
        // X + (Y - X) * m / (m + n)
        const PointValue &x = earlier[size_t(point.From)], &y = earlier[size_t(point.To)];
        const Rational share = point.M / (point.M + point.N);
        const long double nearShare = NearOf(share);
        for (int c = 0; c < 3; ++c) {
            p.Exact[c] = x.Exact[c] + (y.Exact[c] - x.Exact[c]) * MakeSurd(share);
            p.Near[c] = x.Near[c] + (y.Near[c] - x.Near[c]) * nearShare;
        }
        return p;
    }
    case GivenCoordinates:
        for (int c = 0; c < 3; ++c) {
            p.Exact[c] = MakeSurd(point.Coords[c]);
            p.Near[c] = NearOf(point.Coords[c]);
        }
        return p;
    }
    return p;
}

Real Nearest(const PointValue& p, int c) {
    if (ExactKnown) return RoundToReal(p.Exact[c]);
    Real out;
    if (!NearestReal(p.Near[c], out)) RunError(205, SiteRealAdd);
    return out;
}

} // namespace

int PlaceGivenPoints() {
    const Statement& problem = *GivenProblem;
    std::vector<PointValue> values;
    for (const GivenPoint& point : problem.Points) values.push_back(Evaluate(point, values));
    for (int k = 1; k <= 3; ++k) {
        const int index = problem.Plane[k - 1];
        const PointValue& p = values[size_t(index)];
        PlanePoints[k] = {Nearest(p, 0), Nearest(p, 1), Nearest(p, 2)};
        ExactPlanePoints[k] = {p.Exact[0], p.Exact[1], p.Exact[2]};
        std::strcpy(PlanePointNames[k], problem.Points[size_t(index)].Name.c_str());
    }
    for (int k = 2; k <= 3; ++k)
        for (int e = 1; e < k; ++e) {
            const ModelPoint &a = PlanePoints[k], &b = PlanePoints[e];
            if (a.X == b.X && a.Y == b.Y && a.Z == b.Z) return e * 10 + k;
        }
    return 0;
}

void PlaceGivenPlane() {
    const int same = PlaceGivenPoints();
    if (same == 0) return;
    WriteErrorLine("polysection: --plane «" + GivenProblem->PlaneText +
                   "»: " + std::to_string(same / 10) + "-я и " + std::to_string(same % 10) +
                   "-я точки совпадают: через меньше чем три различные точки плоскость не "
                   "провести");
    throw QuietExit{UsageFailed};
}
