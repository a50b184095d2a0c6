// The 48-bit real number of the model: sign, 8-bit exponent (bias 129, 0 means zero),
// 40 significant bits with a hidden leading one. Every operation rounds its exact result
// once to 40 bits, to nearest with ties away from zero.
#pragma once

#include <cstdint>

__extension__ typedef unsigned __int128 UInt128;

struct Real {
    // Biased exponent; 0 is the value zero (then Neg is false and Mant is 0).
    uint8_t Exp = 0;
    bool Neg = false;
    // Significand with the hidden bit made explicit: 2^39 <= Mant < 2^40 when Exp != 0.
    uint64_t Mant = 0;

    constexpr Real() = default;
    // Exact for every 32-bit integer.
    Real(int32_t value);
};

constexpr int RealBias = 129;
constexpr int RealMantBits = 40;

// Value = (-1)^neg * fraction39-with-hidden-one * 2^(exp - 129 - 39); exp 0 gives zero.
Real MakeReal(bool neg, uint8_t exp, uint64_t fraction39);
Real MaxReal();    // (2 - 2^-39) * 2^126
Real MinPosReal(); // 2^-128

// Rounds neg * sig * 2^exp2 to a Real. Returns false on overflow (the value rounds above
// MaxReal); tiny values become zero. Ties go away from zero, so a caller that dropped bits
// below sig need not say so as long as sig is wider than 40 bits; a narrower sig is exact.
bool TryRoundToReal(bool neg, UInt128 sig, int exp2, Real& out);

// Arithmetic raises run-time error 205 when the rounded result exceeds MaxReal.
Real operator+(Real a, Real b);
Real operator-(Real a, Real b);
Real operator-(Real a);
Real operator*(Real a, Real b);
// Division by zero is never called by the program; it raises run-time error 200.
Real operator/(Real a, Real b);

bool operator==(Real a, Real b);
bool operator!=(Real a, Real b);
bool operator<(Real a, Real b);
bool operator<=(Real a, Real b);
bool operator>(Real a, Real b);
bool operator>=(Real a, Real b);

// Nearest integer, halves away from zero; run-time error 207 at the given check site
// when |value| >= 2^31, or when the rounded result does not fit in 32 bits (2^31 - 0.5).
int32_t Round(Real value, uint16_t site);

// Exact: every Real is a double.
double ToDouble(Real value);

// The Real nearest to value, rounded once; false when it lies above MaxReal (or is not a
// number). Tiny values become zero.
bool NearestReal(long double value, Real& out);
