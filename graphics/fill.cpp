// Filled polygons: even-odd scanline fill sampled at pixel centres, then the outline.
#include "graph.h"
#include "record.h"
#include "surface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace {

using Edge = FillEdge;
using Crossing = FillCrossing;

// floor(n / d) for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return n % d < 0 ? q - 1 : q;
}

Crossing CrossingAt(const Edge& e, int32_t y) {
    int64_t dx = int64_t{e.BX} - e.AX, dy = int64_t{e.BY} - e.AY;
    int64_t n = (2 * int64_t{y} + 1 - 2 * int64_t{e.AY}) * dx - dy, d = 2 * dy, step = 2 * dx;
    if (d < 0) n = -n, d = -d, step = -step;
    int64_t q = -FloorDiv(-n, d), stepQ = FloorDiv(step, d);
    return Crossing{e.Bottom,
                    0,
                    e.AX,
                    static_cast<int32_t>(q),
                    static_cast<int32_t>(q * d - n),
                    static_cast<int32_t>(d),
                    static_cast<int32_t>(stepQ),
                    static_cast<int32_t>(step - stepQ * d)};
}

void NextRow(Crossing& c) {
    c.Q += c.StepQ;
    c.R -= c.StepR;
    if (c.R < 0) {
        ++c.Q;
        c.R += c.D;
    }
    assert(c.R >= 0 && c.R < c.D);
}

// Copies bytes from ... to - 1 of the pattern row into the same places of the screen row. The
// spans of a polygon are mostly short, where a call of memcpy costs more than the copy: they
// go in fixed-size pieces instead, the last one overlapping the one before, which is harmless
// as both copy the same source bytes to the same places.
void CopySpan(uint8_t* row, const uint8_t* pattern, int64_t from, int64_t to) {
    const int64_t length = to - from;
    if (length >= 16) {
        for (int64_t x = from; x < to - 16; x += 16) std::memcpy(row + x, pattern + x, 16);
        std::memcpy(row + to - 16, pattern + to - 16, 16);
    } else if (length >= 8) {
        std::memcpy(row + from, pattern + from, 8);
        std::memcpy(row + to - 8, pattern + to - 8, 8);
    } else if (length >= 4) {
        std::memcpy(row + from, pattern + from, 4);
        std::memcpy(row + to - 4, pattern + to - 4, 4);
    } else {
        for (int64_t x = from; x < to; ++x) row[x] = pattern[x];
    }
}

void MakePatternRows(FillTables& t) {
    if (t.Made && t.MadeColor == GraphSurface.FillColor &&
        std::memcmp(t.MadeBits, GraphSurface.FillPattern, 8) == 0)
        return;
    for (int y = 0; y < 8; ++y) {
        uint8_t* row = t.PatternRows[y];
        for (int x = 0; x < 8; ++x)
            row[x] = (GraphSurface.FillPattern[y] & (0x80 >> x)) ? GraphSurface.FillColor : 0;
        for (int x = 8; x < ScreenWidth; x += 8) std::memcpy(row + x, row, 8);
    }
    std::memcpy(t.MadeBits, GraphSurface.FillPattern, 8);
    t.MadeColor = GraphSurface.FillColor;
    t.Made = true;
}

void FillInside(uint16_t n, const PointType* p) {
    GraphSurface.Dirty = true;
    FillTables& tables = GraphSurface.Fill;
    std::vector<Edge>& FillEdges = tables.Edges;
    std::vector<Crossing>& FillCrossings = tables.Crossings;
    // The row's centre is y + 1/2, never a vertex's y: no edge is met at its very end, and an
    // edge from ya to yb crosses the rows min(ya, yb) ... max(ya, yb) - 1.
    FillEdges.clear();
    for (int k = 0; k < n; ++k) {
        const PointType& a = p[k];
        const PointType& b = p[(k + 1) % n];
        if (a.Y == b.Y) continue;
        FillEdges.push_back(
            {std::min<int32_t>(a.Y, b.Y), std::max<int32_t>(a.Y, b.Y), a.X, a.Y, b.X, b.Y});
    }
    if (FillEdges.empty()) return;
    std::sort(FillEdges.begin(), FillEdges.end(),
              [](const Edge& e, const Edge& f) { return e.Top < f.Top; });
    int32_t top = FillEdges.front().Top, bottom = FillEdges.front().Bottom - 1;
    for (const Edge& e : FillEdges) bottom = std::max(bottom, e.Bottom - 1);
    top = std::max(top, 0);
    bottom = std::min(bottom, ScreenHeight - 1);

    FillCrossings.clear();
    size_t next = 0;
    MakePatternRows(tables);
    for (int32_t y = top; y <= bottom; ++y) {
        while (next < FillEdges.size() && FillEdges[next].Top <= y)
            FillCrossings.push_back(CrossingAt(FillEdges[next++], y));
        std::erase_if(FillCrossings, [y](const Crossing& c) { return c.Bottom <= y; });
        // The crossings in order along the row. They were in order on the row above too, and
        // edges seldom pass each other, so the insertion sort has little to move.
        for (size_t k = 0; k < FillCrossings.size(); ++k) {
            Crossing c = FillCrossings[k];
            c.Start = c.AX + c.Q;
            size_t m = k;
            for (; m > 0 && FillCrossings[m - 1].Start > c.Start; --m)
                FillCrossings[m] = FillCrossings[m - 1];
            FillCrossings[m] = c;
        }
        // A closed outline crosses every row an even number of times; an odd count would pair
        // each crossing with the wrong one and fill the outside.
        assert(FillCrossings.size() % 2 == 0);
        const uint8_t* pattern = tables.PatternRows[y & 7];
        // Pixel x is inside when its centre x + 1/2 lies in [left, right).
        for (size_t k = 0; k + 1 < FillCrossings.size(); k += 2) {
            int64_t from = std::max<int64_t>(FillCrossings[k].Start, 0);
            int64_t to = std::min<int64_t>(FillCrossings[k + 1].Start, ScreenWidth);
            if (from < to) CopySpan(GraphSurface.Pixels[y], pattern, from, to);
        }
        for (Crossing& c : FillCrossings) NextRow(c);
    }
}

} // namespace

void FillPoly(uint16_t numPoints, const PointType* polyPoints) {
    if (!GraphSurface.Active || numPoints == 0) return;
    if (RecordedCall* call = RecordCall(RecordedFill, polyPoints, numPoints)) {
        call->FillColor = GraphSurface.FillColor;
        std::memcpy(call->Pattern, GraphSurface.FillPattern, 8);
    }
    if (numPoints >= 3) FillInside(numPoints, polyPoints);
    // The outline goes over the fill in the line colour, edge by edge as Line draws them.
    for (int k = 0; k < numPoints; ++k) {
        const PointType& a = polyPoints[k];
        const PointType& b = polyPoints[(k + 1) % numPoints];
        DrawLine(a.X, a.Y, b.X, b.Y);
    }
}
