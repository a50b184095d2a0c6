#include "cut.h"
#include "geometry.h"
#include "model.h"

#include <cassert>
#include <cstring>

int EdgesLeft(const uint8_t (&matrix)[MaxVertices + 1][MaxVertices + 1], int count) {
    int left = 0;
    for (int r = 1; r <= count; ++r)
        for (int c = 1; c <= count; ++c)
            if (matrix[r][c] != 0) ++left;
    return left;
}

Section Cut(const Model& model, const Plane& plane, WalkTrace* trace) {
    Section section;
    // The walk clears each entry it takes: it works on the section's own copy of the matrix.
    auto& matrix = section.Left;
    std::memcpy(matrix, model.EdgeMatrix, sizeof matrix);
    const int count = UsedVertexCount(model);
    if (count == 0) return section;

    // The walk only ever clears entries, so it keeps the count of EdgesLeft itself instead
    // of counting again after every step.
    int left = EdgesLeft(matrix, count);
    // The vertex the walk starts again from at its next dead end; 0 before the first one.
    int8_t restartVertex = 0;
    PlaneValues planeValues;
    int8_t j = 1;
    for (;;) {
        int8_t i = j;
        j = static_cast<int8_t>(count + 1);
        for (int c = 1; c <= count; ++c) {
            if (matrix[i][c] == 1) {
                j = static_cast<int8_t>(c);
                break;
            }
        }
        if (j <= count) {
            if (matrix[j][i] != 0) --left;
            matrix[j][i] = 0;
            if (matrix[i][j] != 0) --left;
            matrix[i][j] = 0;
            if (trace != nullptr && trace->Count < MaxSectionPoints) {
                ++trace->Count;
                trace->Steps[trace->Count][0] = static_cast<uint8_t>(i);
                trace->Steps[trace->Count][1] = static_cast<uint8_t>(j);
            }
            CutEdge(model, plane, section, i, j, planeValues);
        } else {
            // Dead end: restart from the next vertex in turn. Once every vertex has had its
            // restart, whatever is left (entries other than 0 and 1, or edges the walk
            // cannot reach this way) stays.
            ++restartVertex;
            j = restartVertex;
            if (restartVertex > count) break;
        }
        if (left == 0) break;
    }
    // Each step takes one vertex pair or one diagonal entry and gives at most one point.
    assert(section.Count >= 0 && section.Count <= MaxSectionPoints);
    return section;
}
