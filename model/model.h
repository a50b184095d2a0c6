// The global tables of one run. Every table is 1-based (slot 0 unused), fixed in size,
// and holds zero when the run starts.
#pragma once

#include "real.h"

#include <cstdint>

constexpr int MaxVertices = 20;
// The walk removes at most 190 vertex pairs and 20 diagonal entries, each giving at most
// one section point.
constexpr int MaxSectionPoints = MaxVertices * (MaxVertices - 1) / 2 + MaxVertices;

// PolyhedronModel
extern int8_t VertexCount;
extern Real VertexX[MaxVertices + 1];
extern Real VertexY[MaxVertices + 1];
extern Real VertexZ[MaxVertices + 1];
extern uint8_t EdgeMatrix[MaxVertices + 1][MaxVertices + 1];
extern uint8_t DrawMatrix[MaxVertices + 1][MaxVertices + 1];
// The matrix as the model gave it, which the walk and the drawing do not touch: what the
// model writer writes.
extern uint8_t ModelMatrix[MaxVertices + 1][MaxVertices + 1];

struct ModelPoint {
    Real X, Y, Z;
};

// The three points that fix the cutting plane, 1 ... 3.
extern ModelPoint PlanePoints[4];

// A*x + B*y + C*z + D = 0
struct PlaneCoefficients {
    Real A, B, C, D;
};
extern PlaneCoefficients CuttingPlane;

// Meeting points of edges and plane, in the order found, 1 ... SectionCount.
extern ModelPoint SectionPoints[MaxSectionPoints + 1];
extern int16_t SectionCount;
// The edge i-j each section point lies on: [n][0] = i, [n][1] = j, 1 ... SectionCount as
// the walk left it.
extern uint8_t SectionEdges[MaxSectionPoints + 1][2];

// Reads VertexCount. The rows and columns of the tables that belong to the model, 0 ... 20:
// a count the reader would refuse names none (below 0) or all of them (above 20).
int UsedVertexCount();

// Writes every table above back to zero, and the names back to empty (names.h), as at the
// start of a run.
void ResetModel();
