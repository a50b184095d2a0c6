// Independent checks on the polygon handed to FillPoly, in screen pixels.
#pragma once

#include "graph.h"

#include <algorithm>
#include <cstdint>

// Positive, negative or zero by the side of o-p on which q lies; (0,0), (4,0), (0,3) gives 12.
// Widening comes before the multiplication so the products cannot overflow an int.
inline int64_t Turn(PointType o, PointType p, PointType q) {
    return int64_t(p.X - o.X) * (q.Y - o.Y) - int64_t(p.Y - o.Y) * (q.X - o.X);
}

// Tests only the bounding box, so q must already be on the line through a and b: for (0,0)-(4,4)
// it would accept (1,3).
inline bool OnSegment(PointType a, PointType b, PointType q) {
    return std::min(a.X, b.X) <= q.X && q.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= q.Y &&
           q.Y <= std::max(a.Y, b.Y);
}

inline bool SegmentsMeet(PointType a, PointType b, PointType c, PointType d) {
    int64_t d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

// No two edges that are not neighbours cross or touch.
inline bool IsSimple(const PointType* p, int n) {
    for (int e = 0; e < n; ++e)
        for (int f = e + 2; f < n; ++f) {
            // The first and the closing edge share p[0], so they are neighbours too.
            if (e == 0 && f == n - 1) continue;
            if (SegmentsMeet(p[e], p[e + 1], p[f], p[(f + 1) % n])) return false;
        }
    return true;
}
