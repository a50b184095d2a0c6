// What the standard layout's --fit and the views share: the extent of the vertices on the
// screen's two axes, and the one factor that fits it into the screen less a margin.
#pragma once

#include "model.h"
#include "real.h"
#include "view.h"

struct FlatExtent {
    Real MinU, MaxU, MinV, MaxV;
};

// How one projection flattens a vertex of the model onto the screen's two axes.
using Flatten = void (*)(const Projection& projection, const Model& model, int vertex, Real& u,
                         Real& v);

// The extent of vertices 1 ... UsedVertexCount() flattened by flatten; CurrentStep names each
// vertex while it is flattened. Raises what flatten raises.
FlatExtent VertexExtent(const Projection& projection, const Model& model, Flatten flatten);

// The largest factor that keeps rangeU x rangeV within width x height. An axis with no extent,
// or one so small that the factor filling the screen with it would overflow, sets no bound;
// with neither, the factor is 1.
Real FittingFactor(Real rangeU, Real rangeV, Real width, Real height);
