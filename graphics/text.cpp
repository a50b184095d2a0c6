// Text on the surface: digits only, in a 5 x 7 bitmap font of our own.
#include "graph.h"
#include "surface.h"

#include <cstring>

namespace {

// Rows top to bottom, bit 4 the leftmost column.
const uint8_t DigitFont[10][TextHeight] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
};

// Clips pixel by pixel, so a digit that hangs over an edge is drawn in part.
void PutPixel(int32_t x, int32_t y) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
        GraphSurface.Pixels[y][x] = GraphSurface.DrawColor;
}

} // namespace

void OutTextXY(int16_t x, int16_t y, const char* text) {
    if (!GraphSurface.Active) return;
    const PointType at{x, y};
    // Copies at most 15 characters; RecordCall has zeroed the entry, so the last byte stays zero.
    if (RecordedCall* call = RecordCall(RecordedText, &at, 1))
        std::strncpy(call->Text, text, sizeof call->Text - 1);
    GraphSurface.Dirty = true;
    for (int32_t left = x; *text != 0; ++text, left += TextAdvance) {
        // A character that is no digit draws nothing but still takes its place, because continue
        // runs the loop's step: in "1 2" the 2 stands two advances from x.
        if (*text < '0' || *text > '9') continue;
        const uint8_t* glyph = DigitFont[*text - '0'];
        // The mask runs from bit 4 down to bit 0: a row of 0x0E, 01110, sets columns 1 to 3.
        for (int row = 0; row < TextHeight; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph[row] & (0x10 >> column)) PutPixel(left + column, int32_t{y} + row);
    }
}
