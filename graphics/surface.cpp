// The surface's state, the palette and the calls that set the drawing state.
#include "surface.h"

#include "graph.h"

#include <cstring>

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

// The framebuffer and the drawing state as a start leaves them.
void ClearDrawing() {
    std::memset(GraphSurface.Pixels, 0, sizeof GraphSurface.Pixels);
    GraphSurface.DrawColor = White;
    GraphSurface.FillColor = White;
    GraphSurface.FillPattern = SolidPattern;
    GraphSurface.LinePattern = 0xFFFF;
    GraphSurface.BkColor = Black;
    GraphSurface.Result = grOk;
}

} // namespace

// All zero until the surface first starts, as nothing is drawn before that: no image of the
// framebuffer in the program file.
SurfaceState GraphSurface;

void StartSurface() {
    ClearDrawing();
    GraphSurface.Active = true;
    GraphSurface.Dirty = true;
}

void InitMemoryGraph() {
    CloseGraph();
    StartSurface();
}

void CloseGraph() {
    if (void (*close)() = GraphSurface.CloseDisplay) {
        GraphSurface.CloseDisplay = nullptr;
        close();
    }
    GraphSurface.Active = false;
}

void ResetGraphics() {
    CloseGraph();
    ClearDrawing();
    GraphSurface.Dirty = false;
    StopRecording();
}

int16_t GraphResult() {
    int16_t result = GraphSurface.Result;
    GraphSurface.Result = grOk;
    return result;
}

void SetBkColor(uint16_t color) {
    if (!GraphSurface.Active) return;
    GraphSurface.BkColor = color & 15;
    // Shown with the rest of the picture at the next wait for a key, not half drawn now.
    GraphSurface.Dirty = true;
}

void SetColor(uint16_t color) {
    GraphSurface.DrawColor = color & 15;
}

void SetFillStyle(uint16_t pattern, uint16_t color) {
    switch (pattern) {
    case EmptyFill:
        GraphSurface.FillPattern = EmptyPattern;
        break;
    case SolidFill:
        GraphSurface.FillPattern = SolidPattern;
        break;
    case BkSlashFill:
        GraphSurface.FillPattern = BkSlashPattern;
        break;
    default:
        GraphSurface.Result = grError;
        return; // an unknown pattern keeps the old style
    }
    GraphSurface.FillColor = color & 15;
}

void SetLineStyle(uint16_t lineStyle, uint16_t pattern, uint16_t thickness) {
    static const uint16_t Patterns[] = {0xFFFF, 0xCCCC, 0xF8F8};
    if (thickness != NormWidth || lineStyle > UserBitLn) {
        GraphSurface.Result = grError;
        return;
    }
    GraphSurface.LinePattern = lineStyle == UserBitLn ? pattern : Patterns[lineStyle];
}

void ClearDevice() {
    if (!GraphSurface.Active) return;
    std::memset(GraphSurface.Pixels, 0, sizeof GraphSurface.Pixels);
    GraphSurface.Dirty = true;
}

uint8_t GetPixel(int x, int y) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
    return GraphSurface.Pixels[y][x];
}

const uint8_t* Framebuffer() {
    return &GraphSurface.Pixels[0][0];
}

RgbColor ShownColor(uint8_t color) {
    const uint8_t* c = BasePalette[color == 0 ? GraphSurface.BkColor : color & 15];
    return {c[0], c[1], c[2]};
}

bool GraphActive() {
    return GraphSurface.Active;
}
