// What the drawing code and the driver loader share inside the surface.
#pragma once

#include "record.h"
#include "screen.h"

#include <atomic>
#include <cstdint>

struct DisplayDriver;

extern uint8_t Screen[480][640];
extern bool ScreenDirty;
extern bool SurfaceActive;
extern int16_t LastResult; // for GraphResult
extern uint8_t DrawColor;
extern uint8_t FillColor;
extern const uint8_t* FillPattern; // 8 rows, bit 7 is the leftmost pixel
extern uint16_t LinePattern;        // 0xFFFF for solid lines

// Default state after InitGraph: cleared screen, white lines, solid white fill, black background.
void ResetSurface();
// Sends the picture to the loaded driver when something was drawn since the last time. Called
// only before a wait for a key, so the display shows each picture once, finished.
void PresentIfDirty();

// The loaded display driver, or null in memory mode. The clean-ups read it from a signal
// handler: like every state a handler reads, it is a lock-free std::atomic.
extern std::atomic<const DisplayDriver*> ActiveDriver;
static_assert(std::atomic<const DisplayDriver*>::is_always_lock_free);

// Line without the range rule check and colour choice: the pixels of one clipped segment.
void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color);
// Line without recording it: FillPoly's outline belongs to the FillPoly call.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Appends a call with the line colour and count points to the recording, when it is on and the
// call fits; null otherwise.
RecordedCall* RecordCall(RecordedKind kind, const PointType* points, int count);
