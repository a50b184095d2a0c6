// Whether the model is a convex polyhedron whose edges are the edges of its vertices' convex
// hull, and which of its faces and edges the viewer sees. Every test is exact.
#pragma once

#include "model.h"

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

struct HullFace {
    uint32_t Vertices; // bit v for vertex v
    int A, B, C;       // three of them, not on one line
    int Others;        // the sign OrientSign(A, B, C, v) gives the vertices off the face
};

// The convex hull of a model's vertices, and whether the model is that hull.
struct Hull {
    HullResult Result;
    HullFace Faces[MaxHullFaces] = {};
    int FaceCount = 0;
    // The faces of each hull edge i-j, both ways round, one bit a face.
    uint64_t FacesOfEdge[MaxVertices + 1][MaxVertices + 1] = {};
};

// Reads the vertices and the edge matrix (an entry of 1 either way round is an edge; the
// diagonal is left aside).
Hull ComputeHull(const Model& model);
// After ComputeHull found HullOk: the faces vertex i lies on, and those of the edge i-j (none
// when i-j is not an edge), one bit a face.
uint64_t VertexFaces(const Hull& hull, int i);
uint64_t EdgeFaces(const Hull& hull, int i, int j);
// The faces that turn towards the viewer at eye, one bit a face.
uint64_t FrontFaces(const Hull& hull, const Model& model, const Real eye[3]);
