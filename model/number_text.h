// The grammar of a number's text as the model file writes it, the one rule for every number
// the program reads: the model file's reader and the exact numbers of the options both parse
// with it. Integers: [+|-] (digits | $ hexdigits). Reals: [+|-] digits [. digits] [E integer],
// a point required when no digit precedes it, the exponent in -63 ... 63, the digits no more
// than a Real counts, the scale (exponent less the fraction's digits) in -74 ... 38.
#pragma once

#include "real.h"

#include <cstddef>
#include <cstdint>

// Why a number's text was refused (run-time error 106 in a model file).
enum NumberFault : uint8_t {
    NumberOk,
    NumberForm,     // not in the syntax of its kind
    NumberRange,    // an integer beyond 32 bits, or a real above the largest
    NumberDigits,   // more digits than a Real can count
    NumberExponent, // the exponent outside -63 ... 63
    NumberScale,    // the exponent less the fraction's digits outside -74 ... 38
};

// The digits of a number read so far, both as the rounded Real that a digit-by-digit
// M * 10 + digit gives and as the exact integer.
struct Mantissa {
    UInt128 Exact = 0;
    Real Rounded;
    bool Tracking = false; // below 2^40 every step is exact and Rounded is not kept
};

// Appends one decimal digit; false once the rounded value passes the largest Real.
bool AddMantissaDigit(Mantissa& mantissa, int digit);

// A real's text as written: (Neg ? -1 : 1) * Digits * 10^Scale.
struct ExactDecimal {
    bool Neg = false;
    UInt128 Digits = 0;
    int Scale = 0;
};

// The whole of text as an integer: a 32-bit pattern for hexadecimal ($FFFFFFFF is -1, and a
// minus sign negates it modulo 2^32). NumberRange past 32 bits.
NumberFault ParseIntegerText(const uint8_t* text, size_t length, int32_t& value);

// The whole of text as a real; never NumberRange (whether the value fits a Real is the
// conversion's to say). On a fault, where (when given) is the offset of the byte at fault:
// the first that breaks the syntax (length when the text ends early), the digit past what a
// Real counts, the exponent's first digit, or 0 for a scale out of range (the whole number).
NumberFault ParseDecimalText(const uint8_t* text, size_t length, ExactDecimal& decimal,
                             size_t* where = nullptr);
