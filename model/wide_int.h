// The one wide integer of exact decisions made on Real values and decimals: a fixed width, so
// nothing is allocated, and its capacity checked, so an overflow throws instead of wrapping.
#pragma once

#include "real.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <span>

// Signed, 1024 bits of magnitude. The widest use is a 3 x 3 determinant of differences of
// Reals scaled to one exponent: a Real so scaled takes at most 40 + 254 bits (the exponents
// span 1 ... 255), a difference 295, a product of three 885, a sum of six 888.
using WideInt = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    1024, 1024, boost::multiprecision::signed_magnitude, boost::multiprecision::checked, void>>;

// The lowest Exp among the non-zero values (any, when all are zero): scaled to it, every one
// of them is an integer.
int LowestExponent(std::span<const Real> values);
// value * 2^(168 - lowest), exactly: an integer for a value whose Exp is at least lowest. Values
// scaled alike keep their order, and the signs of their sums and products.
WideInt ScaledToExponent(Real value, int lowest);
