// What the standard layout's --fit and the views share: the extent of the vertices on the
// screen's two axes, and the one factor that fits it into the screen less a margin.
#pragma once

#include "real.h"

struct FlatExtent {
    Real MinU, MaxU, MinV, MaxV;
};

// The extent of vertices 1 ... UsedVertexCount() flattened by flatten; CurrentStep names each
// vertex while it is flattened. Raises what flatten raises.
FlatExtent VertexExtent(void (*flatten)(int vertex, Real& u, Real& v));

// The largest factor that keeps rangeU x rangeV within width x height. An axis with no extent,
// or one so small that the factor filling the screen with it would overflow, sets no bound;
// with neither, the factor is 1.
Real FittingFactor(Real rangeU, Real rangeV, Real width, Real height);
