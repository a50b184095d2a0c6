// The drawing calls of one picture, kept in order so that a vector writer can draw the same
// picture again: a fixed table, filled only while the recording is on.
#pragma once

#include "screen.h"

#include <cstdint>

enum RecordedKind : uint8_t {
    RecordedFill, // FillPoly: the points, the fill colour and pattern, the outline colour
    RecordedLine, // Line: two points and the colour
    RecordedText, // OutTextXY: one point, the colour and the text
};

struct RecordedCall {
    RecordedKind Kind;
    uint8_t Color;        // line, outline or text colour
    uint8_t FillColor;    // RecordedFill only
    uint8_t Pattern[8];   // RecordedFill only: 8 rows, bit 7 leftmost, anchored at (0, 0)
    uint16_t LinePattern; // the line style of a line or an outline, 0xFFFF solid
    uint16_t First;       // index of the first point in Points
    uint16_t Count;       // points of the call
    char Text[16];        // RecordedText only, zero-terminated
};

// A picture makes one FillPoly of at most MaxSectionPoints corners and one Line per edge, at
// most 210, and one label per vertex: these hold all of it with room to spare.
constexpr int MaxRecordedCalls = 512;
constexpr int MaxRecordedPoints = 1024;

struct Recording {
    bool On;
    // Set when a call did not fit; the table then holds only the calls before it.
    bool Overflow;
    int CallCount, PointCount;
    RecordedCall Calls[MaxRecordedCalls];
    PointType Points[MaxRecordedPoints];
};

// The surface's recording, for the writers to read.
const Recording& Recorded();
// Empties the table and turns recording on.
void StartRecording();
// Turns recording off and empties the table.
void StopRecording();
