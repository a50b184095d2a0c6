#include "geometry.h"
#include "model.h"
#include "picture.h"
#include "step.h"

void DrawWireframe() {
    SetColor(Green);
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
            Line(a.X, a.Y, b.X, b.Y);
            // The mirror entry would draw the same edge again.
            DrawMatrix[j][i] = 0;
        }
    }
    CurrentStep = {};
}
