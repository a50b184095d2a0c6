// The cutting plane a problem gives (--plane), put in place of the model's own three plane
// points at the moment of the run when those are read.
#pragma once

#include "exact_model.h"
#include "statement.h"

#include <vector>

// The problem of the run, or null when its models keep their own plane points.
extern const Statement* GivenProblem;

// Reads the vertices and their exact values; writes PlanePoints 1 ... 3 with the nearest Real
// of each point of GivenProblem's plane, ExactPlanePoints (exact where ExactKnown says the
// vertices are), and PlanePointNames. Returns "", or why the points give no plane, in
// Russian, after the option it names: a point that is nowhere (lines that do not meet), a
// plane that does not exist or is not one, two plane points on one spot. Raises 205 for a
// point beyond the Real's range.
std::string PlaceGivenPoints();
// PlaceGivenPoints; a plane that cannot be had is a command line that cannot be used: one
// line on the standard error, QuietExit{2}.
void PlaceGivenPlane();
// Writes ProblemPoints: every point of GivenProblem named by --point, where it lies on the model
// read (the nearest Real, as the plane's points). Returns their exact places in the same order,
// true values where ExactKnown says the vertices' are. A point that is nowhere (lines that do
// not meet) is a command line that cannot be used: one line on the standard error,
// QuietExit{2}. Raises 205 for a point beyond the Real's range.
std::vector<SurdPoint> PlaceNamedPoints();
