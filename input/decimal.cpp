#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Unsigned big integer, little-endian 32-bit limbs. M is below 2^128 and 10^74 below 2^246,
// so M * 10^38 and M shifted up for a division by 10^74 both fit.
constexpr int MaxLimbs = 16;
struct BigNum {
    uint32_t Limb[MaxLimbs] = {};
    int Size = 0;
};

BigNum FromUInt128(UInt128 value) {
    BigNum n;
    while (value != 0) {
        n.Limb[n.Size++] = static_cast<uint32_t>(value);
        value >>= 32;
    }
    return n;
}

void MulSmall(BigNum& n, uint32_t factor) {
    uint64_t carry = 0;
    for (int i = 0; i < n.Size; ++i) {
        uint64_t product = uint64_t(n.Limb[i]) * factor + carry;
        n.Limb[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) n.Limb[n.Size++] = static_cast<uint32_t>(carry);
}

// The remainder is dropped: the quotient keeps more bits than the rounding looks at.
void DivSmall(BigNum& n, uint32_t divisor) {
    uint64_t rest = 0;
    for (int i = n.Size - 1; i >= 0; --i) {
        uint64_t part = rest << 32 | n.Limb[i];
        n.Limb[i] = static_cast<uint32_t>(part / divisor);
        rest = part % divisor;
    }
    while (n.Size > 0 && n.Limb[n.Size - 1] == 0) --n.Size;
}

int BitLength(const BigNum& n) {
    if (n.Size == 0) return 0;
    return (n.Size - 1) * 32 + (32 - __builtin_clz(n.Limb[n.Size - 1]));
}

void ShiftLeft(BigNum& n, int bits) {
    int limbs = bits / 32, rest = bits % 32;
    int size = n.Size + limbs + 1;
    for (int i = size - 1; i >= 0; --i) {
        int from = i - limbs;
        uint64_t high = from >= 0 && from < n.Size ? n.Limb[from] : 0;
        uint64_t low = from - 1 >= 0 && from - 1 < n.Size ? n.Limb[from - 1] : 0;
        n.Limb[i] = static_cast<uint32_t>((high << rest | low >> (32 - rest)) & 0xFFFFFFFFu);
        if (rest == 0) n.Limb[i] = static_cast<uint32_t>(high);
    }
    n.Size = size;
    while (n.Size > 0 && n.Limb[n.Size - 1] == 0) --n.Size;
}

// Drops the lowest bits.
void ShiftRight(BigNum& n, int bits) {
    int limbs = bits / 32, rest = bits % 32;
    for (int i = 0; i < n.Size; ++i) {
        int from = i + limbs;
        uint64_t low = from < n.Size ? n.Limb[from] : 0;
        uint64_t high = from + 1 < n.Size ? n.Limb[from + 1] : 0;
        n.Limb[i] = static_cast<uint32_t>((low >> rest | high << (32 - rest)) & 0xFFFFFFFFu);
    }
    n.Size = std::max(0, n.Size - limbs);
    while (n.Size > 0 && n.Limb[n.Size - 1] == 0) --n.Size;
}

UInt128 ToUInt128(const BigNum& n) {
    UInt128 value = 0;
    for (int i = std::min(n.Size, 4) - 1; i >= 0; --i) value = value << 32 | n.Limb[i];
    return value;
}

constexpr uint32_t Pow10[10] = {1,      10,      100,      1000,      10000,
                                100000, 1000000, 10000000, 100000000, 1000000000};

} // namespace

bool DecimalToReal(bool neg, UInt128 m, int scale, Real& out) {
    if (m == 0) {
        out = Real();
        return true;
    }
    BigNum n = FromUInt128(m);
    int exp2 = 0;
    if (scale >= 0) {
        for (int left = scale; left > 0; left -= 9) MulSmall(n, Pow10[std::min(left, 9)]);
    } else {
        // Enough bits above the binary point that the quotient keeps at least 64 of them.
        int shift = std::max(0, 64 + 4 * -scale - BitLength(n));
        ShiftLeft(n, shift);
        exp2 = -shift;
        for (int left = -scale; left > 0; left -= 9) DivSmall(n, Pow10[std::min(left, 9)]);
    }
    int excess = BitLength(n) - 120;
    if (excess > 0) {
        ShiftRight(n, excess);
        exp2 += excess;
    }
    // At least 64 bits are left: the bits dropped on the way could not change the rounding.
    return TryRoundToReal(neg, ToUInt128(n), exp2, out);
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
