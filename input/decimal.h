// Decimal digits to Real: the limit on the digits read so far, and the final conversion.
#pragma once

#include "real.h"

#include <string>

// The digits of a number read so far, both as the rounded Real that a digit-by-digit
// M * 10 + digit gives and as the exact integer.
struct Mantissa {
    UInt128 Exact = 0;
    Real Rounded;
    bool Tracking = false; // below 2^40 every step is exact and Rounded is not kept
};

// Appends one decimal digit; false once the rounded value passes the largest Real.
bool AddMantissaDigit(Mantissa& mantissa, int digit);

// The correctly rounded value of (neg ? -1 : 1) * m * 10^scale; false when it lies above the
// largest Real. Zero carries no sign; values below the smallest Real become zero.
bool DecimalToReal(bool neg, UInt128 m, int scale, Real& out);

// The shortest decimal that DecimalToReal, and so the reader, turns back into value: plain
// digits with a point where it fits ("50", "-0.125"), else "1.5E-20".
std::string ShortestDecimal(Real value);
