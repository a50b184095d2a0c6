// The section built step by step by the method of traces, as a school book teaches it: from
// the three given points, sides drawn where two known points lie in one face, lines of the
// section extended in a face's plane to meet an edge's line at a trace point, parallel faces
// cut along parallel lines, until the section closes. Every point is worked exactly and every
// step checked before the construction is given.
#pragma once

#include "exact_model.h"
#include "faces.h"

#include <cstdint>
#include <string>
#include <vector>

enum ConstructionKind : uint8_t {
    ConstructSide,     // the side A–B of the section drawn in Face
    ConstructLine,     // the line through A and B drawn in Face's plane, beyond the solid
    ConstructPoint,    // Name where the lines Lines[0] and Lines[1], both in Face's plane, meet
    ConstructParallel, // through A, parallel to ParallelTo, in Face, to B: a side
    ConstructClosed,   // the section closes: Corners in order
};

// Names are as the problem writes them ("A1", "T1"); Text writes digits as subscripts.
struct ConstructionStep {
    ConstructionKind Kind = ConstructSide;
    std::string Text;
    std::string Face; // the face's vertex names in order
    std::string A, B;
    std::string Name;
    std::string Lines[2][2];
    std::string ParallelTo[2];
    bool New = false; // a point step's Name, a parallel step's B: built by this step, at At
    SurdPoint At;
    bool Trace = false; // a point step's Name lies outside the solid: a trace point
    std::vector<std::string> Corners;
};

struct ConstructionProblem {
    std::vector<SurdPoint> Vertices; // from 0, as the faces number them
    std::vector<std::string> Names;
    FaceList Faces;
    SurdPoint Plane[3];
    std::string PlaneNames[3];
    std::vector<std::string> Taken; // names in use besides the vertices' and the plane points'
};

struct Construction {
    bool Found = false;
    std::string Why; // when not found, in Russian
    std::vector<ConstructionStep> Steps;
};

// The construction, checked by CheckConstruction; not found when the method of traces does
// not reach the section from these points (a point off the surface, no two of them in one
// face's plane, a plane that holds a face or makes no polygon).
Construction Construct(const ConstructionProblem& problem);

// Empty when every step holds exactly (each name known before it is used, each point on its
// lines and in its plane, each side's ends on its face and on the plane) and the sides drawn
// are the section's sides each once; else what fails.
std::string CheckConstruction(const ConstructionProblem& problem,
                              const std::vector<ConstructionStep>& steps);

// "A1" as "A₁": a name's digits as subscripts, in UTF-8.
std::string NameText(const std::string& name);
