// The 16-colour graphics surface: the calls the picture is drawn with, a 640 x 480 framebuffer
// of colour indices, and a display driver loaded at run time to show it.
#pragma once

#include "screen.h"

#include <cstdint>
#include <string>
#include <vector>

// Driver ids for InitGraph, and what detection reports back.
constexpr int16_t Detect = 0;
constexpr int16_t VGA = 9;
constexpr int16_t VGAHi = 2;

// GraphResult codes.
constexpr int16_t grOk = 0;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grFileNotFound = -3;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grNoLoadMem = -5;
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

// Detects the display, loads its driver from the directory (the program's own constant
// "c:\bp\bgi\" stands for the installed driver directory; any other text is a host path),
// then from the current directory. The result is left for GraphResult.
void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& pathToDriver);
// The last failure code; reading it resets it to grOk.
int16_t GraphResult();
void SetBkColor(uint16_t color);
void SetFillStyle(uint16_t pattern, uint16_t color);
void SetColor(uint16_t color);
void FillPoly(uint16_t numPoints, const PointType* polyPoints);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void CloseGraph();
// Draws text in the line colour with its top left corner at (x, y): digits in a 5 x 7 font,
// TextAdvance pixels apart; other characters leave their place empty.
constexpr int TextHeight = 7;
constexpr int TextAdvance = 6;
void OutTextXY(int16_t x, int16_t y, const char* text);

// --- Beyond the graphics calls: what the console, the tests and the benchmarks need. ---

// Starts the surface with no display at all: drawing goes to the framebuffer only.
void InitMemoryGraph();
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

// After a failed InitGraph: the driver file that was looked for last (empty if none), and
// every path looked for, in order, for the adapter whose failure is reported.
const std::string& GraphDriverFile();
const std::vector<std::string>& GraphDriverPaths();
// For each of those paths: 0 when nothing is there, else the type (the S_IFMT bits of its
// mode) of what is there but is no file, a directory or a FIFO say, and was passed over.
const std::vector<unsigned>& GraphDriverPathTypes();
// After InitGraph failed with grInvalidDriver: why the file was refused.
enum DriverFileFault {
    FaultContents,    // not a driver: not loadable, no entry point, another interface version
    FaultUnreadable,  // it cannot be opened for reading
    FaultPermissions, // someone other than root and the user may change it, or owns it
};
DriverFileFault GraphDriverFault();
// With FaultUnreadable: the system's error number from opening the file.
int GraphDriverOpenError();
// After a failed InitGraph: what the driver whose failure is reported said failed (empty if
// it said nothing).
const std::string& GraphDriverFailure();

// Key events from the display while the graphics are on.
enum GraphKeyKind {
    KeyChar,
    KeyEnter,
    KeyBackspace,
    KeyEscape,
    KeyInterrupt,
    KeyClose,
    KeyConsole,
    KeyRedraw, // the display was drawn anew: what the console echoed on it is gone
    KeyLost    // the connection to the display is gone
};
struct GraphKey {
    GraphKeyKind Kind;
    char Char; // for KeyChar: the byte typed
};
// Blocks until the display reports a key or the window is closed, or until consoleFd
// (-1 for none) becomes readable, which returns KeyConsole. Never spins.
GraphKey WaitGraphKey(int consoleFd);
// True while the display is drawn on the terminal of the standard output itself, where the
// console's echo must keep to its row.
bool GraphOnConsole();
