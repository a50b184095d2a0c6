#include "geometry.h"
#include "model.h"
#include "walk_trace.h"

bool WalkTraceOn;
int16_t WalkTraceCount;
uint8_t WalkTrace[MaxSectionPoints + 1][2];

bool AllEdgesUsed() {
    int16_t zeros = 0;
    int count = VertexCount > MaxVertices ? MaxVertices : VertexCount;
    for (int r = 1; r <= count; ++r)
        for (int c = 1; c <= count; ++c)
            if (EdgeMatrix[r][c] == 0) ++zeros;
    return zeros == VertexCount * VertexCount;
}

void WalkEdges() {
    SectionCount = 0;
    int count = VertexCount > MaxVertices ? MaxVertices : VertexCount;
    if (count <= 0) return;

    // The walk only ever clears entries, so counting what is left tells the same as
    // AllEdgesUsed without scanning the whole matrix after every step.
    int left = 0;
    for (int r = 1; r <= count; ++r)
        for (int c = 1; c <= count; ++c)
            if (EdgeMatrix[r][c] != 0) ++left;

    int8_t j = 1;
    int8_t k = 0;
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
            IntersectEdge(i, j);
        } else {
            // Dead end: restart from the next vertex in turn. Once every vertex has had its
            // restart, whatever is left (entries other than 0 and 1, or edges the walk
            // cannot reach this way) stays.
            ++k;
            j = k;
            if (k > count) return;
        }
        if (left == 0) return;
    }
}
