#include "cut.h"
#include "geometry.h"
#include "model.h"
#include "view.h"
#include "walk_trace.h"

bool WalkTraceOn;
int16_t WalkTraceCount;
uint8_t WalkTrace[MaxSectionPoints + 1][2];

namespace {

void RecordWalkStep(int i, int j) {
    if (!WalkTraceOn || WalkTraceCount >= MaxSectionPoints) return;
    ++WalkTraceCount;
    WalkTrace[WalkTraceCount][0] = static_cast<uint8_t>(i);
    WalkTrace[WalkTraceCount][1] = static_cast<uint8_t>(j);
}

} // namespace

void ResetGeometry() {
    ScaleX = ScaleY = Real();
    ResetFit();
    ResetView();
    WalkTraceOn = false;
    WalkTraceCount = 0;
    for (auto& step : WalkTrace) step[0] = step[1] = 0;
}

int EdgesLeft() {
    const int count = UsedVertexCount();
    int left = 0;
    for (int r = 1; r <= count; ++r)
        for (int c = 1; c <= count; ++c)
            if (EdgeMatrix[r][c] != 0) ++left;
    return left;
}

bool AllEdgesUsed() {
    return EdgesLeft() == 0;
}

void WalkEdges() {
    SectionCount = 0;
    const int count = UsedVertexCount();
    if (count == 0) return;

    // The walk only ever clears entries, so it keeps the count of EdgesLeft itself instead
    // of counting again after every step.
    int left = EdgesLeft();
    // The vertex the walk starts again from at its next dead end; 0 before the first one.
    int8_t restartVertex = 0;
    PlaneValues planeValues;
    int8_t j = 1;
    for (;;) {
        int8_t i = j;
        j = static_cast<int8_t>(count + 1);
        for (int c = 1; c <= count; ++c) {
            if (EdgeMatrix[i][c] == 1) {
                j = static_cast<int8_t>(c);
                break;
            }
        }
        if (j <= count) {
            if (EdgeMatrix[j][i] != 0) --left;
            EdgeMatrix[j][i] = 0;
            if (EdgeMatrix[i][j] != 0) --left;
            EdgeMatrix[i][j] = 0;
            RecordWalkStep(i, j);
            CutEdge(i, j, planeValues);
        } else {
            // Dead end: restart from the next vertex in turn. Once every vertex has had its
            // restart, whatever is left (entries other than 0 and 1, or edges the walk
            // cannot reach this way) stays.
            ++restartVertex;
            j = restartVertex;
            if (restartVertex > count) return;
        }
        if (left == 0) return;
    }
}
