#include "geometry.h"
#include "model.h"
#include "picture.h"
#include "step.h"

void DrawWireframe() {
    SetColor(Green);
    const int count = UsedVertexCount();
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (DrawMatrix[i][j] != 1) continue;
            CurrentStep = {ComputingVertex, static_cast<int16_t>(i), 0};
            ScreenPoint a = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
            CurrentStep = {ComputingVertex, static_cast<int16_t>(j), 0};
            ScreenPoint b = ProjectPoint(VertexX[j], VertexY[j], VertexZ[j]);
            Line(a.X, a.Y, b.X, b.Y);
            // The mirror entry would draw the same edge again.
            DrawMatrix[j][i] = 0;
        }
    }
    CurrentStep = {};
}
