// Shrinking by the rarest colour: the picture is flat colours and thin lines, and an average
// would wash a green edge on white out to a pale tint that maps back to white.
#include "resample.h"

#include <cstddef>
#include <cstring>

namespace {

// The source span [first, last) that target index i covers, never empty.
void Span(int i, int dst, int src, int& first, int& last) {
    first = static_cast<int>(static_cast<int64_t>(i) * src / dst);
    last = static_cast<int>(static_cast<int64_t>(i + 1) * src / dst);
    if (last <= first) last = first + 1;
}

} // namespace

std::vector<uint8_t> ResampleIndices(const uint8_t* src, int srcW, int srcH, int dstW, int dstH) {
    std::vector<uint8_t> dst(static_cast<size_t>(dstW) * dstH);
    std::vector<int> xFirst(dstW), xLast(dstW);
    for (int x = 0; x < dstW; ++x) Span(x, dstW, srcW, xFirst[x], xLast[x]);
    int lastY0 = -1, lastY1 = -1;
    for (int y = 0; y < dstH; ++y) {
        int y0, y1;
        Span(y, dstH, srcH, y0, y1);
        uint8_t* out = dst.data() + static_cast<size_t>(y) * dstW;
        // Enlarging: a row from the same source rows as the one above is the same row.
        if (y0 == lastY0 && y1 == lastY1) {
            std::memcpy(out, out - dstW, static_cast<size_t>(dstW));
            continue;
        }
        lastY0 = y0;
        lastY1 = y1;
        for (int x = 0; x < dstW; ++x) {
            int x0 = xFirst[x], x1 = xLast[x];
            if (x1 - x0 == 1 && y1 - y0 == 1) {
                out[x] = src[static_cast<size_t>(y0) * srcW + x0] & 15;
                continue;
            }
            int count[16] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) ++count[src[sy * srcW + sx] & 15];
            int best = 0;
            for (int c = 1; c < 16; ++c)
                if (count[c] > 0 && (best == 0 || count[c] <= count[best])) best = c;
            out[x] = static_cast<uint8_t>(best);
        }
    }
    return dst;
}
