// Scale and projection, cutting plane, edge-plane intersection and the edge walk. Every value
// is a Real worked in the order written; an overflowing step raises run-time error 205.
#pragma once

#include "model.h"
#include "real.h"
#include "screen.h"
#include "view.h"

// Reads the vertices 1 ... UsedVertexCount(); the projection of view: the scale, and with
// view.Fit the fit, or the view's own axes and fit. Raises 205.
Projection ProjectionOf(const Model& model, const View& view);

// Raises 205, and 207 (at SiteProjectX, then SiteProjectY) when a coordinate cannot be
// rounded to 32 bits.
ScreenPoint ProjectPoint(const Projection& projection, Real x, Real y, Real z);

// The plane through the model's PlanePoints. Raises 205.
Plane PlaneOf(const Model& model);

// Reads vertices i and j and plane; when the edge i-j meets the plane, appends the meeting
// point to the section. Vertex numbers outside 1 ... 20 and a full table change nothing.
// Raises 205.
void IntersectEdge(const Model& model, const Plane& plane, Section& section, int i, int j);

// The entries of matrix within the count not yet cleared, whatever their value: the walk stops
// when none is left.
int EdgesLeft(const uint8_t (&matrix)[MaxVertices + 1][MaxVertices + 1], int count);

// The edges the walk hands to IntersectEdge, in order (the tests watch the walk through it):
// [n][0] = i, [n][1] = j of the n-th call, 1 ... Count.
struct WalkTrace {
    int16_t Count = 0;
    uint8_t Steps[MaxSectionPoints + 1][2] = {};
};

// Walks the model's edges from vertex 1, cutting each with the plane: the section, with the
// entries it did not take in its Left; each step in trace too when it is given. Raises 205.
Section Cut(const Model& model, const Plane& plane, WalkTrace* trace = nullptr);
