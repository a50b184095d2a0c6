// A solid by name, placed as textbooks draw it: y up, z into the picture, the base on y = 0
// with its front edge AB along +x (A on the left) and the rest of it round towards the back,
// then moved so that the smallest x, y and z are 0.
#pragma once

#include "statement.h"

#include <string>

// Fills the model tables as the reader would (VertexCount, the vertices, EdgeMatrix,
// DrawMatrix, ModelMatrix), the vertex names, and the exact vertex coordinates, which are
// known for bases of 3, 4, 6 and 8 sides, the tetrahedron and the octahedron. Each Real is the
// nearest to the true coordinate. False when a coordinate lies outside the Real's range.
bool BuildSolid(const SolidShape& solid);

// The height of the regular pyramid solid.Sides, Sizes[0] whose lateral edge is Sizes[1]
// (solid.ByEdge): exact where the base's coordinates are and the root lies in Q(√2, √3),
// and as near as a long double comes. False, with why in Russian, when the edge is too short
// for an apex or the exact height is a root outside Q(√2, √3).
bool HeightByEdge(const SolidShape& solid, Surd& exact, long double& near, std::string& why);

// The true coordinates of the solid built last, 1 ... VertexCount, as near as a long double
// comes: the Real-valued points on a solid whose exact coordinates are not known are worked
// from these and rounded once.
extern long double SolidNear[21][3];
