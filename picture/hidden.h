// Which edges and sides of the section the viewer cannot see, for the dashed picture.
#pragma once

#include <cstdint>

// With HiddenDashedOn: the hull, judged once, and the faces turned towards the viewer.
void PrepareHidden();
// True when HiddenDashedOn, the model passed and no face of the edge i-j turns to the viewer.
bool EdgeHidden(int i, int j);
// The same for the side between polygon corners a and b (1 ... PolygonCount).
bool SideHidden(int a, int b);
// Writes HiddenDashedOn, HiddenHull and the judgement back to their state at the start of a run.
void ResetHidden();
