#include "fit.h"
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

// Vertex i's u and v in the standard projection, before the fit.
void StandardFlat(int i, Real& u, Real& v) {
    u = VertexX[i] * ScaleX + Real(2) * VertexZ[i];
    v = VertexY[i] * ScaleY + Real(2) * VertexZ[i];
}

// The largest factor that keeps the vertices' u and v within the screen less its margins, and
// the offsets that centre them there.
void ComputeFit() {
    const FlatExtent e = VertexExtent(StandardFlat);
    const Real minU = e.MinU, minV = e.MinV;
    const Real width(ScreenWidth - 2 * FitMargin), height(ScreenHeight - 2 * FitMargin);
    const Real rangeU = e.MaxU - minU, rangeV = e.MaxV - minV;
    const Real factor = FittingFactor(rangeU, rangeV, width, height);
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
