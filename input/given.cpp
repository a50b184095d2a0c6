#include "given.h"

#include "console.h"
#include "exact_model.h"
#include "model.h"
#include "runerror.h"
#include "solid.h"

#include <cstring>

namespace {

// A point both ways: exact where the model's coordinates are, and as near as a long double
// comes, for a solid whose exact coordinates are not known.
struct PointValue {
    Surd Exact[3];
    long double Near[3] = {};
};

long double NearOf(const mpq_class& value) {
    const mpf_class wide(value, 128);
    const double high = wide.get_d();
    const double low = mpf_class(wide - high, 128).get_d();
    return (long double)high + low;
}

// The model of the problem and its exact values.
struct Given {
    const Statement& Problem;
    const ::Model& Model;
    const ExactModel& Exact;
};

PointValue VertexValue(const Given& given, int v) {
    PointValue p;
    const SurdPoint& exact = given.Exact.Vertices[v];
    p.Exact[0] = exact.X;
    p.Exact[1] = exact.Y;
    p.Exact[2] = exact.Z;
    const Model& model = given.Model;
    const Real reals[3] = {model.VertexX[v], model.VertexY[v], model.VertexZ[v]};
    for (int c = 0; c < 3; ++c)
        p.Near[c] = given.Problem.HasSolid ? given.Exact.Near[v][c] : ToDouble(reals[c]);
    return p;
}

PointValue Evaluate(const Given& given, const GivenPoint& point,
                    const std::vector<PointValue>& earlier) {
    PointValue p;
    switch (point.Kind) {
    case GivenVertex:
        return VertexValue(given, point.Vertex);
    case GivenAlias:
        return earlier[size_t(point.From)];
    case GivenOnSegment: {
        // X + (Y - X) * m / (m + n)
        const PointValue &x = earlier[size_t(point.From)], &y = earlier[size_t(point.To)];
        const mpq_class share = point.M / (point.M + point.N);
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

Real Nearest(const ExactModel& exact, const PointValue& p, int c) {
    if (exact.Known) return RoundToReal(p.Exact[c]);
    Real out;
    if (!NearestReal(p.Near[c], out)) RunError(ErrorRealOverflow, SiteRealAdd);
    return out;
}

} // namespace

int PlaceGivenPoints(const Statement& problem, Model& model, ExactModel& exact) {
    const Given given{problem, model, exact};
    std::vector<PointValue> values;
    for (const GivenPoint& point : problem.Points) values.push_back(Evaluate(given, point, values));
    for (int k = 1; k <= 3; ++k) {
        const int index = problem.Plane[k - 1];
        const PointValue& p = values[size_t(index)];
        model.PlanePoints[k] = {Nearest(exact, p, 0), Nearest(exact, p, 1), Nearest(exact, p, 2)};
        exact.PlanePoints[k] = {p.Exact[0], p.Exact[1], p.Exact[2]};
        std::strcpy(model.PlanePointNames[k], problem.Points[size_t(index)].Name.c_str());
    }
    for (int k = 2; k <= 3; ++k)
        for (int e = 1; e < k; ++e) {
            const ModelPoint &a = model.PlanePoints[k], &b = model.PlanePoints[e];
            if (a.X == b.X && a.Y == b.Y && a.Z == b.Z) return e * 10 + k;
        }
    return 0;
}

void PlaceGivenPlane(const Statement& problem, Model& model, ExactModel& exact) {
    const int same = PlaceGivenPoints(problem, model, exact);
    if (same == 0) return;
    WriteErrorLine("polysection: --plane «" + problem.PlaneText +
                   "»: " + std::to_string(same / 10) + "-я и " + std::to_string(same % 10) +
                   "-я точки совпадают: через меньше чем три различные точки плоскость не "
                   "провести");
    throw QuietExit{ExitUsage};
}
