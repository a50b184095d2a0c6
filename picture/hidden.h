// Which edges and sides of the section the viewer cannot see, for the dashed picture.
#pragma once

#include "picture.h"

// With hidden.DashedOn: the hull, judged once, and the faces turned towards the viewer (for
// the standard layout, its Eye set first).
void PrepareHidden(HiddenEdges& hidden, const Model& model, Projection& projection);
// True when judged and no face of the edge i-j turns to the viewer.
bool EdgeHidden(const HiddenEdges& hidden, int i, int j);
// The same for the side between polygon corners a and b (1 ... the polygon's count).
bool SideHidden(const HiddenEdges& hidden, const Model& model, const Section& section,
                const Polygon& polygon, int a, int b);
