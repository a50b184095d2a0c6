#include "exact_sign.h"

#include "wide_int.h"

#include <algorithm>
#include <span>

namespace {

__extension__ typedef __int128 Int128;

// det of rows r[0], r[1], r[2], in integers wide enough for the rows given.
template <typename Int> int DeterminantSign(const Int r[3][3]) {
    const Int minor0 = r[1][1] * r[2][2] - r[1][2] * r[2][1];
    const Int minor1 = r[1][0] * r[2][2] - r[1][2] * r[2][0];
    const Int minor2 = r[1][0] * r[2][1] - r[1][1] * r[2][0];
    const Int det = r[0][0] * minor0 - r[0][1] * minor1 + r[0][2] * minor2;
    return det > 0 ? 1 : det < 0 ? -1 : 0;
}

// Rows b - a, c - a and d - a, or d itself as the last row when d is a direction.
template <typename Int> int RowsSign(const Int values[12], bool dIsPoint) {
    Int rows[3][3];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const Int& end = values[3 * (r + 1) + k];
            rows[r][k] = r == 2 && !dIsPoint ? end : Int(end - values[k]);
        }
    return DeterminantSign(rows);
}

// All twelve values are multiples of 2^(unit - 168) for the lowest unit among their lowest
// set bits; when each one's Mant then lies at or above that bit, each is an integer of at most
// 40 bits in that unit, a difference 41, a minor 83, a product 124 and the sum 126: Int128.
int SmallSign(const Real values[12], bool dIsPoint, bool& small) {
    int unit = 255 + 64;
    for (int k = 0; k < 12; ++k)
        if (values[k].Exp != 0)
            unit = std::min(unit, values[k].Exp + __builtin_ctzll(values[k].Mant));
    small = true;
    for (int k = 0; k < 12; ++k) small = small && (values[k].Exp == 0 || values[k].Exp <= unit);
    if (!small) return 0;
    Int128 integers[12];
    for (int k = 0; k < 12; ++k) {
        const Real& v = values[k];
        const Int128 magnitude = v.Exp == 0 ? 0 : Int128(v.Mant >> (unit - v.Exp));
        integers[k] = v.Neg ? -magnitude : magnitude;
    }
    return RowsSign(integers, dIsPoint);
}

} // namespace

int ExactSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3], bool dIsPoint) {
    Real values[12];
    std::copy(a, a + 3, values);
    std::copy(b, b + 3, values + 3);
    std::copy(c, c + 3, values + 6);
    std::copy(d, d + 3, values + 9);
    bool small = false;
    const int sign = SmallSign(values, dIsPoint, small);
    if (small) return sign;
    const int lowest = LowestExponent(values);
    WideInt integers[12];
    for (int k = 0; k < 12; ++k) integers[k] = ScaledToExponent(values[k], lowest);
    return RowsSign(integers, dIsPoint);
}

SignPoint MakeSignPoint(const Real p[3]) {
    return {{p[0], p[1], p[2]}, {ToDouble(p[0]), ToDouble(p[1]), ToDouble(p[2])}};
}

SignPlane MakeSignPlane(const SignPoint& a, const SignPoint& b, const SignPoint& c) {
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = b.D[k] - a.D[k];
        v[k] = c.D[k] - a.D[k];
    }
    SignPlane plane{&a, &b, &c, {}, {}};
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const double l = u[i] * v[j], r = u[j] * v[i];
        plane.Normal[k] = l - r;
        plane.Scale[k] = std::fabs(l) + std::fabs(r);
    }
    return plane;
}

int OrientSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3]) {
    const SignPoint pa = MakeSignPoint(a), pb = MakeSignPoint(b), pc = MakeSignPoint(c);
    return OrientSign(MakeSignPlane(pa, pb, pc), MakeSignPoint(d));
}

int FacingSign(const SignPlane& plane, const Real w[3]) {
    const double direction[3] = {ToDouble(w[0]), ToDouble(w[1]), ToDouble(w[2])};
    const int sure = FilteredSign(plane, direction);
    return sure != 2 ? sure : ExactSign(plane.A->R, plane.B->R, plane.C->R, w, false);
}

int FacingSign(const Real a[3], const Real b[3], const Real c[3], const Real w[3]) {
    const SignPoint pa = MakeSignPoint(a), pb = MakeSignPoint(b), pc = MakeSignPoint(c);
    return FacingSign(MakeSignPlane(pa, pb, pc), w);
}
