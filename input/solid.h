// A solid by name, placed as textbooks draw it: y up, z into the picture, the base on y = 0
// with its front edge AB along +x (A on the left) and the rest of it round towards the back,
// then moved so that the smallest x, y and z are 0.
#pragma once

#include "exact_model.h"
#include "statement.h"

// Fills model as the reader would (the count, the vertices, the edge matrix) and its vertex
// names, and exact: the near coordinates, and the exact ones, which are known (exact.Known)
// for bases of 3, 4, 6 and 8 sides, the tetrahedron and the octahedron. Each Real is the
// nearest to the true coordinate. False when a coordinate lies outside the Real's range.
bool BuildSolid(const SolidShape& solid, Model& model, ExactModel& exact);
