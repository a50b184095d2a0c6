// The exact values of a model, beside its Real tables: whoever fills the vertices and plane
// points of a Model fills these too (the model file's reader keeps each number's decimal; a
// solid built by name its coordinates in Q(√2, √3)), or leaves Known false, and then the
// section is the walk's and no exact answer is given.
#pragma once

#include "model.h"
#include "surd.h"

struct SurdPoint {
    Surd X, Y, Z;
};

struct ExactModel {
    // Vertices 1 ... VertexCount and PlanePoints 1 ... 3 are the model's exact values, the
    // Real tables their roundings.
    bool Known = false;
    SurdPoint Vertices[MaxVertices + 1];
    SurdPoint PlanePoints[4];
    // A solid built by name: the true coordinates of vertices 1 ... VertexCount as near as a
    // long double comes, from which the points on a solid whose exact coordinates are not
    // known are worked and rounded once.
    long double Near[MaxVertices + 1][3] = {};
};
