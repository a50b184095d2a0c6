#include "corner_order.h"
#include "model.h"
#include "wide_int.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace {

// A corner seen in the cutting plane. The doubles are its Real values exactly; the products
// of their differences round, and where that could change a sign the exact integers decide.
struct Flat {
    double U, V;
    Real ExactU, ExactV;
};

int Sign(const WideInt& a) {
    return a > 0 ? 1 : a < 0 ? -1 : 0;
}

// The sign of l - r for products l and r worked in doubles, when their rounding (at most
// error times |l| + |r|) cannot change it; 2 when it might.
int SureSign(double l, double r, double error) {
    double difference = l - r, bound = error * (std::fabs(l) + std::fabs(r));
    return difference > bound ? 1 : -difference > bound ? -1 : 2;
}

// The model axis along which the plane's normal is largest is dropped, which keeps distinct
// points of the plane distinct. The doubles compare exactly: every Real is one.
void Flatten(const int16_t* corners, int count, Flat* flat) {
    double a = std::fabs(ToDouble(CuttingPlane.A));
    double b = std::fabs(ToDouble(CuttingPlane.B));
    double c = std::fabs(ToDouble(CuttingPlane.C));
    for (int n = 0; n < count; ++n) {
        const ModelPoint& p = SectionPoints[corners[n]];
        if (a >= b && a >= c)
            flat[n] = {ToDouble(p.Y), ToDouble(p.Z), p.Y, p.Z};
        else if (b >= c)
            flat[n] = {ToDouble(p.X), ToDouble(p.Z), p.X, p.Z};
        else
            flat[n] = {ToDouble(p.X), ToDouble(p.Y), p.X, p.Y};
    }
}

// a - b rounded to d lost nothing (Knuth's two-sum gives what it lost).
bool Exactly(double a, double b, double d) {
    double c = -b, a2 = d - c, c2 = d - a2;
    return (a - a2) + (c - c2) == 0;
}

// Side's exact case, apart from the doubles' quick cases, which then need no room for it.
[[gnu::noinline]] int ExactSide(const Flat& o, const Flat& p, const Flat& q) {
    const Real values[] = {o.ExactU, o.ExactV, p.ExactU, p.ExactV, q.ExactU, q.ExactV};
    const int lowest = LowestExponent(values);
    auto scaled = [&](Real r) { return ScaledToExponent(r, lowest); };
    const WideInt ou = scaled(o.ExactU), ov = scaled(o.ExactV);
    return Sign((scaled(p.ExactU) - ou) * (scaled(q.ExactV) - ov) -
                (scaled(p.ExactV) - ov) * (scaled(q.ExactU) - ou));
}

// The sign of the turn o -> p -> q: 1 to the left, -1 to the right, 0 in line. The doubles'
// differences are within 2^128 and above 2^-168, so their products neither overflow nor
// underflow, and the orientation test's bound holds: the rounding of the two differences,
// the two products and the last difference stays below (3 + 16 u) u (|l| + |r|) for a unit
// roundoff u of 2^-53; 4 u is taken.
int Side(const Flat& o, const Flat& p, const Flat& q) {
    double du = p.U - o.U, dv = p.V - o.V, eu = q.U - o.U, ev = q.V - o.V;
    double l = du * ev, r = dv * eu;
    int sure = SureSign(l, r, 0x1p-51);
    if (sure != 2) return sure;
    // Differences that are exact leave only the products' rounding, which fma gives exactly;
    // that settles the corners in line, the usual case here.
    bool exact = Exactly(p.U, o.U, du) && Exactly(p.V, o.V, dv) && Exactly(q.U, o.U, eu) &&
                 Exactly(q.V, o.V, ev);
    if (exact && l == r) {
        double lowL = std::fma(du, ev, -l), lowR = std::fma(dv, eu, -r);
        return lowL > lowR ? 1 : lowL < lowR ? -1 : 0;
    }
    return ExactSide(o, p, q);
}

// q lies on the segment o-p, given that the three are collinear; exact on the doubles.
bool Within(const Flat& o, const Flat& p, const Flat& q) {
    return std::fmin(o.U, p.U) <= q.U && q.U <= std::fmax(o.U, p.U) && std::fmin(o.V, p.V) <= q.V &&
           q.V <= std::fmax(o.V, p.V);
}

bool SegmentsMeet(const Flat& p1, const Flat& p2, const Flat& q1, const Flat& q2) {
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

// The corners measured from their centre times their count, so that no division rounds: in
// doubles with a bound on their error first, exactly only where that bound leaves a sign open.
struct Centre {
    const Flat* Corners = nullptr;
    int Count = 0;
    bool Exact = false; // Lowest, SumU and SumV are worked out
    int Lowest = 0;     // every corner scaled to this exponent is an integer
    WideInt SumU, SumV; // the corners' sum so scaled
};

// A corner's place round the centre, measured from the first corner's direction.
struct Around {
    double U, V;       // from the centre, times the count of corners, nearly
    double ErrU, ErrV; // bounds on how far U and V lie from the exact values
    // The exact values, scaled by the centre's Lowest, once needed: made only then, as
    // most orders need none and a WideInt is long to clear.
    std::optional<WideInt> ExactU, ExactV;
    bool AtCentre; // then U, V is (1, 0), exactly
    // 0: less than half a turn on (the first corner's ray from the first corner outwards);
    // 1: the other half turn; 2: the first corner's ray short of the first corner, which is
    // passed on the way back to it.
    int Half;
};

void MakeExact(Centre& centre, int n, Around& a) {
    if (a.ExactU) return;
    if (a.AtCentre) {
        a.ExactU = 1, a.ExactV = 0;
        return;
    }
    if (!centre.Exact) {
        Real values[2 * MaxSectionPoints];
        for (int k = 0; k < centre.Count; ++k) {
            values[2 * k] = centre.Corners[k].ExactU;
            values[2 * k + 1] = centre.Corners[k].ExactV;
        }
        centre.Lowest = LowestExponent(std::span<const Real>(values, size_t(2 * centre.Count)));
        centre.SumU = centre.SumV = 0;
        for (int k = 0; k < centre.Count; ++k) {
            centre.SumU += ScaledToExponent(centre.Corners[k].ExactU, centre.Lowest);
            centre.SumV += ScaledToExponent(centre.Corners[k].ExactV, centre.Lowest);
        }
        centre.Exact = true;
    }
    const Flat& p = centre.Corners[n];
    a.ExactU = ScaledToExponent(p.ExactU, centre.Lowest) * centre.Count - centre.SumU;
    a.ExactV = ScaledToExponent(p.ExactV, centre.Lowest) * centre.Count - centre.SumV;
}

// The sign of l + r, for l the product of the near values x and a and r that of z and c (or
// its negation), when the values' errors ex, ea, ez, ec and the rounding cannot change it; 2
// when they might. The error of x moves x a by ex (|a| + ea) at most, that of a by |x| ea; the two
// products and their sum round by 2^-52 (|l| + |r|) at most; the bound, itself rounded, is taken a
// little wider.
int SureSum(double x, double ex, double a, double ea, double z, double ez, double c, double ec,
            double l, double r) {
    const double moved =
        std::fabs(x) * ea + ex * (std::fabs(a) + ea) + std::fabs(z) * ec + ez * (std::fabs(c) + ec);
    const double bound = (moved + 0x1p-52 * (std::fabs(l) + std::fabs(r))) * (1 + 0x1p-48);
    const double sum = l + r;
    return sum > bound ? 1 : -sum > bound ? -1 : 2;
}

// The sign of a's direction turned to b's (cross) or the two directions' agreement (dot),
// worked exactly; apart from the doubles' quick cases, which then need no room for it.
[[gnu::noinline]] int ExactProducts(Centre& centre, int an, Around& a, int bn, Around& b,
                                    bool cross) {
    MakeExact(centre, an, a);
    MakeExact(centre, bn, b);
    if (cross) return Sign(*a.ExactU * *b.ExactV - *a.ExactV * *b.ExactU);
    return Sign(*a.ExactU * *b.ExactU + *a.ExactV * *b.ExactV);
}

// The same signs, in doubles first.
int Turn(Centre& centre, int an, Around& a, int bn, Around& b) {
    const double l = a.U * b.V, r = -(a.V * b.U);
    const int sure = SureSum(a.U, a.ErrU, b.V, b.ErrV, a.V, a.ErrV, b.U, b.ErrU, l, r);
    return sure != 2 ? sure : ExactProducts(centre, an, a, bn, b, true);
}

int Ahead(Centre& centre, int an, Around& a, int bn, Around& b) {
    const double l = a.U * b.U, r = a.V * b.V;
    const int sure = SureSum(a.U, a.ErrU, b.U, b.ErrU, a.V, a.ErrV, b.V, b.ErrV, l, r);
    return sure != 2 ? sure : ExactProducts(centre, an, a, bn, b, false);
}

// a is nearer the centre than b: their squared distances compared, which only ties need.
bool Nearer(Centre& centre, int an, Around& a, int bn, Around& b) {
    if (a.AtCentre || b.AtCentre) return a.AtCentre && !b.AtCentre;
    MakeExact(centre, an, a);
    MakeExact(centre, bn, b);
    return Sign(*a.ExactU * *a.ExactU + *a.ExactV * *a.ExactV -
                (*b.ExactU * *b.ExactU + *b.ExactV * *b.ExactV)) < 0;
}

// a comes before b: the smaller angle, or the same one nearer the centre; equal in both,
// the walk order stands.
bool Before(Centre& centre, int an, Around& a, int bn, Around& b) {
    if (a.Half != b.Half) return a.Half < b.Half;
    int turn = Turn(centre, an, a, bn, b);
    if (turn != 0) return turn > 0;
    return Nearer(centre, an, a, bn, b);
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

    // The centre's sum in doubles is off by at most (count - 1) 2^-53 of the sum of the
    // corners' sizes, count times a corner by 2^-53 of itself, their difference by 2^-53 of it;
    // 2^-50 (count size + count sizes + |U|) covers the three.
    double sumU = 0, sumV = 0, sizesU = 0, sizesV = 0;
    for (int n = 0; n < count; ++n) {
        sumU += flat[n].U, sumV += flat[n].V;
        sizesU += std::fabs(flat[n].U), sizesV += std::fabs(flat[n].V);
    }
    Centre centre;
    centre.Corners = flat;
    centre.Count = count;
    Around around[MaxSectionPoints];
    for (int n = 0; n < count; ++n) {
        Around& a = around[n];
        const double u = count * flat[n].U, v = count * flat[n].V;
        a.U = u - sumU;
        a.V = v - sumV;
        a.ErrU = 0x1p-50 * (std::fabs(u) + count * sizesU + std::fabs(a.U));
        a.ErrV = 0x1p-50 * (std::fabs(v) + count * sizesV + std::fabs(a.V));
        // A corner at the centre itself counts as lying along the first axis, nearest of all.
        a.AtCentre = false;
        if (std::fabs(a.U) <= a.ErrU && std::fabs(a.V) <= a.ErrV) {
            MakeExact(centre, n, a);
            a.AtCentre = Sign(*a.ExactU) == 0 && Sign(*a.ExactV) == 0;
            if (a.AtCentre) a.U = 1, a.V = 0, a.ErrU = a.ErrV = 0, a.ExactU = 1;
        }
    }
    Around& first = around[0];
    for (int n = 1; n < count; ++n) {
        int turn = Turn(centre, 0, first, n, around[n]),
            ahead = Ahead(centre, 0, first, n, around[n]);
        around[n].Half = turn > 0 || (turn == 0 && ahead > 0) ? 0 : 1;
        if (turn == 0 && ahead > 0 && Nearer(centre, n, around[n], 0, first)) around[n].Half = 2;
    }

    // The first corner stays first; a stable sort keeps the walk order among equals.
    int order[MaxSectionPoints];
    for (int n = 0; n < count; ++n) order[n] = n;
    std::stable_sort(order + 1, order + count,
                     [&](int a, int b) { return Before(centre, a, around[a], b, around[b]); });
    int16_t walk[MaxSectionPoints];
    std::copy(corners, corners + count, walk);
    for (int n = 0; n < count; ++n) corners[n] = walk[order[n]];
}
