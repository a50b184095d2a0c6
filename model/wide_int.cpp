/*
 * Turns Reals into exact integers by scaling them to one shared exponent.
 */
#include "wide_int.h"

#include <algorithm>
#include <cassert>

int LowestExponent(std::span<const Real> values) {
    int lowest = 255;
    for (const Real& r : values)
        if (r.Exp != 0) lowest = std::min<int>(lowest, r.Exp);
    return lowest;
}

WideInt ScaledToExponent(Real value, int lowest) {
    if (value.Exp == 0) return 0;
    assert(value.Exp >= lowest);
    WideInt scaled = value.Mant;
    // With lowest 128, an Exp of 130 shifts Mant left by 2.
    scaled <<= value.Exp - lowest;
    return value.Neg ? WideInt(-scaled) : scaled;
}
