#include "decimal.h"

#include "wide_int.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Exponent of a Real's lowest significand bit: value = Mant * 2^(Exp - MantShift).
constexpr int MantShift = RealBias + RealMantBits - 1;

constexpr uint32_t Pow10[10] = {1,      10,      100,      1000,      10000,
                                100000, 1000000, 10000000, 100000000, 1000000000};

} // namespace

bool DecimalToReal(bool neg, UInt128 m, int scale, Real& out) {
    if (m == 0) {
        out = Real();
        return true;
    }
    // m is below 2^128 and 10^74 below 2^246: m * 10^38, and m shifted up for a division by
    // 10^74, stay far inside a WideInt.
    // Built from its halves: Boost takes a 128-bit integer only where the compiler's
    // extensions are on, and the build asks for standard C++.
    WideInt n = static_cast<uint64_t>(m >> 64);
    n <<= 64;
    n |= static_cast<uint64_t>(m);
    int exp2 = 0;
    if (scale >= 0) {
        for (int left = scale; left > 0; left -= 9) n *= Pow10[std::min(left, 9)];
    } else {
        // Enough bits above the binary point that the quotient keeps at least 64 of them.
        int shift = std::max(0, 64 + 4 * -scale - int(msb(n)) - 1);
        n <<= shift;
        exp2 = -shift;
        // The remainders are dropped: the quotient keeps more bits than the rounding looks at.
        for (int left = -scale; left > 0; left -= 9) n /= Pow10[std::min(left, 9)];
    }
    int excess = int(msb(n)) + 1 - 120;
    if (excess > 0) {
        n >>= excess;
        exp2 += excess;
    }
    // At least 64 bits are left: the bits dropped on the way could not change the rounding.
    const UInt128 sig =
        UInt128(static_cast<uint64_t>(n >> 64)) << 64 | static_cast<uint64_t>(n & UINT64_MAX);
    return TryRoundToReal(neg, sig, exp2, out);
}

namespace {

// The first count significant digits of value (at most 17), rounded as printf rounds them:
// correctly, ties to even. Writes them to digits; returns the decimal exponent of the first.
int ScientificDigits(double value, int count, char* digits) {
    char text[40];
#if defined(__cpp_lib_to_chars)
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, count - 1)
            .ptr;
#else
    const char* end = text + std::snprintf(text, sizeof text, "%.*e", count - 1, value);
#endif
    const char* p = text;
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    assert(n == count);
    const bool negative = *++p == '-';
    int exponent = 0;
    for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    return negative ? -exponent : exponent;
}

constexpr int AllDigits = 17; // name every double exactly

} // namespace

std::string ShortestDecimal(Real value) {
    if (value.Exp == 0) return "0";
    const double magnitude = std::fabs(ToDouble(value));
    // The value to 17 digits once; each shorter text is rounded from them. Those are within
    // half a unit of their last digit of the value, so they round to p digits as the value
    // does, but where the digits after the p-th are 5 and zeros: a tie of the 17 digits that
    // the value need not be, rounded from the value itself.
    char all[AllDigits];
    const int allExp10 = ScientificDigits(magnitude, AllDigits, all);
    // Half the gap to the next Real up, in units of the 17th digit: no text farther than that
    // from the value reads back to it. Worked in doubles, it is a hair off; the margin of one
    // unit and a millionth covers that many times over.
    const double halfGap =
        std::ldexp(1.0, value.Exp - MantShift - 1) * std::pow(10.0, AllDigits - 1 - allExp10);
    for (int precision = 1; precision <= AllDigits; ++precision) {
        char digits[AllDigits];
        int exp10 = allExp10;
        std::copy(all, all + precision, digits);
        const char* tail = all + precision;
        const char* const tailEnd = all + AllDigits;
        // The distance from the 17 digits to the rounded ones, in units of the 17th.
        double distance = 0;
        for (const char* d = tail; d < tailEnd; ++d) distance = distance * 10 + (*d - '0');
        if (tail < tailEnd && *tail >= '5') {
            const bool tie =
                *tail == '5' && std::all_of(tail + 1, tailEnd, [](char d) { return d == '0'; });
            if (tie) {
                exp10 = ScientificDigits(magnitude, precision, digits);
            } else {
                int k = precision - 1;
                for (; k >= 0 && digits[k] == '9'; --k) digits[k] = '0';
                if (k >= 0) {
                    ++digits[k];
                } else {
                    digits[0] = '1'; // 9.99... became 10.0...
                    ++exp10;
                }
            }
            distance = std::pow(10.0, AllDigits - precision) - distance;
        }
        if (distance - 0.5 > halfGap * 1.000001 + 1) continue;
        int count = precision;
        while (count > 1 && digits[count - 1] == '0') --count;
        UInt128 m = 0;
        for (int k = 0; k < count; ++k) m = m * 10 + unsigned(digits[k] - '0');
        const int scale = exp10 - count + 1;
        Real back;
        if (!DecimalToReal(value.Neg, m, scale, back) || back != value) continue;

        std::string out = value.Neg ? "-" : "";
        const size_t size = size_t(count);
        if (exp10 < -5 || exp10 >= 15) {
            // d.ddd E x, an exponent the reader takes (a Real's lies within -39 ... 38).
            out.push_back(digits[0]);
            if (size > 1) out.append(".").append(digits + 1, size - 1);
            return out.append("E").append(std::to_string(exp10));
        }
        if (scale >= 0) return out.append(digits, size).append(size_t(scale), '0');
        if (exp10 >= 0) {
            const size_t whole = size_t(exp10 + 1);
            return out.append(digits, whole).append(".").append(digits + whole, size - whole);
        }
        return out.append("0.").append(size_t(-exp10 - 1), '0').append(digits, size);
    }
    return "0"; // not reached: 17 digits name every double exactly
}
