#include "cut.h"
#include "geometry.h"
#include "model.h"
#include "step.h"

void CutEdge(const Model& model, const Plane& plane, Section& section, int i, int j,
             PlaneValues& values) {
    const Real Zero, One(1);
    if (i < 1 || i > MaxVertices || j < 1 || j > MaxVertices) return;
    CurrentStep = {ComputingCut, static_cast<int16_t>(i), static_cast<int16_t>(j)};
    const Real xi = model.VertexX[i], yi = model.VertexY[i], zi = model.VertexZ[i];
    const Real xj = model.VertexX[j], yj = model.VertexY[j], zj = model.VertexZ[j];
    const Plane& p = plane;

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
    if (section.Count >= MaxSectionPoints) return;

    const int16_t n = ++section.Count;
    // xj - xi is exactly -(xi - xj): rounding is the same on both sides of zero.
    section.Points[n].X = -dx * t + xi;
    section.Points[n].Y = -dy * t + yi;
    section.Points[n].Z = -dz * t + zi;
    section.Edges[n][0] = static_cast<uint8_t>(i);
    section.Edges[n][1] = static_cast<uint8_t>(j);
}

void IntersectEdge(const Model& model, const Plane& plane, Section& section, int i, int j) {
    PlaneValues values;
    CutEdge(model, plane, section, i, j, values);
}
