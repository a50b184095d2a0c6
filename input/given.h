// The cutting plane a problem gives (--plane), put in place of the model's own three plane
// points at the moment of the run when those are read.
#pragma once

#include "exact_model.h"
#include "statement.h"

#include <vector>

// Reads the vertices and their exact values; writes the model's PlanePoints 1 ... 3 with the
// nearest Real of each point of the problem's plane, exact's PlanePoints (exact where
// exact.Known says the vertices are), and the model's PlanePointNames. Returns "", or why the
// points give no plane, in Russian, after the option it names: a point that is nowhere (lines
// that do not meet), a plane that does not exist or is not one, two plane points on one spot.
// Raises 205 for a point beyond the Real's range.
std::string PlaceGivenPoints(const Statement& problem, Model& model, ExactModel& exact);
// PlaceGivenPoints; a plane that cannot be had is a command line that cannot be used: one
// line on the standard error, QuietExit{2}.
void PlaceGivenPlane(const Statement& problem, Model& model, ExactModel& exact);
// Writes the model's ProblemPoints: every point of problem named by --point, where it lies on
// the model read (the nearest Real, as the plane's points). Returns their exact places in the
// same order, true values where exact.Known says the vertices' are. A point that is nowhere
// (lines that do not meet) is a command line that cannot be used: one line on the standard
// error, QuietExit{2}. Raises 205 for a point beyond the Real's range.
std::vector<SurdPoint> PlaceNamedPoints(const Statement& problem, Model& model, ExactModel& exact);
