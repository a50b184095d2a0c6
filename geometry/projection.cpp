#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "step.h"

Real ScaleX;
Real ScaleY;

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
}

ScreenPoint ProjectPoint(Real x, Real y, Real z) {
    // Each unit of depth moves a point two pixels right and two pixels up.
    Real u = x * ScaleX + Real(2) * z;
    Real v = y * ScaleY + Real(2) * z;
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
