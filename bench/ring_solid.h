// The benchmarks' 20 vertices on a zig-zag ring, alternately low (z = 10) and high (z = 190),
// in the picture's coordinates; k runs from 1 to 20.
#pragma once

#include <cmath>
#include <cstdint>

struct RingPoint {
    int32_t X, Y, Z;
};

inline RingPoint RingVertex(int k, int count) {
    const double a = 2 * M_PI * k / count;
    return {static_cast<int32_t>(320 + 300 * std::cos(a)),
            static_cast<int32_t>(240 + 220 * std::sin(a)), k % 2 == 0 ? 10 : 190};
}
