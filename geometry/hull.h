// Whether the model is a convex polyhedron whose edges are the edges of its vertices' convex
// hull, and which of its faces and edges the viewer sees. Every test is exact.
#pragma once

#include <cstdint>

enum HullFault : uint8_t {
    HullOk,
    HullFewVertices, // fewer than four vertices
    HullSamePoints,  // vertices First and Second are one point
    HullFlat,        // all the vertices lie in one plane
    HullInner,       // vertex First is no corner of the hull
    HullMissingEdge, // the hull's edge First-Second is not in the model
    HullExtraEdge,   // the model's edge First-Second is not an edge of the hull
};

struct HullResult {
    HullFault Fault = HullOk;
    int First = 0, Second = 0;
};

constexpr int MaxHullFaces = 40; // a hull of 20 points has at most 36 faces

// Reads the vertices and DrawMatrix (an entry of 1 either way round is an edge; the diagonal
// is left aside); writes the hull's faces. Call before DrawWireframe clears the mirror entries.
HullResult ComputeHull();
// After ComputeHull found HullOk: the faces vertex i lies on, and those of the edge i-j (none
// when i-j is not an edge), one bit a face.
uint64_t VertexFaces(int i);
uint64_t EdgeFaces(int i, int j);
// Reads ViewEye: the faces that turn towards the viewer, one bit a face.
uint64_t FrontFaces();
