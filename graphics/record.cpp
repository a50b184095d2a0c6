// The record of the drawing calls, kept in the surface's state.
#include "record.h"

#include "surface.h"

#include <cstring>

// Keeps the calls in the two fixed tables of GraphSurface.Record. RecordCall appends one entry and
// copies its points behind those of earlier calls, where First and Count find them again. Starting
// resets only the flags and counts, so old entries stay in memory but no longer count.
const Recording& Recorded() {
    return GraphSurface.Record;
}

void StartRecording() {
    Recording& record = GraphSurface.Record;
    record.On = true;
    record.Overflow = false;
    record.CallCount = 0;
    record.PointCount = 0;
}

void StopRecording() {
    StartRecording();
    GraphSurface.Record.On = false;
}

RecordedCall* RecordCall(RecordedKind kind, const PointType* points, int count) {
    Recording& record = GraphSurface.Record;
    if (!record.On) return nullptr;
    if (record.CallCount == MaxRecordedCalls || count > MaxRecordedPoints - record.PointCount) {
        record.Overflow = true;
        return nullptr;
    }
    RecordedCall& call = record.Calls[record.CallCount++];
    // Clears the reused slot, so Text begins as zeros.
    call = RecordedCall();
    call.Kind = kind;
    call.Color = GraphSurface.DrawColor;
    call.LinePattern = GraphSurface.LinePattern;
    call.First = static_cast<uint16_t>(record.PointCount);
    call.Count = static_cast<uint16_t>(count);
    std::memcpy(&record.Points[record.PointCount], points, sizeof(PointType) * size_t(count));
    record.PointCount += count;
    return &call;
}
