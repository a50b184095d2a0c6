#include "decimal.h"

#include "wide_int.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Exponent of a Real's lowest significand bit: value = Mant * 2^(Exp - MantShift).
constexpr int MantShift = RealBias + RealMantBits - 1;

// Every digit-by-digit value is an integer, and stays below 2^127 while it fits a Real.
UInt128 IntegerValue(Real value) {
    if (value.Exp == 0) return 0;
    int shift = value.Exp - MantShift;
    return shift >= 0 ? UInt128(value.Mant) << shift : UInt128(value.Mant) >> -shift;
}

constexpr uint32_t Pow10[10] = {1,      10,      100,      1000,      10000,
                                100000, 1000000, 10000000, 100000000, 1000000000};

} // namespace

bool AddMantissaDigit(Mantissa& m, int digit) {
    if (!m.Tracking) {
        if (m.Exact < (UInt128(1) << 36)) {
            m.Exact = m.Exact * 10 + unsigned(digit);
            return true;
        }
        // Still below 2^40, so exact.
        TryRoundToReal(false, m.Exact, 0, m.Rounded);
        m.Tracking = true;
    }
    Real tens;
    if (!TryRoundToReal(false, UInt128(m.Rounded.Mant) * 10, m.Rounded.Exp - MantShift, tens))
        return false;
    if (!TryRoundToReal(false, IntegerValue(tens) + unsigned(digit), 0, m.Rounded)) return false;
    // The exact value stays within a hair of the rounded one, far below 2^128.
    m.Exact = m.Exact * 10 + unsigned(digit);
    return true;
}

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

std::string ShortestDecimal(Real value) {
    if (value.Exp == 0) return "0";
    const double magnitude = std::fabs(ToDouble(value));
    // A Real has 40 significant bits: 13 decimal digits always read back.
    for (int precision = 1; precision <= 17; ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
        std::string digits;
        const char* p = text;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int exp10 = std::atoi(p + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        UInt128 m = 0;
        for (char d : digits) m = m * 10 + unsigned(d - '0');
        const int scale = exp10 - int(digits.size()) + 1;
        Real back;
        if (!DecimalToReal(value.Neg, m, scale, back) || back != value) continue;

        std::string out = value.Neg ? "-" : "";
        const size_t count = digits.size();
        if (exp10 < -5 || exp10 >= 15) {
            // d.ddd E x, an exponent the reader takes (a Real's lies within -39 ... 38).
            out.push_back(digits[0]);
            if (count > 1) out.append(".").append(digits, 1, std::string::npos);
            return out.append("E").append(std::to_string(exp10));
        }
        if (scale >= 0) return out.append(digits).append(size_t(scale), '0');
        if (exp10 >= 0) {
            const size_t whole = size_t(exp10 + 1);
            return out.append(digits, 0, whole)
                .append(".")
                .append(digits, whole, std::string::npos);
        }
        return out.append("0.").append(size_t(-exp10 - 1), '0').append(digits);
    }
    return "0"; // not reached: 17 digits name every double exactly
}
