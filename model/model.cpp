#include "model.h"
#include "names.h"
#include "step.h"

int8_t VertexCount;
Real VertexX[MaxVertices + 1];
Real VertexY[MaxVertices + 1];
Real VertexZ[MaxVertices + 1];
uint8_t EdgeMatrix[MaxVertices + 1][MaxVertices + 1];
uint8_t DrawMatrix[MaxVertices + 1][MaxVertices + 1];
uint8_t ModelMatrix[MaxVertices + 1][MaxVertices + 1];
ModelPoint PlanePoints[4];
PlaneCoefficients CuttingPlane;
ModelPoint SectionPoints[MaxSectionPoints + 1];
int16_t SectionCount;
uint8_t SectionEdges[MaxSectionPoints + 1][2];

int UsedVertexCount() {
    if (VertexCount < 0) return 0;
    return VertexCount > MaxVertices ? MaxVertices : VertexCount;
}

void ResetModel() {
    CurrentStep = {};
    VertexCount = 0;
    for (int i = 0; i <= MaxVertices; ++i) {
        VertexX[i] = VertexY[i] = VertexZ[i] = Real();
        for (int j = 0; j <= MaxVertices; ++j)
            EdgeMatrix[i][j] = DrawMatrix[i][j] = ModelMatrix[i][j] = 0;
    }
    for (auto& p : PlanePoints) p = ModelPoint();
    CuttingPlane = PlaneCoefficients();
    for (auto& p : SectionPoints) p = ModelPoint();
    SectionCount = 0;
    for (auto& edge : SectionEdges) edge[0] = edge[1] = 0;
    ResetNames();
}
