// The section in exact numbers: each of the program's corners worked out again on its edge
// from the exact vertices and plane points, then each side, the perimeter and the area.
#pragma once

#include "exact_model.h"
#include "radical.h"

#include <cstdint>
#include <string>

enum ExactOutcome : uint8_t {
    ExactGiven,
    ExactUnknown, // the model's exact values are not known (ExactKnown false)
    ExactOffEdge, // a corner's edge meets the exact plane nowhere on it, or lies in it
};

struct ExactCorner {
    SurdPoint Point;
    // The edge From–To the corner lies on, From < To, and where: Point = From + T·(To − From),
    // 0 ≤ T ≤ 1 (T = 0: at vertex From, T = 1: at vertex To).
    uint8_t From = 0, To = 0;
    Surd T;
};

struct ExactSection {
    ExactOutcome Outcome = ExactUnknown;
    int Count = 0;   // corners, as the program drew them
    int OffEdge = 0; // with ExactOffEdge: the first such corner, 1 ... Count
    ExactCorner Corners[MaxSectionPoints + 1]; // 1 ... Count
    // With three corners or more: side n joins corner n to corner n + 1 (the last, to the first).
    RadicalSum Sides[MaxSectionPoints + 1];
    RadicalSum Perimeter, Area;
};

// corners[1 ... count] are the section points in the order drawn (indices into the section's
// Points and Edges); reads the model's count and exact's values; writes answer.
void ComputeExactSection(const Model& model, const ExactModel& exact, const Section& section,
                         const int16_t* corners, int count, ExactSection& answer);

// The two parts of From K : K To for a corner's T, as text: "1", "2" for T = 1/3; for an
// irrational T, the ratio over 1 ("√3 - 1", "1"). T is neither 0 nor 1.
void RatioParts(const Surd& t, std::string& first, std::string& second);
