// Decimal digits to Real: the final conversion, and back.
#pragma once

#include "real.h"

#include <string>

// The correctly rounded value of (neg ? -1 : 1) * m * 10^scale; false when it lies above the
// largest Real. Zero carries no sign; values below the smallest Real become zero.
bool DecimalToReal(bool neg, UInt128 m, int scale, Real& out);

// The shortest decimal that DecimalToReal, and so the reader, turns back into value: plain
// digits with a point where it fits ("50", "-0.125"), else "1.5E-20".
std::string ShortestDecimal(Real value);
