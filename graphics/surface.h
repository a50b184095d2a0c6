// The surface's state, shared by the drawing calls and the display inside graphics/.
#pragma once

#include "record.h"
#include "screen.h"

#include <cstdint>

// Everything a drawing call reads or writes, in one place so that one reset clears it all;
// only the fill keeps scratch tables of its own, which change no result.
struct SurfaceState {
    uint8_t Pixels[ScreenHeight][ScreenWidth];
    bool Dirty;     // drawn on since the display last showed it
    bool Active;    // between the start of the surface and CloseGraph
    int16_t Result; // for GraphResult
    uint8_t DrawColor, FillColor, BkColor;
    const uint8_t* FillPattern; // 8 rows, bit 7 is the leftmost pixel
    uint16_t LinePattern;       // bit 15 first along a line; 0xFFFF for solid lines
    // Closes the display that shows the surface; null in memory mode. Set by the display.
    void (*CloseDisplay)();
    Recording Record;
};
extern SurfaceState GraphSurface;

// Turns the surface on in its state after a start: cleared screen, white lines, solid white
// fill, black background, no failure code.
void StartSurface();

// Line without the range rule check and colour choice: the pixels of one clipped segment.
void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color);
// Line without recording it: FillPoly's outline belongs to the FillPoly call.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Appends a call with the line colour and count points to the recording, when it is on and the
// call fits; null otherwise.
RecordedCall* RecordCall(RecordedKind kind, const PointType* points, int count);
