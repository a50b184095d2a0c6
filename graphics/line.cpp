// One-pixel lines, solid or in the line style's pattern, clipped to the screen without changing
// which pixels they cover.
#include "graph.h"
#include "record.h"
#include "surface.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

constexpr int64_t NoStep = std::numeric_limits<int64_t>::max();

// The first step i >= 0 whose minor offset floor((2 i dMinor + dMajor) / (2 dMajor)) is at
// least k, for dMajor > 0: 2 i dMinor >= (2 k - 1) dMajor. NoStep when there is none.
int64_t FirstStepReaching(int64_t k, int64_t dMajor, int64_t dMinor) {
    if (k <= 0) return 0;
    if (dMinor == 0) return NoStep;
    int64_t need = (2 * k - 1) * dMajor;
    return (need + 2 * dMinor - 1) / (2 * dMinor);
}

// One walk over steps from a start step: the framebuffer index of its pixel and the
// remainder of its minor offset.
struct Walker {
    int64_t Index, Remainder;
};

// How a walker moves: the framebuffer index to the next step along the major axis, or
// along both axes, and the remainder's growth and its limit.
struct Steps {
    int64_t Major, Both, Remainder, Divisor;
};

// Plots the walker's pixel and moves it one step. Everything by value: a byte store could
// otherwise alias the walker and force it through memory.
inline Walker Advance(Walker w, Steps s, uint8_t* pixels, uint8_t color) {
    pixels[w.Index] = color;
    w.Remainder += s.Remainder;
    bool minorStep = w.Remainder >= s.Divisor;
    w.Remainder = minorStep ? w.Remainder - s.Divisor : w.Remainder;
    w.Index += minorStep ? s.Both : s.Major;
    return w;
}

} // namespace

// Pixel i of the line (i = 0 ... major length) lies at major + i and at minor plus
// round-half-up(i * dMinor / dMajor). Only the steps whose pixel is on the screen are walked,
// so a clipped line shows exactly the pixels of the whole line that fall on it. Walking
// always towards the growing major coordinate makes a line the same both ways round.
void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color) {
    GraphSurface.Dirty = true;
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

    const uint16_t pattern = GraphSurface.LinePattern;
    if (dMajor == 0) {
        if (!(pattern & 0x8000)) return;
        if (x1 >= 0 && x1 < ScreenWidth && y1 >= 0 && y1 < ScreenHeight)
            GraphSurface.Pixels[y1][x1] = color;
        return;
    }
    // Steps i with 0 <= major0 + sMajor * i < majorLimit.
    int64_t first, last;
    if (sMajor > 0) {
        first = -major0;
        last = majorLimit - 1 - major0;
    } else {
        first = major0 - (majorLimit - 1);
        last = major0;
    }
    // The minor offset never falls as i grows, so the steps whose minor coordinate is on
    // the screen are one run too: offsets from low to high.
    int64_t low = sMinor > 0 ? -minor0 : minor0 - (minorLimit - 1);
    int64_t high = sMinor > 0 ? minorLimit - 1 - minor0 : minor0;
    first = std::max({first, int64_t{0}, FirstStepReaching(low, dMajor, dMinor)});
    // The minor offset ends at dMinor: when that is on the screen, no step goes beyond it.
    int64_t beyond = high >= dMinor ? NoStep : FirstStepReaching(high + 1, dMajor, dMinor);
    last = std::min({last, dMajor, beyond == NoStep ? NoStep : beyond - 1});
    if (first > last) return;
    // Both coordinates are monotonic in the step: the first and the last pixel on the screen
    // put every pixel between them there, and no store below leaves the framebuffer.
    [[maybe_unused]] auto onScreen = [&](int64_t i) {
        const int64_t major = major0 + sMajor * i;
        const int64_t minor = minor0 + sMinor * ((2 * i * dMinor + dMajor) / (2 * dMajor));
        return major >= 0 && major < majorLimit && minor >= 0 && minor < minorLimit;
    };
    assert(onScreen(first) && onScreen(last));
    if (pattern != 0xFFFF) {
        // Patterned: one walker, the bit of each step counted from the line's own start so
        // that a clipped line keeps its dashes where they were.
        int64_t numerator = 2 * first * dMinor + dMajor;
        for (int64_t i = first; i <= last; ++i, numerator += 2 * dMinor) {
            if (!(pattern & (0x8000u >> (i & 15)))) continue;
            int64_t major = major0 + sMajor * i,
                    minor = minor0 + sMinor * (numerator / (2 * dMajor));
            if (xMajor)
                GraphSurface.Pixels[minor][major] = color;
            else
                GraphSurface.Pixels[major][minor] = color;
        }
        return;
    }

    // The minor offset of step i is the quotient of (2 i dMinor + dMajor) by 2 dMajor. The
    // first walker finds it with a division, each of the others from the one before by the
    // quotient and remainder of a part's growth; then each steps quotient and remainder, and
    // as 2 dMinor <= 2 dMajor the quotient grows by at most one a step. Three walkers over
    // three parts of the run keep the processor busy with independent work; a fourth leaves
    // too few registers, and the walkers then go through memory.
    const int64_t divisor = 2 * dMajor, step = 2 * dMinor;
    const int64_t majorStride = xMajor ? sMajor : sMajor * ScreenWidth;
    const int64_t minorStride = xMajor ? sMinor * ScreenWidth : sMinor;
    const int64_t count = last - first + 1, part = count / 3;
    const int64_t firstNumerator = 2 * first * dMinor + dMajor;
    const int64_t partQuotient = part * step / divisor, partRemainder = part * step % divisor;
    int64_t quotient = firstNumerator / divisor, remainder = firstNumerator % divisor;
    auto start = [&](int64_t i) {
        int64_t major = major0 + sMajor * i, minor = minor0 + sMinor * quotient;
        int64_t index = xMajor ? minor * ScreenWidth + major : major * ScreenWidth + minor;
        Walker w{index, remainder};
        quotient += partQuotient;
        remainder += partRemainder;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
        return w;
    };
    uint8_t* const pixels = &GraphSurface.Pixels[0][0];
    const Steps steps{majorStride, majorStride + minorStride, step, divisor};
    Walker a = start(first), b = start(first + part), c = start(first + 2 * part);
    for (int64_t n = 0; n < part; ++n) {
        a = Advance(a, steps, pixels, color);
        b = Advance(b, steps, pixels, color);
        c = Advance(c, steps, pixels, color);
    }
    for (int64_t n = 3 * part; n < count; ++n) c = Advance(c, steps, pixels, color);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The surface measures an edge's extent in 16 bits; a longer edge is not drawn.
    if (std::abs(int32_t{x2} - x1) > 32767 || std::abs(int32_t{y2} - y1) > 32767) return;
    DrawSegment(x1, y1, x2, y2, GraphSurface.DrawColor);
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!GraphSurface.Active) return;
    if (std::abs(int32_t{x2} - x1) > 32767 || std::abs(int32_t{y2} - y1) > 32767) return;
    const PointType ends[2] = {{x1, y1}, {x2, y2}};
    RecordCall(RecordedLine, ends, 2);
    DrawSegment(x1, y1, x2, y2, GraphSurface.DrawColor);
}
