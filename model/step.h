// The computing step under way, so that an overflow deep in the arithmetic (205, 207) can be
// explained by what was being computed. It names the last step entered: each step sets it
// before its arithmetic, and the steps that end in one place clear it there. Code that
// computes after the picture sets its own or clears it.
#pragma once

#include <cstdint>

enum StepKind : uint8_t {
    StepNone,
    StepScale,          // First: 1 for the x range, 2 for the y range
    StepPlane,          // First: the coefficient, 1 ... 4 for A ... D
    StepIntersect,      // the edge First-Second
    StepProjectVertex,  // vertex First
    StepProjectSection, // section point First
};

struct StepRecord {
    StepKind Kind = StepNone;
    int16_t First = 0;
    int16_t Second = 0;
};

extern StepRecord CurrentStep;
