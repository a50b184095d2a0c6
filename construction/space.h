// Exact points and vectors of space in Q(√2, √3), for the construction and its check.
#pragma once

#include "construction.h"
#include "section_cut.h"

SurdPoint Minus(const SurdPoint& a, const SurdPoint& b);
SurdPoint Along(const SurdPoint& from, const SurdPoint& to, const Surd& t); // from + t·(to − from)
SurdPoint Cross(const SurdPoint& a, const SurdPoint& b);
Surd Dot(const SurdPoint& a, const SurdPoint& b);
bool IsZero(const SurdPoint& v);
bool Same(const SurdPoint& a, const SurdPoint& b);

// A plane as a normal and a point of it; Side is -1, 0 or 1.
struct ExactPlane {
    SurdPoint Normal, Origin;
};
ExactPlane PlaneOfPoints(const SurdPoint& a, const SurdPoint& b, const SurdPoint& c);
int Side(const ExactPlane& plane, const SurdPoint& p);
ExactPlane FacePlane(const ConstructionProblem& problem, int face);
// On the face's boundary or inside it, the solid being convex: on the face's plane and within
// the solid.
bool InSolid(const ConstructionProblem& problem, const SurdPoint& p);

bool Collinear(const SurdPoint& a, const SurdPoint& b, const SurdPoint& p);
// Where the lines ab and cd of one plane meet; false when they are parallel or one.
bool Meet(const SurdPoint& a, const SurdPoint& b, const SurdPoint& c, const SurdPoint& d,
          SurdPoint& out);
// p on the segment ab, ends included.
bool OnSegment(const SurdPoint& a, const SurdPoint& b, const SurdPoint& p);

std::string FaceName(const ConstructionProblem& problem, int face);

// The section as DecideSection finds it, the edges those of the faces: the truth the
// construction must reach.
ExactCut ProblemSection(const ConstructionProblem& problem);
