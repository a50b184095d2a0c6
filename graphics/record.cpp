#include "record.h"

#include "surface.h"

#include <cstring>

bool RecordingOn = false;
bool RecordingOverflow = false;
int RecordedCallCount = 0;
RecordedCall RecordedCalls[MaxRecordedCalls];
PointType RecordedPoints[MaxRecordedPoints];

namespace {

int RecordedPointCount = 0;

} // namespace

void StartRecording() {
    RecordingOn = true;
    RecordingOverflow = false;
    RecordedCallCount = 0;
    RecordedPointCount = 0;
}

void StopRecording() {
    StartRecording();
    RecordingOn = false;
}

RecordedCall* RecordCall(RecordedKind kind, const PointType* points, int count) {
    if (!RecordingOn) return nullptr;
    if (RecordedCallCount == MaxRecordedCalls || count > MaxRecordedPoints - RecordedPointCount) {
        RecordingOverflow = true;
        return nullptr;
    }
    RecordedCall& call = RecordedCalls[RecordedCallCount++];
    call = RecordedCall();
    call.Kind = kind;
    call.Color = DrawColor;
    call.LinePattern = LinePattern;
    call.First = static_cast<uint16_t>(RecordedPointCount);
    call.Count = static_cast<uint16_t>(count);
    std::memcpy(&RecordedPoints[RecordedPointCount], points, sizeof(PointType) * size_t(count));
    RecordedPointCount += count;
    return &call;
}
