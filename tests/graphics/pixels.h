// Reading the memory framebuffer back for the surface tests.
#pragma once

#include "graph.h"

#include <set>
#include <utility>

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the given colour index.
inline PixelSet PixelsOf(uint8_t color) {
    PixelSet out;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (GetPixel(x, y) == color) out.insert({x, y});
    return out;
}

inline int CountNonZero() {
    int n = 0;
    for (int k = 0; k < ScreenWidth * ScreenHeight; ++k) n += Framebuffer()[k] != 0;
    return n;
}
