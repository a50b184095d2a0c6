#include "exact_model.h"

bool ExactWanted;
bool ExactKnown;
SurdPoint ExactVertices[MaxVertices + 1];
SurdPoint ExactPlanePoints[4];

void ResetExactModel() {
    ExactKnown = false;
    for (SurdPoint& p : ExactVertices) p = {};
    for (SurdPoint& p : ExactPlanePoints) p = {};
}
