#include "geometry.h"
#include "hidden.h"
#include "model.h"
#include "picture.h"
#include "step.h"

DrawnEdge DrawnEdges[MaxVertices * MaxVertices];
int DrawnEdgeCount = 0;

void DrawWireframe() {
    SetColor(Green);
    DrawnEdgeCount = 0;
    const int count = UsedVertexCount();
    // Each vertex is projected once, when an edge first needs it: the same points, and an
    // error from the same vertex at the same moment, as projecting both ends of every edge.
    ScreenPoint projected[MaxVertices + 1];
    bool known[MaxVertices + 1] = {};
    auto at = [&](int v) {
        if (!known[v]) {
            CurrentStep = {ComputingVertex, static_cast<int16_t>(v), 0};
            projected[v] = ProjectPoint(VertexX[v], VertexY[v], VertexZ[v]);
            known[v] = true;
        }
        return projected[v];
    };
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (DrawMatrix[i][j] != 1) continue;
            ScreenPoint a = at(i);
            ScreenPoint b = at(j);
            const bool hidden = EdgeHidden(i, j);
            DrawnEdges[DrawnEdgeCount++] = {uint8_t(i), uint8_t(j), hidden, a, b};
            // With hidden edges the visible ones are drawn after them, over them.
            if (!HiddenDashedOn) Line(a.X, a.Y, b.X, b.Y);
            // The mirror entry would draw the same edge again.
            DrawMatrix[j][i] = 0;
        }
    }
    CurrentStep = {};
    if (!HiddenDashedOn) return;
    for (int pass = 0; pass < 2; ++pass) {
        const bool hidden = pass == 0;
        SetLineStyle(hidden ? DashedLn : SolidLn, 0, NormWidth);
        for (int e = 0; e < DrawnEdgeCount; ++e)
            if (DrawnEdges[e].Hidden == hidden)
                Line(DrawnEdges[e].A.X, DrawnEdges[e].A.Y, DrawnEdges[e].B.X, DrawnEdges[e].B.Y);
    }
}
