#include "exact_model.h"

bool ExactWanted;
bool ExactKnown;
SurdPoint ExactVertices[MaxVertices + 1];
SurdPoint ExactPlanePoints[4];

namespace {

// In place: a run of many models resets these for each, and a new zero Surd would allocate.
void Clear(Surd& value) {
    value.Q = 0;
    value.R2 = 0;
    value.R3 = 0;
    value.R6 = 0;
}

void Clear(SurdPoint& point) {
    Clear(point.X);
    Clear(point.Y);
    Clear(point.Z);
}

} // namespace

void ResetExactModel() {
    ExactKnown = false;
    for (SurdPoint& p : ExactVertices) Clear(p);
    for (SurdPoint& p : ExactPlanePoints) Clear(p);
}
