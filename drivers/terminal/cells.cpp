// Half-block cells written directly: the picture reaching here is already one colour index per
// half cell, so each cell is exact in its two colours and nothing needs to be searched.
#include "cells.h"

namespace {

// The basic colours by what they stand for, in the terminal's numbering (red is 1, blue 4).
const uint8_t BasicColours[16][3] = {
    {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},    {0, 0, 170},   {170, 0, 170},
    {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85}, {255, 255, 85},
    {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
};

int Distance(const uint8_t* a, const uint8_t* b) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// The SGR parameters that set colour rgb as foreground (or background).
std::string ColourParams(const uint8_t* rgb, ColourDepth depth, bool background) {
    if (depth == ColourDepth::Direct) {
        return std::string(background ? "48;2;" : "38;2;") + std::to_string(rgb[0]) + ";" +
               std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
    }
    // Without exact colours the terminal's own sixteen, which on most terminals are the
    // picture's palette; the 256-colour cube has none of its light colours.
    int best = 0;
    for (int n = 1; n < 16; ++n)
        if (Distance(rgb, BasicColours[n]) < Distance(rgb, BasicColours[best])) best = n;
    int base = background ? (best < 8 ? 40 : 100) : (best < 8 ? 30 : 90);
    return std::to_string(base + best % 8);
}

} // namespace

void AppendCells(std::string& out, const uint8_t* halves, int cols, int rows,
                 const uint8_t (*palette)[3], ColourDepth depth, int top, int left) {
    std::string fgParams[16], bgParams[16];
    for (int c = 0; c < 16; ++c) {
        fgParams[c] = ColourParams(palette[c], depth, false);
        bgParams[c] = ColourParams(palette[c], depth, true);
    }
    static const char Upper[] = "\xe2\x96\x80", Lower[] = "\xe2\x96\x84";
    int fg = -1, bg = -1;
    auto set = [&](int wantFg, int wantBg) {
        bool f = wantFg >= 0 && wantFg != fg, b = wantBg >= 0 && wantBg != bg;
        if (!f && !b) return;
        out += "\x1b[";
        if (f) out += fgParams[wantFg];
        if (f && b) out += ';';
        if (b) out += bgParams[wantBg];
        out += 'm';
        if (f) fg = wantFg;
        if (b) bg = wantBg;
    };
    for (int row = 0; row < rows; ++row) {
        out += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
        const uint8_t* upper = halves + static_cast<size_t>(2 * row) * cols;
        const uint8_t* lower = upper + cols;
        for (int x = 0; x < cols; ++x) {
            int u = upper[x] & 15, l = lower[x] & 15;
            if (u == l) {
                // A space on its background, never a full block: a TrueType font's block
                // leaves a line of the background under it.
                set(-1, u);
                out += ' ';
            } else if (bg == u) {
                set(l, -1);
                out += Lower;
            } else {
                set(u, l);
                out += Upper;
            }
        }
    }
    out += "\x1b[0m";
}
