#include "hidden.h"

#include "hull.h"
#include "model.h"
#include "picture.h"
#include "view.h"

namespace {

bool AtVertex(const Model& m, const ModelPoint& p, int v) {
    return v >= 1 && v <= MaxVertices && p.X == m.VertexX[v] && p.Y == m.VertexY[v] &&
           p.Z == m.VertexZ[v];
}

// The faces a section corner lies on: those of its edge, or all of its vertex's when the
// plane passes through the vertex.
uint64_t CornerFaces(const Hull& hull, const Model& model, const Section& section,
                     const Polygon& polygon, int corner) {
    const int index = polygon.Corners[corner];
    const int i = section.Edges[index][0], j = section.Edges[index][1];
    const ModelPoint& p = section.Points[index];
    uint64_t faces = EdgeFaces(hull, i, j);
    if (AtVertex(model, p, i)) faces |= VertexFaces(hull, i);
    if (AtVertex(model, p, j)) faces |= VertexFaces(hull, j);
    return faces;
}

} // namespace

void PrepareHidden(HiddenEdges& hidden, const Model& model, Projection& projection) {
    hidden.Judged = false;
    if (!hidden.DashedOn) return;
    if (!hidden.HullKnown) hidden.Hull = ComputeHull(model);
    hidden.HullKnown = true;
    if (hidden.Hull.Result.Fault != HullOk) return;
    if (projection.Kind == ViewStandard) SetStandardEye(projection);
    hidden.Front = FrontFaces(hidden.Hull, model, projection.Eye);
    hidden.Judged = true;
}

bool EdgeHidden(const HiddenEdges& hidden, int i, int j) {
    if (!hidden.Judged) return false;
    const uint64_t faces = EdgeFaces(hidden.Hull, i, j);
    return faces != 0 && (faces & hidden.Front) == 0;
}

bool SideHidden(const HiddenEdges& hidden, const Model& model, const Section& section,
                const Polygon& polygon, int a, int b) {
    if (!hidden.Judged) return false;
    // A side lies on the faces both its corners lie on; none found leaves it solid.
    const uint64_t faces = CornerFaces(hidden.Hull, model, section, polygon, a) &
                           CornerFaces(hidden.Hull, model, section, polygon, b);
    return faces != 0 && (faces & hidden.Front) == 0;
}
