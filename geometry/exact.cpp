/*
 * Turns the twelve coordinates of a determinant into integers in one common unit, the lowest
 * exponent among them, and expands it without any rounding. The shared unit multiplies the
 * determinant by a positive power of two, so the sign of the integer result is the true one. Each
 * coordinate is scaled first and subtracted afterwards, which keeps the differences exact as well.
 * Every arithmetic helper trims its result, and the comparison and the final sign depend on that.
 */
#include "exact.h"

#include <algorithm>
#include <cstring>

namespace {

// Sign and magnitude, 32-bit limbs, lowest first. A Real scaled to the smallest exponent of
// the determinant takes at most 40 + 254 bits; three such factors and the sums of six
// products stay below 36 limbs.
constexpr int Limbs = 36;
// L is left unset from Size upwards, so nothing may read a limb there. After Trim the top limb in
// use is non-zero and zero is never negative.
struct Big {
    bool Neg = false;
    int Size = 0; // limbs in use; 0 is the value zero
    uint32_t L[Limbs];
};

int CompareMagnitude(const Big& a, const Big& b) {
    // Sizes alone decide only because both numbers are trimmed: a leading zero limb would make the
    // smaller one look larger.
    if (a.Size != b.Size) return a.Size < b.Size ? -1 : 1;
    for (int k = a.Size - 1; k >= 0; --k)
        if (a.L[k] != b.L[k]) return a.L[k] < b.L[k] ? -1 : 1;
    return 0;
}

void Trim(Big& a) {
    while (a.Size > 0 && a.L[a.Size - 1] == 0) --a.Size;
    if (a.Size == 0) a.Neg = false;
}

// a + b, or a - b with negate.
Big Add(const Big& a, Big b, bool negate = false) {
    if (negate && b.Size > 0) b.Neg = !b.Neg;
    Big out;
    if (a.Neg == b.Neg) {
        out.Neg = a.Neg;
        uint64_t carry = 0;
        // One limb more than the longer operand takes the last carry; Trim drops it when it stays
        // zero.
        out.Size = std::max(a.Size, b.Size) + 1;
        for (int k = 0; k < out.Size; ++k) {
            uint64_t sum = carry + (k < a.Size ? a.L[k] : 0) + (k < b.Size ? b.L[k] : 0);
            out.L[k] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
    } else {
        // Equal magnitudes count a as the larger; the difference is then zero and Trim clears the
        // sign copied from it.
        const bool aLarger = CompareMagnitude(a, b) >= 0;
        const Big& large = aLarger ? a : b;
        const Big& small = aLarger ? b : a;
        out.Neg = large.Neg;
        out.Size = large.Size;
        int64_t borrow = 0;
        for (int k = 0; k < out.Size; ++k) {
            int64_t difference = int64_t{large.L[k]} - (k < small.Size ? small.L[k] : 0) - borrow;
            borrow = difference < 0;
            // A negative difference borrows 2^32 from the next limb: 0 - 1 gives -1, stored as
            // 2^32 - 1 with borrow 1.
            out.L[k] = static_cast<uint32_t>(difference + (borrow << 32));
        }
    }
    Trim(out);
    return out;
}

Big Multiply(const Big& a, const Big& b) {
    Big out;
    if (a.Size == 0 || b.Size == 0) return out;
    out.Size = a.Size + b.Size;
    std::memset(out.L, 0, sizeof(uint32_t) * size_t(out.Size));
    for (int i = 0; i < a.Size; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < b.Size; ++j) {
            // This cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
            uint64_t t = uint64_t{a.L[i]} * b.L[j] + out.L[i + j] + carry;
            out.L[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        out.L[i + b.Size] = static_cast<uint32_t>(carry);
    }
    out.Neg = a.Neg != b.Neg;
    Trim(out);
    return out;
}

// value * 2^-(lowest exponent): the significand shifted left by its exponent's excess.
Big Scaled(const Real& value, int lowest) {
    Big out;
    if (value.Exp == 0) return out;
    const int shift = value.Exp - lowest;
    // Room for the 40-bit significand after the shift: a shift of 35 gives 3 limbs, with the bits
    // moved by 3 and stored from limb 1.
    out.Size = (40 + shift) / 32 + 1;
    std::memset(out.L, 0, sizeof(uint32_t) * size_t(out.Size));
    const UInt128 mant = value.Mant;
    const int limb = shift / 32, bit = shift % 32;
    const UInt128 moved = mant << bit; // below 2^72
    for (int k = 0; k < 3 && limb + k < out.Size; ++k)
        out.L[limb + k] = static_cast<uint32_t>(moved >> (32 * k));
    out.Neg = value.Neg;
    Trim(out);
    return out;
}

int LowestExponent(const Real* values[], int count) {
    // With all values zero 256 is returned, which does no harm, as Scaled returns zero before it
    // uses the exponent.
    int lowest = 256;
    for (int k = 0; k < count; ++k)
        if (values[k]->Exp != 0) lowest = std::min(lowest, int{values[k]->Exp});
    return lowest;
}

int Sign(const Big& a) {
    return a.Size == 0 ? 0 : (a.Neg ? -1 : 1);
}

// det of rows r[0], r[1], r[2].
int DeterminantSign(const Big r[3][3]) {
    Big minor0 = Add(Multiply(r[1][1], r[2][2]), Multiply(r[1][2], r[2][1]), true);
    Big minor1 = Add(Multiply(r[1][0], r[2][2]), Multiply(r[1][2], r[2][0]), true);
    Big minor2 = Add(Multiply(r[1][0], r[2][1]), Multiply(r[1][1], r[2][0]), true);
    Big sum = Add(Multiply(r[0][0], minor0), Multiply(r[0][1], minor1), true);
    return Sign(Add(sum, Multiply(r[0][2], minor2)));
}

// Rows b - a, c - a, and d - a (or d itself without a subtraction).
int Determinant(const Real a[3], const Real b[3], const Real c[3], const Real d[3], bool dIsPoint) {
    const Real* all[12];
    for (int k = 0; k < 3; ++k) {
        all[k] = &a[k];
        all[3 + k] = &b[k];
        all[6 + k] = &c[k];
        all[9 + k] = &d[k];
    }
    const int lowest = LowestExponent(all, 12);
    Big rows[3][3];
    const Real* const ends[3] = {b, c, d};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            Big end = Scaled(ends[r][k], lowest);
            rows[r][k] = r == 2 && !dIsPoint ? end : Add(end, Scaled(a[k], lowest), true);
        }
    }
    return DeterminantSign(rows);
}

} // namespace

int OrientSign(const Real a[3], const Real b[3], const Real c[3], const Real d[3]) {
    return Determinant(a, b, c, d, true);
}

int FacingSign(const Real a[3], const Real b[3], const Real c[3], const Real w[3]) {
    return Determinant(a, b, c, w, false);
}
