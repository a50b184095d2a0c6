// The computing step under way, so that an overflow deep in the arithmetic (205, 207) can be
// explained by what was being computed. It names the last step entered: each step sets it
// before its arithmetic, and the steps that end in one place clear it there. Code that
// computes after the picture sets its own or clears it.
#pragma once

#include <cstdint>

enum ComputingKind : uint8_t {
    ComputingNone,
    ComputingScale,        // First: 1 for the x range, 2 for the y range
    ComputingPlane,        // First: the coefficient, 1 ... 4 for A ... D
    ComputingCut,          // the edge First-Second
    ComputingVertex,       // vertex First
    ComputingSectionPoint, // section point First
};

struct StepRecord {
    ComputingKind Kind = ComputingNone;
    int16_t First = 0;
    int16_t Second = 0;
};

// Process state, as errno is: the overflow is raised from deep inside the arithmetic, and the
// report of the error that ends the run reads what was being computed. One step is computed
// at a time, whichever run it belongs to.
extern StepRecord CurrentStep;
