#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "step.h"
#include "view.h"

Real ScaleX;
Real ScaleY;
bool FitOn;

namespace {

// With FitOn, screen u and v are (u - FitMinU) * FitFactor + FitLeft and the same for v, v
// measured up from the bottom row.
Real FitFactor, FitMinU, FitMinV, FitLeft, FitBottom;
constexpr int FitMargin = 32;

const Real Two(2);

// The largest factor that keeps the vertices' u and v within the screen less its margins, and
// the offsets that centre them there.
void ComputeFit() {
    const int count = UsedVertexCount();
    Real minU, maxU, minV, maxV;
    for (int i = 1; i <= count; ++i) {
        CurrentStep = {ComputingVertex, static_cast<int16_t>(i), 0};
        Real u = VertexX[i] * ScaleX + Real(2) * VertexZ[i];
        Real v = VertexY[i] * ScaleY + Real(2) * VertexZ[i];
        if (i == 1 || u < minU) minU = u;
        if (i == 1 || u > maxU) maxU = u;
        if (i == 1 || v < minV) minV = v;
        if (i == 1 || v > maxV) maxV = v;
    }
    const Real width(ScreenWidth - 2 * FitMargin), height(ScreenHeight - 2 * FitMargin);
    const Real rangeU = maxU - minU, rangeV = maxV - minV;
    // A flat or single-point model keeps its size along the axis it has no extent on; so does
    // one whose extent is so small that the factor filling the screen with it would overflow.
    const Real least = Two * width / MaxReal();
    const bool spanU = rangeU > least, spanV = rangeV > least;
    Real factor(1);
    if (spanU) factor = width / rangeU;
    if (spanV && (!spanU || height / rangeV < factor)) factor = height / rangeV;
    FitFactor = factor;
    FitMinU = minU;
    FitMinV = minV;
    FitLeft = Real(FitMargin) + (width - rangeU * factor) / Real(2);
    FitBottom = Real(FitMargin) + (height - rangeV * factor) / Real(2);
    CurrentStep = {};
}

} // namespace

void ResetFit() {
    FitOn = false;
    FitFactor = FitMinU = FitMinV = FitLeft = FitBottom = Real();
}

void ComputeScale() {
    Real maxX = VertexX[1], minX = VertexX[1];
    Real maxY = VertexY[1], minY = VertexY[1];
    const int count = UsedVertexCount();
    for (int i = 2; i <= count; ++i) {
        if (VertexX[i] > maxX) maxX = VertexX[i];
        if (VertexX[i] < minX) minX = VertexX[i];
        if (VertexY[i] > maxY) maxY = VertexY[i];
        if (VertexY[i] < minY) minY = VertexY[i];
    }
    // Range over screen size: wider models are stretched, and the minimum is not subtracted.
    CurrentStep = {ComputingScale, 1, 0};
    ScaleX = (maxX - minX) / Real(ScreenWidth);
    CurrentStep = {ComputingScale, 2, 0};
    ScaleY = (maxY - minY) / Real(ScreenHeight);
    CurrentStep = {};
    if (CurrentView != ViewStandard)
        ComputeView();
    else if (FitOn)
        ComputeFit();
}

ScreenPoint ProjectPoint(Real x, Real y, Real z) {
    if (CurrentView != ViewStandard) return ProjectInView(x, y, z);
    // Each unit of depth moves a point two pixels right and two pixels up.
    // The depth term is the same product on both axes: worked once, it fails or not alike.
    const Real depth = Two * z;
    Real u = x * ScaleX + depth;
    Real v = y * ScaleY + depth;
    if (FitOn) {
        u = (u - FitMinU) * FitFactor + FitLeft;
        v = (v - FitMinV) * FitFactor + FitBottom;
    }
    int32_t roundedU = Round(u, SiteProjectX);
    int32_t roundedV = Round(v, SiteProjectY);
    // Both coordinates keep only their low 16 bits; unsigned arithmetic so that the
    // subtraction wraps instead of overflowing.
    uint32_t screenY = static_cast<uint32_t>(ScreenHeight) - static_cast<uint32_t>(roundedV);
    ScreenPoint point;
    point.X = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(roundedU)));
    point.Y = static_cast<int16_t>(static_cast<uint16_t>(screenY));
    return point;
}
