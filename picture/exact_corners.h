// The corners the picture draws, settled against the section decided in exact numbers: the
// walk's own corners where they are the exact ones, else the exact corners rounded.
#pragma once

#if POLYSECTION_EXACT
#include "section_cut.h"

#include <cstdint>
#include <vector>

struct SettledCut {
    // The section was decided: the model's exact values are known and every exact corner lies
    // on the outline, as in a convex polyhedron. Else the walk's corners stand as they are.
    bool Known = false;
    // The walk's corners were not the exact ones: the picture draws the exact corners.
    bool Mended = false;
    ExactCut Cut;
    std::vector<ExactCorner> Drawn; // with Known, the exact corners in the order drawn
    CutMeasure Measure;             // with Known, of Drawn
};

// corners[0 ... count-1] are the walk's distinct corners in the order drawn (indices into the
// section's Points). Reads the model's edge matrix and exact's values; writes settled, and
// when mending, the section's Points, Edges and Count and corners, whose count it returns.
// Raises 205 through RoundToReal.
int SettleCorners(const Model& model, const ExactModel& exact, Section& section, int16_t* corners,
                  int count, SettledCut& settled);
#endif
