// The edges the walk hands to IntersectEdge, in order, recorded only while WalkTraceOn is set
// (the tests watch the walk through it).
#pragma once

#include "model.h"

#include <cstdint>

extern bool WalkTraceOn;
extern int16_t WalkTraceCount;
// [n][0] = i, [n][1] = j of the n-th call, 1 ... WalkTraceCount.
extern uint8_t WalkTrace[MaxSectionPoints + 1][2];
