// The cut of one edge, shared by IntersectEdge and the walk.
#pragma once

#include "model.h"

// The plane's value at each vertex, A*x + D + B*y + C*z, worked when a cut first needs it.
// It is the numerator of the cut of every edge from that vertex, so a walk works it once per
// vertex instead of once per edge: the same value, and an overflow at the same moment.
struct PlaneValues {
    Real Value[MaxVertices + 1];
    bool Known[MaxVertices + 1] = {};
};

// IntersectEdge, with the plane values of the vertices kept in values between the calls.
void CutEdge(const Model& model, const Plane& plane, Section& section, int i, int j,
             PlaneValues& values);
