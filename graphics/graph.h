// The 16-colour graphics surface and the calls the picture is drawn with: a 640 x 480
// framebuffer of colour indices in memory. A display (display.h) may show it; drawing needs
// none.
#pragma once

#include "screen.h"

#include <cstdint>

// GraphResult codes of the drawing calls; display.h has those of starting a display.
constexpr int16_t grOk = 0;
constexpr int16_t grError = -11;

// Fill patterns.
constexpr uint16_t EmptyFill = 0;
constexpr uint16_t SolidFill = 1;
constexpr uint16_t BkSlashFill = 5;

// Palette indices.
constexpr uint16_t Black = 0;
constexpr uint16_t Blue = 1;
constexpr uint16_t Green = 2;
constexpr uint16_t Cyan = 3;
constexpr uint16_t Red = 4;
constexpr uint16_t Magenta = 5;
constexpr uint16_t Brown = 6;
constexpr uint16_t LightGray = 7;
constexpr uint16_t DarkGray = 8;
constexpr uint16_t LightBlue = 9;
constexpr uint16_t LightGreen = 10;
constexpr uint16_t LightCyan = 11;
constexpr uint16_t LightRed = 12;
constexpr uint16_t LightMagenta = 13;
constexpr uint16_t Yellow = 14;
constexpr uint16_t White = 15;

// The last failure code, of a drawing call or of InitGraph; reading it resets it to grOk.
int16_t GraphResult();
void SetBkColor(uint16_t color);
void SetFillStyle(uint16_t pattern, uint16_t color);
void SetColor(uint16_t color);
void FillPoly(uint16_t numPoints, const PointType* polyPoints);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Line styles: a 16-bit pattern stepped along each line and each polygon outline, bit 15 at
// the end with the smaller major coordinate, one bit a pixel; a clear bit leaves its pixel
// as it was. UserBitLn takes the pattern given; only NormWidth lines are drawn. An unknown
// style or width keeps the old style and sets GraphResult to grError.
constexpr uint16_t SolidLn = 0;  // 0xFFFF
constexpr uint16_t DottedLn = 1; // 0xCCCC
constexpr uint16_t DashedLn = 2; // 0xF8F8
constexpr uint16_t UserBitLn = 3;
constexpr uint16_t NormWidth = 1;
void SetLineStyle(uint16_t lineStyle, uint16_t pattern, uint16_t thickness);
// Ends the surface, and closes the display that shows it when there is one.
void CloseGraph();
// Clears the framebuffer to index 0, keeping the colours and styles.
void ClearDevice();
// Draws text in the line colour with its top left corner at (x, y): digits and Latin capitals
// in a 5 x 7 font, TextAdvance pixels apart, and the subscript digits U+2080 ... U+2089 (UTF-8)
// in a 3 x 5 one from row 3 down, SubscriptAdvance apart; other bytes leave a TextAdvance
// place empty.
constexpr int TextHeight = 7;
constexpr int TextAdvance = 6;
constexpr int SubscriptAdvance = 4;
void OutTextXY(int16_t x, int16_t y, const char* text);
// Pixels from the left of the first character's cell to the right of the last one's.
int TextWidth(const char* text);

// --- Beyond the graphics calls: what the console, the tests and the benchmarks need. ---

// Starts the surface with no display at all: drawing goes to the framebuffer only.
void InitMemoryGraph();
// CloseGraph, then the rest of the surface's state back as a start leaves it: the framebuffer
// cleared, the default colours and fill, no failure code; and the recording off and empty.
void ResetGraphics();
// True between a successful InitGraph (or InitMemoryGraph) and CloseGraph.
bool GraphActive();
// Colour index at (x, y) of the framebuffer, 0 ... 15; the framebuffer is row-major.
uint8_t GetPixel(int x, int y);
const uint8_t* Framebuffer();
// RGB of what index `color` shows now (index 0 shows the background colour).
struct RgbColor {
    uint8_t R, G, B;
};
RgbColor ShownColor(uint8_t color);
