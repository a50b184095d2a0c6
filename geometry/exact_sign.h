// Exact signs of 3 x 3 determinants of Reals. The determinant in doubles decides wherever its
// error bound leaves the sign sure, as nearly always; integers decide the rest.
#pragma once

#include "real.h"

#include <cmath>

// A point's Reals and the doubles they equal (every Real is one).
struct SignPoint {
    Real R[3];
    double D[3];
};
SignPoint MakeSignPoint(const Real p[3]);

// The plane through a, b and c, made once for the orientations of many points against it.
// It points to the three, which must outlive it.
struct SignPlane {
    const SignPoint *A, *B, *C;
    double Normal[3]; // (b - a) x (c - a) in doubles
    double Scale[3];  // each component's two products in absolute value, summed
};
SignPlane MakeSignPlane(const SignPoint& a, const SignPoint& b, const SignPoint& c);

// The sign of det[b - a; c - a; d - a], or of det[b - a; c - a; d] when d is a direction
// (dIsPoint false), worked in integers: for the few signs the filter below leaves open.
int ExactSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3], bool dIsPoint);

// The determinant is evaluated as Shewchuk's orientation filter does: differences, then the
// cross product's two products and their difference, then the dot product summed in order.
// Its error then stays below (7 + 56 u) u times the same sum taken in absolute values, for a
// unit roundoff u of 2^-53; 8 u is taken. Reals neither overflow nor underflow a double here:
// the differences lie within 2^128 and above 2^-168, a product of three within 2^-504 ...
// 2^384. Returns 2 when the bound does not separate the value from zero.
inline int FilteredSign(const SignPlane& plane, const double w[3]) {
    const double* n = plane.Normal;
    const double* s = plane.Scale;
    const double value = w[0] * n[0] + w[1] * n[1] + w[2] * n[2];
    const double scale = std::fabs(w[0]) * s[0] + std::fabs(w[1]) * s[1] + std::fabs(w[2]) * s[2];
    // No product of non-zero doubles underflows here, so a zero scale is every term zero.
    if (scale == 0) return 0;
    const double bound = 0x1p-50 * scale;
    return value > bound ? 1 : -value > bound ? -1 : 2;
}

// The sign (-1, 0, 1) of det[b - a; c - a; d - a]: positive when d lies on the side of the
// plane a, b, c that (b - a) x (c - a) points to.
inline int OrientSign(const SignPlane& plane, const SignPoint& d) {
    const SignPoint& a = *plane.A;
    const double w[3] = {d.D[0] - a.D[0], d.D[1] - a.D[1], d.D[2] - a.D[2]};
    const int sure = FilteredSign(plane, w);
    return sure != 2 ? sure : ExactSign(a.R, plane.B->R, plane.C->R, d.R, true);
}
int OrientSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3]);
// The sign of det[b - a; c - a; w], that is ((b - a) x (c - a)) . w.
int FacingSign(const SignPlane& plane, const Real w[3]);
int FacingSign(const Real a[3], const Real b[3], const Real c[3], const Real w[3]);
