#include "cut.h"
#include "geometry.h"
#include "model.h"
#include "step.h"

namespace {

const Real Zero(0), One(1);

} // namespace

void CutEdge(int i, int j, PlaneValues& values) {
    if (i < 1 || i > MaxVertices || j < 1 || j > MaxVertices) return;
    CurrentStep = {ComputingCut, static_cast<int16_t>(i), static_cast<int16_t>(j)};
    const Real xi = VertexX[i], yi = VertexY[i], zi = VertexZ[i];
    const Real xj = VertexX[j], yj = VertexY[j], zj = VertexZ[j];
    const PlaneCoefficients& p = CuttingPlane;

    // One step a statement, in the order written, so that an overflow is met where it is first.
    const Real dx = xi - xj;
    Real den = dx * p.A;
    const Real dy = yi - yj;
    den = den + dy * p.B;
    const Real dz = zi - zj;
    den = den + dz * p.C;
    // Parallel to the plane or lying in it.
    if (den == Zero) return;
    if (!values.Known[i]) {
        Real num = p.A * xi + p.D;
        num = num + p.B * yi;
        values.Value[i] = num + p.C * zi;
        values.Known[i] = true;
    }
    Real t = values.Value[i] / den;
    // Both ends belong to the edge.
    if (t < Zero || t > One) return;
    // The walk removes at most one edge per vertex pair, so this never triggers.
    if (SectionCount >= MaxSectionPoints) return;

    ++SectionCount;
    // xj - xi is exactly -(xi - xj): rounding is the same on both sides of zero.
    SectionPoints[SectionCount].X = -dx * t + xi;
    SectionPoints[SectionCount].Y = -dy * t + yi;
    SectionPoints[SectionCount].Z = -dz * t + zi;
    SectionEdges[SectionCount][0] = static_cast<uint8_t>(i);
    SectionEdges[SectionCount][1] = static_cast<uint8_t>(j);
}

void IntersectEdge(int i, int j) {
    PlaneValues values;
    CutEdge(i, j, values);
}
