/*
 * Measures the flattened vertices and picks the scale at which the tighter screen axis is just
 * filled.
 */
#include "fit.h"

#include "model.h"
#include "step.h"

FlatExtent VertexExtent(const Projection& projection, const Model& model, Flatten flatten) {
    const int count = UsedVertexCount(model);
    FlatExtent e;
    for (int i = 1; i <= count; ++i) {
        CurrentStep = {ComputingVertex, static_cast<int16_t>(i), 0};
        Real u, v;
        flatten(projection, model, i, u, v);
        // The first vertex sets all four bounds, so the extent never includes an origin no vertex
        // touches.
        if (i == 1 || u < e.MinU) e.MinU = u;
        if (i == 1 || u > e.MaxU) e.MaxU = u;
        if (i == 1 || v < e.MinV) e.MinV = v;
        if (i == 1 || v > e.MaxV) e.MaxV = v;
    }
    return e;
}

Real FittingFactor(Real rangeU, Real rangeV, Real width, Real height) {
    const Real least = Real(2) * width / MaxReal();
    const bool spanU = rangeU > least, spanV = rangeV > least;
    Real factor(1);
    if (spanU) factor = width / rangeU;
    // The smaller quotient wins: 10 x 8 in 600 x 400 gives 60 and 50, so 50.
    if (spanV && (!spanU || height / rangeV < factor)) factor = height / rangeV;
    return factor;
}
