// Filled polygons: even-odd scanline fill sampled at pixel centres, then the outline.
#include "graph.h"
#include "record.h"
#include "surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Edge {
    int32_t Top, Bottom; // the rows y with Top <= y < Bottom have their centre between its ends
    int32_t AX, AY, BX, BY;
};

// Kept between calls: no allocation once they have grown.
std::vector<Edge> Edges;
std::vector<const Edge*> Active;
std::vector<double> Crossings;

// The eight rows of the pattern, each repeated across the screen in the fill colour and
// index 0, for the pattern and colour they were made for.
uint8_t PatternRows[8][ScreenWidth];
uint8_t MadeBits[8], MadeColor;
bool Made = false;

void MakePatternRows() {
    if (Made && MadeColor == FillColor && std::memcmp(MadeBits, FillPattern, 8) == 0) return;
    for (int y = 0; y < 8; ++y) {
        uint8_t* row = PatternRows[y];
        for (int x = 0; x < 8; ++x) row[x] = (FillPattern[y] & (0x80 >> x)) ? FillColor : 0;
        for (int x = 8; x < ScreenWidth; x += 8) std::memcpy(row + x, row, 8);
    }
    std::memcpy(MadeBits, FillPattern, 8);
    MadeColor = FillColor;
    Made = true;
}

void FillInside(uint16_t n, const PointType* p) {
    ScreenDirty = true;
    // The row's centre is y + 1/2, never a vertex's y: no edge is met at its very end, and an
    // edge from ya to yb crosses the rows min(ya, yb) ... max(ya, yb) - 1.
    Edges.clear();
    for (int k = 0; k < n; ++k) {
        const PointType& a = p[k];
        const PointType& b = p[(k + 1) % n];
        if (a.Y == b.Y) continue;
        Edges.push_back(
            {std::min<int32_t>(a.Y, b.Y), std::max<int32_t>(a.Y, b.Y), a.X, a.Y, b.X, b.Y});
    }
    if (Edges.empty()) return;
    std::sort(Edges.begin(), Edges.end(),
              [](const Edge& e, const Edge& f) { return e.Top < f.Top; });
    int32_t top = Edges.front().Top, bottom = Edges.front().Bottom - 1;
    for (const Edge& e : Edges) bottom = std::max(bottom, e.Bottom - 1);
    top = std::max(top, 0);
    bottom = std::min(bottom, ScreenHeight - 1);

    Active.clear();
    size_t next = 0;
    MakePatternRows();
    for (int32_t y = top; y <= bottom; ++y) {
        while (next < Edges.size() && Edges[next].Top <= y) Active.push_back(&Edges[next++]);
        std::erase_if(Active, [y](const Edge* e) { return e->Bottom <= y; });
        Crossings.clear();
        for (const Edge* e : Active) {
            int64_t num = (2 * int64_t{y} + 1 - 2 * int64_t{e->AY}) * (int64_t{e->BX} - e->AX);
            Crossings.push_back(e->AX + static_cast<double>(num) /
                                            static_cast<double>(2 * (int64_t{e->BY} - e->AY)));
        }
        std::sort(Crossings.begin(), Crossings.end());
        const uint8_t* pattern = PatternRows[y & 7];
        for (size_t k = 0; k + 1 < Crossings.size(); k += 2) {
            // Pixel x is inside when its centre x + 1/2 lies in [left, right).
            double left = std::ceil(Crossings[k] - 0.5), right = std::ceil(Crossings[k + 1] - 0.5);
            int32_t from = static_cast<int32_t>(std::max(left, 0.0));
            int32_t to = static_cast<int32_t>(std::min(right, double{ScreenWidth}));
            if (from < to) std::memcpy(&Screen[y][from], pattern + from, size_t(to - from));
        }
    }
}

} // namespace

void FillPoly(uint16_t numPoints, const PointType* polyPoints) {
    if (!SurfaceActive || numPoints == 0) return;
    if (RecordedCall* call = RecordCall(RecordedFill, polyPoints, numPoints)) {
        call->FillColor = FillColor;
        std::memcpy(call->Pattern, FillPattern, 8);
    }
    if (numPoints >= 3) FillInside(numPoints, polyPoints);
    // The outline goes over the fill in the line colour, edge by edge as Line draws them.
    for (int k = 0; k < numPoints; ++k) {
        const PointType& a = polyPoints[k];
        const PointType& b = polyPoints[(k + 1) % numPoints];
        DrawLine(a.X, a.Y, b.X, b.Y);
    }
}
