#include "fit.h"
#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "step.h"
#include "view.h"

namespace {

constexpr int FitMargin = 32;

// Vertex i's u and v in the standard projection, before the fit.
void StandardFlat(const Projection& p, const Model& model, int i, Real& u, Real& v) {
    u = model.VertexX[i] * p.ScaleX + Real(2) * model.VertexZ[i];
    v = model.VertexY[i] * p.ScaleY + Real(2) * model.VertexZ[i];
}

// The largest factor that keeps the vertices' u and v within the screen less its margins, and
// the offsets that centre them there.
void ComputeFit(Projection& p, const Model& model) {
    const FlatExtent e = VertexExtent(p, model, StandardFlat);
    const Real minU = e.MinU, minV = e.MinV;
    const Real width(ScreenWidth - 2 * FitMargin), height(ScreenHeight - 2 * FitMargin);
    const Real rangeU = e.MaxU - minU, rangeV = e.MaxV - minV;
    const Real factor = FittingFactor(rangeU, rangeV, width, height);
    p.FitFactor = factor;
    p.FitMinU = minU;
    p.FitMinV = minV;
    p.FitLeft = Real(FitMargin) + (width - rangeU * factor) / Real(2);
    p.FitBottom = Real(FitMargin) + (height - rangeV * factor) / Real(2);
    CurrentStep = {};
}

} // namespace

Projection ProjectionOf(const Model& model, const View& view) {
    Projection p;
    p.Kind = view.Kind;
    p.Fit = view.Fit;
    const Real* x = model.VertexX;
    const Real* y = model.VertexY;
    Real maxX = x[1], minX = x[1];
    Real maxY = y[1], minY = y[1];
    const int count = UsedVertexCount(model);
    for (int i = 2; i <= count; ++i) {
        if (x[i] > maxX) maxX = x[i];
        if (x[i] < minX) minX = x[i];
        if (y[i] > maxY) maxY = y[i];
        if (y[i] < minY) minY = y[i];
    }
    // Range over screen size: wider models are stretched, and the minimum is not subtracted.
    CurrentStep = {ComputingScale, 1, 0};
    p.ScaleX = (maxX - minX) / Real(ScreenWidth);
    CurrentStep = {ComputingScale, 2, 0};
    p.ScaleY = (maxY - minY) / Real(ScreenHeight);
    CurrentStep = {};
    if (view.Kind != ViewStandard)
        ComputeView(p, model, view);
    else if (view.Fit)
        ComputeFit(p, model);
    return p;
}

ScreenPoint ProjectPoint(const Projection& p, Real x, Real y, Real z) {
    if (p.Kind != ViewStandard) return ProjectInView(p, x, y, z);
    // Each unit of depth moves a point two pixels right and two pixels up.
    // The depth term is the same product on both axes: worked once, it fails or not alike.
    const Real depth = Real(2) * z;
    Real u = x * p.ScaleX + depth;
    Real v = y * p.ScaleY + depth;
    if (p.Fit) {
        u = (u - p.FitMinU) * p.FitFactor + p.FitLeft;
        v = (v - p.FitMinV) * p.FitFactor + p.FitBottom;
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
