// The section in exact numbers: its corners, each side, the perimeter and the area, in
// radical form.
#pragma once

#include "exact_model.h"
#include "radical.h"
#include "section_cut.h"

#include <cstdint>
#include <string>
#include <vector>

enum ExactOutcome : uint8_t {
    ExactGiven,
    ExactUnknown, // the model's exact values are not known (ExactModel::Known false)
    ExactOffEdge, // a corner's edge meets the exact plane nowhere on it, or lies in it
};

struct ExactSection {
    ExactOutcome Outcome = ExactUnknown;
    int Count = 0;   // corners, as the program drew them
    int OffEdge = 0; // with ExactOffEdge: the first such corner, 1 ... Count
    // 1 ... Count, slot 0 unused: as long as the section is, so that a new answer is cheap.
    std::vector<ExactCorner> Corners;
    // With three corners or more: side n joins corner n to corner n + 1 (the last, to the first).
    std::vector<RadicalSum> Sides;
    RadicalSum Perimeter, Area;
};

// For a section the exact decision left to the walk (a model that is no convex polyhedron):
// corners[1 ... count] are the section points in the order drawn (indices into the section's
// Points and Edges), each worked out again on its edge; reads the model's count and exact's
// values; writes answer.
void ComputeExactSection(const Model& model, const ExactModel& exact, const Section& section,
                         const int16_t* corners, int count, ExactSection& answer);
// The same for the corners decided exactly, corners[0 ... count-1] in the order drawn.
void ComputeExactSection(const ExactCorner* corners, int count, ExactSection& answer);

// The two parts of From K : K To for a corner's T, as text: "1", "2" for T = 1/3; for an
// irrational T, the ratio over 1 ("√3 - 1", "1"). T is neither 0 nor 1.
void RatioParts(const Surd& t, std::string& first, std::string& second);
