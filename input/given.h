// The cutting plane a problem gives (--plane), put in place of the model's own three plane
// points at the moment of the run when those are read.
#pragma once

#include "statement.h"

// The problem of the run, or null when its models keep their own plane points.
extern const Statement* GivenProblem;

// Reads the vertices and their exact values; writes PlanePoints 1 ... 3 with the nearest Real
// of each point of GivenProblem's plane, ExactPlanePoints where the vertices' exact values are
// known (else ExactKnown false), and PlanePointNames. Two of the three on one spot is a
// command line that cannot be used: one line on the standard error, QuietExit{2}. Raises 205
// for a point beyond the Real's range.
void PlaceGivenPlane();
