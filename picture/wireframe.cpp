#include "geometry.h"
#include "hidden.h"
#include "model.h"
#include "picture.h"
#include "step.h"

namespace {

// Whether entry i-j is drawn: entries equal to 1, the mirror of one drawn before it in the
// matrix's order left out (an entry i-j with j < i whose j-i is 1). A vertex's own entry is
// its own mirror, drawn with the first picture and then taken as drawn.
bool Drawn(const Model& model, bool again, int i, int j) {
    const auto& m = model.EdgeMatrix;
    if (m[i][j] != 1) return false;
    if (i == j) return !again;
    return j > i || m[j][i] != 1;
}

} // namespace

void DrawWireframe(Picture& picture, const Model& model, const Projection& projection) {
    SetColor(Green);
    const bool again = picture.WireframeDrawn;
    picture.WireframeDrawn = true;
    picture.EdgeCount = 0;
    const bool dashed = picture.Hidden.DashedOn;
    const int count = UsedVertexCount(model);
    // Each vertex is projected once, when an edge first needs it: the same points, and an
    // error from the same vertex at the same moment, as projecting both ends of every edge.
    ScreenPoint projected[MaxVertices + 1];
    bool known[MaxVertices + 1] = {};
    auto at = [&](int v) {
        if (!known[v]) {
            CurrentStep = {ComputingVertex, static_cast<int16_t>(v), 0};
            projected[v] =
                ProjectPoint(projection, model.VertexX[v], model.VertexY[v], model.VertexZ[v]);
            known[v] = true;
        }
        return projected[v];
    };
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (!Drawn(model, again, i, j)) continue;
            ScreenPoint a = at(i);
            ScreenPoint b = at(j);
            const bool hidden = EdgeHidden(picture.Hidden, i, j);
            picture.Edges[picture.EdgeCount++] = {uint8_t(i), uint8_t(j), hidden, a, b};
            // With hidden edges the visible ones are drawn after them, over them.
            if (!dashed) Line(a.X, a.Y, b.X, b.Y);
        }
    }
    CurrentStep = {};
    if (!dashed) return;
    for (int pass = 0; pass < 2; ++pass) {
        const bool hidden = pass == 0;
        SetLineStyle(hidden ? DashedLn : SolidLn, 0, NormWidth);
        for (int e = 0; e < picture.EdgeCount; ++e) {
            const DrawnEdge& edge = picture.Edges[e];
            if (edge.Hidden == hidden) Line(edge.A.X, edge.A.Y, edge.B.X, edge.B.Y);
        }
    }
}
