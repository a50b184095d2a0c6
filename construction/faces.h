// The faces of a solid built by name, from its construction: bases and lateral faces, each a
// list of vertex numbers from 0 in order round the face, so that the name a textbook gives a
// face is its vertices' names in that order ("AA1B1B", "SAB").
#pragma once

#include "statement.h"

#include <vector>

using FaceList = std::vector<std::vector<int>>;

FaceList SolidFaces(const SolidShape& solid);
