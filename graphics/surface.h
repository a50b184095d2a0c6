// The surface's state, shared by the drawing calls and the display inside graphics/.
#pragma once

#include "record.h"
#include "screen.h"

#include <cstdint>
#include <vector>

// An edge of a filled outline that crosses rows.
struct FillEdge {
    int32_t Top, Bottom; // the rows y with Top <= y < Bottom have their centre between its ends
    int32_t AX, AY, BX, BY;
};

// Where an edge meets the current row, as the first pixel x whose centre lies at or right of
// the crossing c: x = AX + ceil(N / D), with N = (2y + 1 - 2AY)(BX - AX) - (BY - AY) and
// D = 2(BY - AY), both negated when D < 0 so that D > 0. Kept exactly as Q = ceil(N / D) and
// R = Q D - N in [0, D), stepped one row at a time without a division.
// The crossing of a row lies between the edge's ends, so every field fits in 32 bits: a small
// entry is quick to move while the crossings are kept in order.
struct FillCrossing {
    int32_t Bottom;
    int32_t Start; // AX + Q: the first pixel at or right of the crossing
    int32_t AX, Q, R, D;
    int32_t StepQ, StepR; // N grows by StepQ * D + StepR each row, 0 <= StepR < D
};

// The fill's scratch tables, which change no result: kept between calls, so that nothing is
// allocated once they have grown, and the eight rows of the pattern, each repeated across the
// screen in the fill colour and index 0, for the pattern and colour they were made for.
struct FillTables {
    std::vector<FillEdge> Edges;
    std::vector<FillCrossing> Crossings;
    uint8_t PatternRows[8][ScreenWidth];
    uint8_t MadeBits[8], MadeColor;
    bool Made = false;
};

// Everything a drawing call reads or writes, in one place so that one reset clears it all;
// only the fill's scratch tables stay. Process state: the one surface the program draws on,
// shown by the display that is open.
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
    FillTables Fill;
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
