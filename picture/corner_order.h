// The order in which the section's corners are joined.
#pragma once

#include "model.h"

#include <cstdint>

// corners[0 ... count-1] are indices into the section's Points, all distinct points, in walk
// order.
// When joining them in that order would cross itself, they are put in order of angle round
// their centroid instead, the first corner staying first; of corners at the same angle the
// one nearer the centre comes first (on the first corner's own ray those short of it come
// last, on the way back to it), then the walk order decides. A simple walk order is kept.
// Both the crossing and the angles are decided exactly on the corners' Real values.
void OrderCorners(const Section& section, const Plane& plane, int16_t* corners, int count);

// True when the closed polygon through corners[0 ... count-1] has two edges that are not
// neighbours and cross or touch, judged in the cutting plane.
bool CornersCrossed(const Section& section, const Plane& plane, const int16_t* corners, int count);
