#include "corner_order.h"
#include "model.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

// A signed integer of 640 bits, two's complement in 64-bit limbs from the lowest: wide enough
// for every value below. A corner's coordinate is at most 40 + 254 bits once scaled (see
// Exact), a direction from the centre 16 bits more, a product of two of them 605.
constexpr int Limbs = 10;
struct Wide {
    uint64_t Limb[Limbs]; // Wide{} is 0; a Wide left uninitialised is written before use
};

Wide operator+(const Wide& a, const Wide& b) {
    Wide sum;
    unsigned carry = 0;
    for (int k = 0; k < Limbs; ++k) {
        UInt128 s = UInt128{a.Limb[k]} + b.Limb[k] + carry;
        sum.Limb[k] = static_cast<uint64_t>(s);
        carry = static_cast<unsigned>(s >> 64);
    }
    return sum;
}

Wide operator-(const Wide& a) {
    Wide negated;
    for (int k = 0; k < Limbs; ++k) negated.Limb[k] = ~a.Limb[k];
    Wide one{};
    one.Limb[0] = 1;
    return negated + one;
}

Wide operator-(const Wide& a, const Wide& b) {
    return a + -b;
}

bool Negative(const Wide& a) {
    return a.Limb[Limbs - 1] >> 63;
}

int Sign(const Wide& a) {
    if (Negative(a)) return -1;
    for (uint64_t limb : a.Limb)
        if (limb != 0) return 1;
    return 0;
}

// The limbs of a non-negative value up to its highest non-zero one.
int Used(const Wide& a) {
    int used = Limbs;
    while (used > 0 && a.Limb[used - 1] == 0) --used;
    return used;
}

// Both factors below 2^320 in size, as every one here is.
Wide operator*(const Wide& a, const Wide& b) {
    const Wide x = Negative(a) ? -a : a, y = Negative(b) ? -b : b;
    const int usedX = Used(x), usedY = Used(y);
    Wide product{};
    for (int i = 0; i < usedX; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < usedY; ++j) {
            UInt128 t = UInt128{x.Limb[i]} * y.Limb[j] + product.Limb[i + j] + carry;
            product.Limb[i + j] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        product.Limb[i + usedY] = carry;
    }
    return Negative(a) != Negative(b) ? -product : product;
}

// a times a small positive count, in two's complement directly.
Wide Times(const Wide& a, uint64_t count) {
    Wide product;
    uint64_t carry = 0;
    for (int k = 0; k < Limbs; ++k) {
        UInt128 t = UInt128{a.Limb[k]} * count + carry;
        product.Limb[k] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return product;
}

Wide Small(int64_t value) {
    Wide w{};
    w.Limb[0] = static_cast<uint64_t>(value < 0 ? -value : value);
    return value < 0 ? -w : w;
}

// A corner seen in the cutting plane. The doubles are its Real values exactly; the products
// of their differences round, and where that could change a sign the exact integers decide.
struct Flat {
    double U, V;
    Real ExactU, ExactV;
};

// The Real times 2^(168 - lowest), an integer for every Real whose exponent is at least
// lowest (zero aside). Every value of one comparison shares the scale, which leaves its signs
// as they are and the integers short.
Wide Exact(Real value, int lowest) {
    Wide exact{};
    if (value.Exp == 0) return exact;
    const int shift = value.Exp - lowest, limb = shift / 64, bit = shift % 64;
    const UInt128 moved = UInt128{value.Mant} << bit;
    exact.Limb[limb] = static_cast<uint64_t>(moved);
    exact.Limb[limb + 1] = static_cast<uint64_t>(moved >> 64);
    return value.Neg ? -exact : exact;
}

int Lowest(std::initializer_list<Real> values) {
    int lowest = 255;
    for (Real r : values)
        if (r.Exp != 0) lowest = std::min<int>(lowest, r.Exp);
    return lowest;
}

// The sign of l - r for products l and r worked in doubles, when their rounding (at most
// error times |l| + |r|) cannot change it; 2 when it might.
int SureSign(double l, double r, double error) {
    double difference = l - r, bound = error * (std::fabs(l) + std::fabs(r));
    return difference > bound ? 1 : -difference > bound ? -1 : 2;
}

// The model axis along which the plane's normal is largest is dropped, which keeps distinct
// points of the plane distinct. The doubles compare exactly: every Real is one.
void Flatten(const Section& section, const Plane& plane, const int16_t* corners, int count,
             Flat* flat) {
    double a = std::fabs(ToDouble(plane.A));
    double b = std::fabs(ToDouble(plane.B));
    double c = std::fabs(ToDouble(plane.C));
    for (int n = 0; n < count; ++n) {
        const ModelPoint& p = section.Points[corners[n]];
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
    int lowest = Lowest({o.ExactU, o.ExactV, p.ExactU, p.ExactV, q.ExactU, q.ExactV});
    Wide ou = Exact(o.ExactU, lowest), ov = Exact(o.ExactV, lowest);
    return Sign((Exact(p.ExactU, lowest) - ou) * (Exact(q.ExactV, lowest) - ov) -
                (Exact(p.ExactV, lowest) - ov) * (Exact(q.ExactU, lowest) - ou));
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

// Nearly the value as a double: the top two limbs that hold any, each rounded once, within a
// little more than 2^-52 of the whole.
double Near(const Wide& a) {
    const Wide size = Negative(a) ? -a : a;
    int top = Limbs - 1;
    while (top > 0 && size.Limb[top] == 0) --top;
    double value = static_cast<double>(size.Limb[top]);
    if (top > 0) value = std::ldexp(value, 64) + static_cast<double>(size.Limb[top - 1]);
    value = std::ldexp(value, 64 * std::max(top - 1, 0));
    return Negative(a) ? -value : value;
}

// A corner's place round the centre, measured from the first corner's direction.
struct Around {
    Wide U, V;           // from the centre, times the count of corners
    double NearU, NearV; // the same, within a relative 2^-52
    bool AtCentre;       // then U, V is (1, 0)
    // 0: less than half a turn on (the first corner's ray from the first corner outwards);
    // 1: the other half turn; 2: the first corner's ray short of the first corner, which is
    // passed on the way back to it.
    int Half;
};

// The sign of a's direction turned to b's (cross) or the two directions' agreement (dot).
// Each near value is off by little more than 2^-52 of itself, a product then by less than 2.5
// units of 2^-52, their difference by less than 3.5 of |l| + |r|: 8 are taken.
int Turn(const Around& a, const Around& b) {
    int sure = SureSign(a.NearU * b.NearV, a.NearV * b.NearU, 0x1p-49);
    return sure != 2 ? sure : Sign(a.U * b.V - a.V * b.U);
}

int Ahead(const Around& a, const Around& b) {
    int sure = SureSign(a.NearU * b.NearU, -a.NearV * b.NearV, 0x1p-49);
    return sure != 2 ? sure : Sign(a.U * b.U + a.V * b.V);
}

// a is nearer the centre than b: their squared distances compared, which only ties need.
bool Nearer(const Around& a, const Around& b) {
    if (a.AtCentre || b.AtCentre) return a.AtCentre && !b.AtCentre;
    return Sign(a.U * a.U + a.V * a.V - (b.U * b.U + b.V * b.V)) < 0;
}

// a comes before b: the smaller angle, or the same one nearer the centre; equal in both,
// the walk order stands.
bool Before(const Around& a, const Around& b) {
    if (a.Half != b.Half) return a.Half < b.Half;
    int turn = Turn(a, b);
    if (turn != 0) return turn > 0;
    return Nearer(a, b);
}

} // namespace

bool CornersCrossed(const Section& section, const Plane& plane, const int16_t* corners, int count) {
    assert(count >= 0 && count <= MaxSectionPoints);
    if (count < 4) return false;
    Flat flat[MaxSectionPoints];
    Flatten(section, plane, corners, count, flat);
    return Crossed(flat, count);
}

void OrderCorners(const Section& section, const Plane& plane, int16_t* corners, int count) {
    assert(count >= 0 && count <= MaxSectionPoints);
    if (count < 4) return;
    Flat flat[MaxSectionPoints];
    Flatten(section, plane, corners, count, flat);
    if (!Crossed(flat, count)) return;

    // Measured from the centre times count, so that no division rounds.
    int lowest = 255;
    for (int n = 0; n < count; ++n)
        lowest = std::min(lowest, Lowest({flat[n].ExactU, flat[n].ExactV}));
    Wide sumU{}, sumV{};
    Around around[MaxSectionPoints];
    for (int n = 0; n < count; ++n) {
        around[n].U = Exact(flat[n].ExactU, lowest);
        around[n].V = Exact(flat[n].ExactV, lowest);
        sumU = sumU + around[n].U;
        sumV = sumV + around[n].V;
    }
    for (int n = 0; n < count; ++n) {
        Around& a = around[n];
        a.U = Times(a.U, static_cast<uint64_t>(count)) - sumU;
        a.V = Times(a.V, static_cast<uint64_t>(count)) - sumV;
        // A corner at the centre itself counts as lying along the first axis, nearest of all.
        a.AtCentre = Sign(a.U) == 0 && Sign(a.V) == 0;
        if (a.AtCentre) a.U = Small(1);
        a.NearU = Near(a.U);
        a.NearV = Near(a.V);
    }
    const Around& first = around[0];
    for (int n = 1; n < count; ++n) {
        int turn = Turn(first, around[n]), ahead = Ahead(first, around[n]);
        around[n].Half = turn > 0 || (turn == 0 && ahead > 0) ? 0 : 1;
        if (turn == 0 && ahead > 0 && Nearer(around[n], first)) around[n].Half = 2;
    }

    // The first corner stays first; a stable sort keeps the walk order among equals.
    int order[MaxSectionPoints];
    for (int n = 0; n < count; ++n) order[n] = n;
    std::stable_sort(order + 1, order + count,
                     [&](int a, int b) { return Before(around[a], around[b]); });
    int16_t walk[MaxSectionPoints];
    std::copy(corners, corners + count, walk);
    for (int n = 0; n < count; ++n) corners[n] = walk[order[n]];
}
