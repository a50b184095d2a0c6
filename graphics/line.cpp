// One-pixel solid lines, clipped to the screen without changing which pixels they cover.
#include "graph.h"
#include "surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Pixel i of the line (i = 0 ... major length) lies at major + i and at minor plus
// round-half-up(i * dMinor / dMajor). Only the steps whose major coordinate is on the screen are
// walked, so a clipped line shows exactly the pixels of the whole line that fall on it.
// Walking always towards the growing major coordinate makes a line the same both ways round.
void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color) {
    bool xMajorFirst = std::abs(int64_t{x2} - x1) >= std::abs(int64_t{y2} - y1);
    if (xMajorFirst ? x2 < x1 : y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int64_t dx = std::abs(int64_t{x2} - x1), dy = std::abs(int64_t{y2} - y1);
    int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    bool xMajor = dx >= dy;
    int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    int64_t sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
    int64_t majorLimit = xMajor ? ScreenWidth : ScreenHeight;
    int64_t minorLimit = xMajor ? ScreenHeight : ScreenWidth;

    // Steps i with 0 <= major0 + sMajor * i < majorLimit.
    int64_t first, last;
    if (sMajor > 0) {
        first = -major0;
        last = majorLimit - 1 - major0;
    } else {
        first = major0 - (majorLimit - 1);
        last = major0;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min(last, dMajor);
    for (int64_t i = first; i <= last; ++i) {
        int64_t offset = dMajor == 0 ? 0 : FloorDiv(2 * i * dMinor + dMajor, 2 * dMajor);
        int64_t minor = minor0 + sMinor * offset;
        if (minor < 0 || minor >= minorLimit) continue;
        int64_t major = major0 + sMajor * i;
        if (xMajor)
            Screen[minor][major] = color;
        else
            Screen[major][minor] = color;
    }
    ScreenDirty = true;
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!SurfaceActive) return;
    // The old surface measured the extent in 16 bits; a longer edge never showed.
    if (std::abs(int32_t{x2} - x1) > 32767 || std::abs(int32_t{y2} - y1) > 32767) return;
    DrawSegment(x1, y1, x2, y2, DrawColor);
}
