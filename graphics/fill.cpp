// Filled polygons: even-odd scanline fill sampled at pixel centres, then the outline.
#include "graph.h"
#include "surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<double> Crossings; // kept between calls: no allocation once it has grown

void FillInside(uint16_t n, const PointType* p) {
    int32_t top = p[0].Y, bottom = p[0].Y;
    for (int k = 1; k < n; ++k) {
        top = std::min<int32_t>(top, p[k].Y);
        bottom = std::max<int32_t>(bottom, p[k].Y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, ScreenHeight - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        // The row's centre is y + 1/2, never a vertex's y: no edge is met at its very end.
        Crossings.clear();
        for (int k = 0; k < n; ++k) {
            const PointType& a = p[k];
            const PointType& b = p[(k + 1) % n];
            int64_t ya = a.Y, yb = b.Y;
            if ((2 * ya < 2 * y + 1) == (2 * yb < 2 * y + 1)) continue;
            int64_t num = (2 * int64_t{y} + 1 - 2 * ya) * (int64_t{b.X} - a.X);
            Crossings.push_back(a.X +
                                static_cast<double>(num) / static_cast<double>(2 * (yb - ya)));
        }
        std::sort(Crossings.begin(), Crossings.end());
        const uint8_t bits = FillPattern[y & 7];
        for (size_t k = 0; k + 1 < Crossings.size(); k += 2) {
            // Pixel x is inside when its centre x + 1/2 lies in [left, right).
            double left = std::ceil(Crossings[k] - 0.5), right = std::ceil(Crossings[k + 1] - 0.5);
            int32_t from = static_cast<int32_t>(std::max(left, 0.0));
            int32_t to = static_cast<int32_t>(std::min(right, double{ScreenWidth}));
            for (int32_t x = from; x < to; ++x)
                Screen[y][x] = (bits & (0x80 >> (x & 7))) ? FillColor : 0;
        }
    }
    ScreenDirty = true;
}

} // namespace

void FillPoly(uint16_t numPoints, const PointType* polyPoints) {
    if (!SurfaceActive || numPoints == 0) return;
    if (numPoints >= 3) FillInside(numPoints, polyPoints);
    // The outline goes over the fill in the line colour, edge by edge as Line draws them.
    for (int k = 0; k < numPoints; ++k) {
        const PointType& a = polyPoints[k];
        const PointType& b = polyPoints[(k + 1) % numPoints];
        Line(a.X, a.Y, b.X, b.Y);
    }
}
