// A problem's coordinates as a textbook writes them: the origin at A, x along AB, y across the
// base, z up. A solid is placed with y up and z into the picture, its edge AB along +x, so the
// book's frame is the solid's own moved to A with y and z swapped.
#pragma once

#include "exact_model.h"

#include <string>

// p in the book's frame whose origin is the solid's vertex a.
SurdPoint InBookFrame(const SurdPoint& p, const SurdPoint& a);

// ax + by + cz + d = 0.
struct BookPlane {
    Surd A, B, C, D;
};

// The plane through three points (of the solid's frame), in the book's frame of origin a:
// coprime integers when all four are rational, the first of them positive.
BookPlane PlaneInBookFrame(const SurdPoint* three, const SurdPoint& a);

// "9x - 10y - 8z + 24 = 0", "x + √2·z - 3 = 0".
std::string BookPlaneText(const BookPlane& plane);
