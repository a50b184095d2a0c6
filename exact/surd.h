// Exact numbers of the field Q(√2, √3): every coordinate of a model file (an exact decimal)
// and of the solids built on bases of 3, 4, 6 and 8 sides is one of them.
#pragma once

#include "number_text.h"
#include "numbers.h"
#include "real.h"

#include <cstdint>
#include <string>
#include <string_view>

// Q + R2·√2 + R3·√3 + R6·√6.
struct Surd {
    Rational Q, R2, R3, R6;
};

Surd MakeSurd(const Rational& rational);

Surd operator+(const Surd& a, const Surd& b);
Surd operator-(const Surd& a, const Surd& b);
Surd operator-(const Surd& a);
Surd operator*(const Surd& a, const Surd& b);
// Through the conjugates; the divisor must not be zero.
Surd operator/(const Surd& a, const Surd& b);

// -1, 0 or 1, decided exactly.
int Sign(const Surd& value);
int Compare(const Surd& a, const Surd& b);
bool operator==(const Surd& a, const Surd& b);
bool IsRational(const Surd& value);

// Why a number's text was refused.
enum ExactTextFault : uint8_t {
    ExactTextOk,
    ExactTextForm,     // not a model file's real (number_text.h), nor [+|-] digits [/ digits]
    ExactTextZero,     // a fraction's denominator is 0
    ExactTextLength,   // longer than the reader's longest number (64 bytes)
    ExactTextExponent, // an exponent outside -63 ... 63
    ExactTextDigits,   // more digits than a Real counts
    ExactTextScale,    // the exponent less the fraction's digits outside -74 ... 38
};

// A number as the model file writes it ("-1.25", "2.5E-3", "7", ".5"), under the model file's
// rules (ParseDecimalText), or a fraction "p/q"; a whole number "p" is p/1, of any number of
// digits. On a fault, where is the offset of the byte at fault (the text's length when it
// ends early).
ExactTextFault ParseExactNumber(std::string_view text, Rational& out, size_t* where = nullptr);
// The value of a model file's real as read.
Rational DecimalValue(const ExactDecimal& decimal);

// The nearest Real, ties away from zero as every operation of the model rounds; false when
// the value rounds above the largest Real. Values below the smallest Real become zero.
bool TryRoundSurd(const Surd& value, Real& out);
// The same; a value above the largest Real raises run-time error 205 at SiteRealAdd.
Real RoundToReal(const Surd& value);

double ToDouble(const Surd& value);

// Decimal digits, "-" first for a negative value. Boost's own text goes through the C++
// locales, which would double the web page's size.
std::string IntegerText(const Integer& value);
// "-3/4", "7", "0".
std::string RationalText(const Rational& value);
// The double next to value toward zero, as GMP's own conversion gives it: Boost's rounds to
// nearest, and the facts' decimals would move in their last digit.
double RationalToDouble(const Rational& value);

// A rational multiple of the square root of a positive integer.
struct RadicalTerm {
    Rational Coefficient;
    Integer Radicand;
};
// "27√3", "6√2 + 3√5", "-1/2 + √3/2": the terms in the order given, zero terms left out, "0"
// when none is left.
std::string RadicalTermsText(const RadicalTerm* terms, int count);

// Simplest form: "0", "-3/4", "3 + √3/2", "9√3/2", "√2 - √6/3".
std::string SurdText(const Surd& value);
