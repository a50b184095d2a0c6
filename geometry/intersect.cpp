#include "cut.h"
#include "geometry.h"
#include "model.h"
#include "step.h"

void CutEdge(int i, int j, PlaneValues& values) {
    if (i < 1 || i > MaxVertices || j < 1 || j > MaxVertices) return;
    CurrentStep = {ComputingCut, static_cast<int16_t>(i), static_cast<int16_t>(j)};
    const Real xi = VertexX[i], yi = VertexY[i], zi = VertexZ[i];
    const Real xj = VertexX[j], yj = VertexY[j], zj = VertexZ[j];
    const PlaneCoefficients& p = CuttingPlane;

    Real term = (xi - xj) * p.A;
    Real den = term + (yi - yj) * p.B;
    den = den + (zi - zj) * p.C;
    // Parallel to the plane or lying in it.
    if (den == Real(0)) return;
    if (!values.Known[i]) {
        Real num = p.A * xi + p.D;
        num = num + p.B * yi;
        values.Value[i] = num + p.C * zi;
        values.Known[i] = true;
    }
    Real t = values.Value[i] / den;
    // Both ends belong to the edge.
    if (t < Real(0) || t > Real(1)) return;
    // The walk removes at most one edge per vertex pair, so this never triggers.
    if (SectionCount >= MaxSectionPoints) return;

    ++SectionCount;
    SectionPoints[SectionCount].X = (xj - xi) * t + xi;
    SectionPoints[SectionCount].Y = (yj - yi) * t + yi;
    SectionPoints[SectionCount].Z = (zj - zi) * t + zi;
    SectionEdges[SectionCount][0] = static_cast<uint8_t>(i);
    SectionEdges[SectionCount][1] = static_cast<uint8_t>(j);
}

void IntersectEdge(int i, int j) {
    PlaneValues values;
    CutEdge(i, j, values);
}
