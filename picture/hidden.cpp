#include "hidden.h"

#include "hull.h"
#include "model.h"
#include "picture.h"
#include "view.h"

bool HiddenDashedOn = false;
HullResult HiddenHull;

namespace {

bool Judged = false;
bool HullKnown = false; // the hull depends on the model alone: judged once a run
uint64_t Front = 0;

bool AtVertex(const ModelPoint& p, int v) {
    return v >= 1 && v <= MaxVertices && p.X == VertexX[v] && p.Y == VertexY[v] &&
           p.Z == VertexZ[v];
}

// The faces a section corner lies on: those of its edge, or all of its vertex's when the
// plane passes through the vertex.
uint64_t CornerFaces(int corner) {
    const int index = PolygonCorners[corner];
    const int i = SectionEdges[index][0], j = SectionEdges[index][1];
    const ModelPoint& p = SectionPoints[index];
    uint64_t faces = EdgeFaces(i, j);
    if (AtVertex(p, i)) faces |= VertexFaces(i);
    if (AtVertex(p, j)) faces |= VertexFaces(j);
    return faces;
}

} // namespace

void PrepareHidden() {
    Judged = false;
    if (!HiddenDashedOn) return;
    if (!HullKnown) HiddenHull = ComputeHull();
    HullKnown = true;
    if (HiddenHull.Fault != HullOk) return;
    if (CurrentView == ViewStandard) SetStandardEye();
    Front = FrontFaces();
    Judged = true;
}

bool EdgeHidden(int i, int j) {
    if (!Judged) return false;
    const uint64_t faces = EdgeFaces(i, j);
    return faces != 0 && (faces & Front) == 0;
}

bool SideHidden(int a, int b) {
    if (!Judged) return false;
    // A side lies on the faces both its corners lie on; none found leaves it solid.
    const uint64_t faces = CornerFaces(a) & CornerFaces(b);
    return faces != 0 && (faces & Front) == 0;
}

void ResetHidden() {
    HiddenDashedOn = false;
    HiddenHull = HullResult();
    Judged = false;
    HullKnown = false;
    Front = 0;
}
