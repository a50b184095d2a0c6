// Exact signs of 3 x 3 determinants of Reals. The determinant in doubles decides wherever its
// error bound leaves the sign sure, as nearly always; integers decide the rest.
#pragma once

#include "real.h"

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

// The sign (-1, 0, 1) of det[b - a; c - a; d - a]: positive when d lies on the side of the
// plane a, b, c that (b - a) x (c - a) points to.
int OrientSign(const SignPlane& plane, const SignPoint& d);
int OrientSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3]);
// The sign of det[b - a; c - a; w], that is ((b - a) x (c - a)) . w.
int FacingSign(const SignPlane& plane, const Real w[3]);
int FacingSign(const Real a[3], const Real b[3], const Real c[3], const Real w[3]);
