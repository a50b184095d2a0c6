// The cutting plane a problem gives (--plane), put in place of the model's own three plane
// points at the moment of the run when those are read.
#pragma once

#include "exact_model.h"
#include "statement.h"

// Reads the vertices and their exact values; writes the model's PlanePoints 1 ... 3 with the
// nearest Real of each point of the problem's plane, exact's PlanePoints (exact where
// exact.Known says the vertices are), and the model's PlanePointNames. Returns 0, or 10·e + k
// when plane points e < k lie on one spot. Raises 205 for a point beyond the Real's range.
int PlaceGivenPoints(const Statement& problem, Model& model, ExactModel& exact);
// PlaceGivenPoints; two points on one spot are a command line that cannot be used: one line
// on the standard error, QuietExit{2}.
void PlaceGivenPlane(const Statement& problem, Model& model, ExactModel& exact);
