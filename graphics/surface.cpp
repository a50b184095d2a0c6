// The framebuffer, the palette and the drawing state.
#include "surface.h"

#include "driver_abi.h"
#include "graph.h"

#include <cstring>

uint8_t Screen[480][640];
bool ScreenDirty = false;
bool SurfaceActive = false;
int16_t LastResult = grOk;
uint8_t DrawColor = White;
uint8_t FillColor = White;
uint16_t LinePattern = 0xFFFF;
std::atomic<const DisplayDriver*> ActiveDriver{nullptr};

namespace {

// The usual 16-colour palette; brown is dark yellow with half green, the light colours add 0x55.
const uint8_t BasePalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

const uint8_t EmptyPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t SolidPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Three pixels wide, one pixel to the right on every row down: "\" bands 8 pixels apart.
const uint8_t BkSlashPattern[8] = {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1};

uint8_t BkColor = Black;

} // namespace

const uint8_t* FillPattern = SolidPattern;

void ResetSurface() {
    std::memset(Screen, 0, sizeof Screen);
    DrawColor = White;
    FillColor = White;
    FillPattern = SolidPattern;
    LinePattern = 0xFFFF;
    BkColor = Black;
    ScreenDirty = true;
}

void PresentIfDirty() {
    const DisplayDriver* driver = ActiveDriver;
    if (driver == nullptr || !ScreenDirty) return;
    uint8_t palette[16][3];
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        palette[i][0] = c.R;
        palette[i][1] = c.G;
        palette[i][2] = c.B;
    }
    driver->Present(&Screen[0][0], palette);
    ScreenDirty = false;
}

void ClearDevice() {
    if (!SurfaceActive) return;
    std::memset(Screen, 0, sizeof Screen);
    ScreenDirty = true;
}

void SetBkColor(uint16_t color) {
    if (!SurfaceActive) return;
    BkColor = color & 15;
    // Shown with the rest of the picture at the next wait for a key, not half drawn now.
    ScreenDirty = true;
}

void SetColor(uint16_t color) {
    DrawColor = color & 15;
}

void SetFillStyle(uint16_t pattern, uint16_t color) {
    switch (pattern) {
    case EmptyFill:
        FillPattern = EmptyPattern;
        break;
    case SolidFill:
        FillPattern = SolidPattern;
        break;
    case BkSlashFill:
        FillPattern = BkSlashPattern;
        break;
    default:
        LastResult = grError;
        return; // an unknown pattern keeps the old style
    }
    FillColor = color & 15;
}

void SetLineStyle(uint16_t lineStyle, uint16_t pattern, uint16_t thickness) {
    static const uint16_t Patterns[] = {0xFFFF, 0xCCCC, 0xF8F8};
    if (thickness != NormWidth || lineStyle > UserBitLn) {
        LastResult = grError;
        return;
    }
    LinePattern = lineStyle == UserBitLn ? pattern : Patterns[lineStyle];
}

uint8_t GetPixel(int x, int y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
    return Screen[y][x];
}

const uint8_t* Framebuffer() {
    return &Screen[0][0];
}

RgbColor ShownColor(uint8_t color) {
    const uint8_t* c = BasePalette[color == 0 ? BkColor : color & 15];
    return {c[0], c[1], c[2]};
}

bool GraphActive() {
    return SurfaceActive;
}
