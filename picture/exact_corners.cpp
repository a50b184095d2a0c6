/*
 * Checks the corners found by the walk against a section decided exactly, and replaces them when
 * the two disagree. SettleCorners gets the exact cut, then Correspond pairs each walk corner with
 * an exact one through ExactImage. A full pairing leaves the section as it is and records only the
 * exact corners in walk order and their measure. Otherwise the section's points, edges and count
 * and the corner list are rewritten from the exact cut.
 */
#include "exact_corners.h"

#if POLYSECTION_EXACT
#include "model.h"

#include <algorithm>
#include <cmath>

namespace {

bool SamePoint(const SurdPoint& a, const SurdPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

double Distance2(const Model& m, const ModelPoint& p, int v) {
    const double x = ToDouble(p.X) - ToDouble(m.VertexX[v]),
                 y = ToDouble(p.Y) - ToDouble(m.VertexY[v]),
                 z = ToDouble(p.Z) - ToDouble(m.VertexZ[v]);
    return x * x + y * y + z * z;
}

// The exact corner the walk's corner index stands for, or -1: the crossing of its edge, else
// the end of its edge that lies on the plane (the nearer when both do).
int ExactImage(const Model& model, const ExactModel& exact, const Section& section,
               const ExactCut& cut, int index) {
    const int i = section.Edges[index][0], j = section.Edges[index][1];
    const int si = cut.Side[i], sj = cut.Side[j];
    int vertex = 0;
    // The ends lie strictly on opposite sides, so the crossing is looked up by its edge, lower
    // vertex number first: edge 7-3 is sought as From 3, To 7.
    if (si * sj < 0) {
        const int from = std::min(i, j), to = std::max(i, j);
        for (size_t n = 0; n < cut.Corners.size(); ++n) {
            const ExactCorner& c = cut.Corners[n];
            if (c.From == from && c.To == to && CornerVertex(c) == 0) return int(n);
        }
        return -1;
    }
    if (si == 0 && sj == 0)
        vertex =
            Distance2(model, section.Points[index], i) <= Distance2(model, section.Points[index], j)
                ? i
                : j;
    else if (si == 0)
        vertex = i;
    else if (sj == 0)
        vertex = j;
    else
        return -1;
    // A vertex is matched by its exact coordinates, not by edge, since several edges can meet
    // there.
    for (size_t n = 0; n < cut.Corners.size(); ++n)
        if (SamePoint(cut.Corners[n].Point, exact.Vertices[vertex])) return int(n);
    return -1;
}

// The walk's corners correspond one to one to the exact corners: drawn gets them in the
// walk's order.
bool Correspond(const Model& model, const ExactModel& exact, const Section& section,
                const ExactCut& cut, const int16_t* corners, int count,
                std::vector<ExactCorner>& drawn) {
    // Equal counts, with no exact corner taken twice below, make the pairing one to one and leave
    // no exact corner over.
    if (size_t(count) != cut.Corners.size()) return false;
    std::vector<bool> taken(cut.Corners.size(), false);
    drawn.clear();
    for (int c = 0; c < count; ++c) {
        const int image = ExactImage(model, exact, section, cut, corners[c]);
        if (image < 0 || taken[size_t(image)]) return false;
        taken[size_t(image)] = true;
        drawn.push_back(cut.Corners[size_t(image)]);
    }
    return true;
}

} // namespace

int SettleCorners(const Model& model, const ExactModel& exact, Section& section, int16_t* corners,
                  int count, SettledCut& settled) {
    settled = SettledCut();
    if (!exact.Known) return count;
    const int vertices = UsedVertexCount(model);
    settled.Cut = DecideSection(exact.Vertices, vertices, model.EdgeMatrix, exact.PlanePoints);
    // The walk's corners stand here too, and Known stays false although Cut is already filled.
    if (!settled.Cut.Convex) return count;
    settled.Known = true;
    if (Correspond(model, exact, section, settled.Cut, corners, count, settled.Drawn)) {
        settled.Measure = MeasureCut(settled.Drawn.data(), count);
        return count;
    }

    settled.Mended = true;
    settled.Drawn = settled.Cut.Corners;
    settled.Measure = MeasureCut(settled.Drawn.data(), int(settled.Drawn.size()));
    const int n = int(settled.Drawn.size());
    // Section slots start at 1 and corners at 0: a walk of 4 against an exact cut of 3 fills slots
    // 1 to 3, sets corners to 1, 2, 3 and clears the edges from slot 4 on.
    for (int c = 0; c < n; ++c) {
        const ExactCorner& corner = settled.Drawn[size_t(c)];
        section.Points[c + 1] = {RoundToReal(corner.Point.X), RoundToReal(corner.Point.Y),
                                 RoundToReal(corner.Point.Z)};
        section.Edges[c + 1][0] = corner.From;
        section.Edges[c + 1][1] = corner.To;
        corners[c] = int16_t(c + 1);
    }
    // With no section the first slot is the zero point, as the walk leaves it.
    if (n == 0) {
        section.Points[1] = ModelPoint();
        corners[0] = 1;
    }
    for (int c = n + 1; c <= MaxSectionPoints; ++c) section.Edges[c][0] = section.Edges[c][1] = 0;
    section.Count = int16_t(n);
    return n;
}
#endif
