#include "corner_order.h"
#include "model.h"

#include <cmath>
#include <numbers>

namespace {

struct Flat {
    double U, V;
};

// The corners seen in the cutting plane: the model axis along which the plane's normal is
// largest is dropped, which keeps distinct points of the plane distinct. Doubles suffice:
// this only chooses an order, the corners drawn keep their exact values.
void Flatten(const int16_t* corners, int count, Flat* flat) {
    double a = std::fabs(ToDouble(CuttingPlane.A));
    double b = std::fabs(ToDouble(CuttingPlane.B));
    double c = std::fabs(ToDouble(CuttingPlane.C));
    for (int n = 0; n < count; ++n) {
        const ModelPoint& p = SectionPoints[corners[n]];
        double x = ToDouble(p.X), y = ToDouble(p.Y), z = ToDouble(p.Z);
        if (a >= b && a >= c)
            flat[n] = {y, z};
        else if (b >= c)
            flat[n] = {x, z};
        else
            flat[n] = {x, y};
    }
}

double Cross(Flat o, Flat p, Flat q) {
    return (p.U - o.U) * (q.V - o.V) - (p.V - o.V) * (q.U - o.U);
}

int Side(Flat o, Flat p, Flat q) {
    double c = Cross(o, p, q);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// q lies on the segment o-p, given that the three are collinear.
bool Within(Flat o, Flat p, Flat q) {
    return std::fmin(o.U, p.U) <= q.U && q.U <= std::fmax(o.U, p.U) && std::fmin(o.V, p.V) <= q.V &&
           q.V <= std::fmax(o.V, p.V);
}

bool SegmentsMeet(Flat p1, Flat p2, Flat q1, Flat q2) {
    int d1 = Side(q1, q2, p1), d2 = Side(q1, q2, p2);
    int d3 = Side(p1, p2, q1), d4 = Side(p1, p2, q2);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && Within(q1, q2, p1)) || (d2 == 0 && Within(q1, q2, p2)) ||
           (d3 == 0 && Within(p1, p2, q1)) || (d4 == 0 && Within(p1, p2, q2));
}

bool Crossed(const Flat* flat, int count) {
    // Edge e joins corner e to corner e+1 (the last one back to the first).
    for (int e = 0; e < count; ++e) {
        for (int f = e + 2; f < count; ++f) {
            if (e == 0 && f == count - 1) continue; // neighbours through the closing corner
            if (SegmentsMeet(flat[e], flat[e + 1], flat[f], flat[(f + 1) % count])) return true;
        }
    }
    return false;
}

} // namespace

bool CornersCrossed(const int16_t* corners, int count) {
    if (count < 4) return false;
    Flat flat[MaxSectionPoints];
    Flatten(corners, count, flat);
    return Crossed(flat, count);
}

void OrderCorners(int16_t* corners, int count) {
    if (count < 4) return;
    Flat flat[MaxSectionPoints];
    Flatten(corners, count, flat);
    if (!Crossed(flat, count)) return;

    Flat centre = {0, 0};
    for (int n = 0; n < count; ++n) {
        centre.U += flat[n].U;
        centre.V += flat[n].V;
    }
    centre.U /= count;
    centre.V /= count;

    // Angles measured from the first corner's direction, so that it stays first; an
    // insertion sort keeps equal angles (collinear corners) in walk order.
    double first = std::atan2(flat[0].V - centre.V, flat[0].U - centre.U);
    double angle[MaxSectionPoints];
    for (int n = 0; n < count; ++n) {
        double a = std::atan2(flat[n].V - centre.V, flat[n].U - centre.U) - first;
        while (a < 0) a += 2 * std::numbers::pi;
        while (a >= 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
        angle[n] = n == 0 ? 0 : a;
    }
    for (int n = 1; n < count; ++n) {
        int16_t corner = corners[n];
        double a = angle[n];
        int m = n - 1;
        while (m >= 0 && angle[m] > a) {
            corners[m + 1] = corners[m];
            angle[m + 1] = angle[m];
            --m;
        }
        corners[m + 1] = corner;
        angle[m + 1] = a;
    }
}
