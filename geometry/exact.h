// Exact signs of 3 x 3 determinants of Reals: every Real is an integer times a power of two,
// so the determinant is worked in integers wide enough for any exponents.
#pragma once

#include "real.h"

// The sign (-1, 0, 1) of det[b - a; c - a; d - a]: positive when d lies on the side of the
// plane a, b, c that (b - a) x (c - a) points to.
int OrientSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3]);
// The sign of det[b - a; c - a; w], that is ((b - a) x (c - a)) . w.
int FacingSign(const Real a[3], const Real b[3], const Real c[3], const Real w[3]);
