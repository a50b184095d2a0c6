#include "real.h"

#include "bits.h"
#include "runerror.h"

#include <cmath>
#include <utility>

namespace {

constexpr uint64_t HiddenBit = uint64_t{1} << (RealMantBits - 1);
constexpr uint64_t MantLimit = uint64_t{1} << RealMantBits;
// Value = Mant * 2^(Exp - MantScale).
constexpr int MantScale = RealBias + RealMantBits - 1;
// Extra low bits carried by the sum so that the aligned addend stays exact whenever it can
// still reach the rounding position.
constexpr int SumGuardBits = 80;
// Operands this many binary places apart or closer are summed exactly in 64 bits.
constexpr int FastSumBits = 64 - 1 - RealMantBits;

int BitLength(UInt128 x) {
    uint64_t high = static_cast<uint64_t>(x >> 64);
    if (high != 0) return 64 + BitLength64(high);
    return BitLength64(static_cast<uint64_t>(x));
}

// TryRoundToReal for an exact sig of at most 64 bits, in 64-bit steps. A tie (the dropped
// bits exactly one half) goes away from zero like any larger remainder: only the highest
// dropped bit decides.
Real RoundedExact64(bool neg, uint64_t sig, int exp2, uint16_t site) {
    Real out;
    if (sig == 0) return out;
    int length = BitLength64(sig);
    int exp = exp2 + length - RealMantBits + MantScale;
    uint64_t mant;
    if (length > RealMantBits) {
        int drop = length - RealMantBits;
        mant = (sig >> drop) + ((sig >> (drop - 1)) & 1);
        if (mant == MantLimit) {
            mant = HiddenBit;
            ++exp;
        }
    } else {
        mant = sig << (RealMantBits - length);
    }
    if (exp > 255) RunError(ErrorRealOverflow, site);
    if (exp < 1) return out;
    out.Exp = static_cast<uint8_t>(exp);
    out.Neg = neg;
    out.Mant = mant;
    return out;
}

Real Rounded(bool neg, UInt128 sig, int exp2, uint16_t site) {
    Real result;
    if (!TryRoundToReal(neg, sig, exp2, result)) RunError(ErrorRealOverflow, site);
    return result;
}

bool Less(Real a, Real b) {
    if (a.Neg != b.Neg) return a.Neg; // zero is never negative, so -x < +0 holds
    bool magnitudeLess = a.Exp != b.Exp ? a.Exp < b.Exp : a.Mant < b.Mant;
    bool magnitudeGreater = a.Exp != b.Exp ? a.Exp > b.Exp : a.Mant > b.Mant;
    return a.Neg ? magnitudeGreater : magnitudeLess;
}

Real AddSigned(Real a, Real b, uint16_t site) {
    if (a.Exp == 0) return b;
    if (b.Exp == 0) return a;
    if (a.Exp < b.Exp || (a.Exp == b.Exp && a.Mant < b.Mant)) std::swap(a, b);
    // |a| >= |b| now, so the result takes a's sign.
    int shift = a.Exp - b.Exp;
    if (shift <= FastSumBits) {
        // Both aligned exactly in 64 bits: 2^63 + 2^63 at most.
        uint64_t big = a.Mant << FastSumBits, small = b.Mant << (FastSumBits - shift);
        uint64_t sig = a.Neg == b.Neg ? big + small : big - small;
        return RoundedExact64(a.Neg, sig, a.Exp - MantScale - FastSumBits, site);
    }
    UInt128 big = static_cast<UInt128>(a.Mant) << SumGuardBits;
    UInt128 small = 0;
    // Set bits of the subtrahend below the guard bits; they only decide the borrow.
    bool lost = false;
    if (shift <= SumGuardBits) {
        small = static_cast<UInt128>(b.Mant) << (SumGuardBits - shift);
    } else if (shift < SumGuardBits + RealMantBits) {
        small = static_cast<UInt128>(b.Mant) >> (shift - SumGuardBits);
        lost = (b.Mant & ((uint64_t{1} << (shift - SumGuardBits)) - 1)) != 0;
    } else {
        lost = true;
    }
    UInt128 sig;
    if (a.Neg == b.Neg) {
        sig = big + small;
    } else {
        // Lost bits of the subtrahend borrow one unit: x - (s + f) = (x - s - 1) + (1 - f).
        sig = big - small - (lost ? 1 : 0);
    }
    if (sig == 0) return Real(); // exact cancellation is +0
    return Rounded(a.Neg, sig, a.Exp - MantScale - SumGuardBits, site);
}

} // namespace

Real::Real(int32_t value) {
    if (value == 0) return;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value))
                                   : static_cast<uint64_t>(value);
    // At most 32 bits: exact, and far from the limits.
    *this = RoundedExact64(value < 0, magnitude, 0, SiteRealAdd);
}

Real MakeReal(bool neg, uint8_t exp, uint64_t fraction39) {
    Real r;
    if (exp == 0) return r;
    r.Exp = exp;
    r.Neg = neg;
    r.Mant = HiddenBit | (fraction39 & (HiddenBit - 1));
    return r;
}

Real MaxReal() {
    return MakeReal(false, 255, HiddenBit - 1);
}
Real MinPosReal() {
    return MakeReal(false, 1, 0);
}

// Ties go away from zero, so the bits below sig decide nothing once sig is wider than the
// 40 kept bits: the dropped part rounds up exactly when it is at least one half, and bits
// below sig add less than one unit of it.
//
// Underflow: the value is rounded to 40 bits first and the rounded value is then compared
// with the smallest magnitude 2^-128; anything that rounds below it is zero. So a value just
// under 2^-128 that rounds up to it survives as 2^-128.
bool TryRoundToReal(bool neg, UInt128 sig, int exp2, Real& out) {
    out = Real();
    if (sig == 0) return true;
    int length = BitLength(sig);
    // The exponent is held wide: exp2 may be anywhere in the int range.
    long long exp = static_cast<long long>(exp2) + length - RealMantBits + MantScale;
    uint64_t mant;
    if (length > RealMantBits) {
        int drop = length - RealMantBits;
        UInt128 half = static_cast<UInt128>(1) << (drop - 1);
        UInt128 rest = sig & ((half << 1) - 1);
        mant = static_cast<uint64_t>(sig >> drop);
        if (rest >= half) ++mant;
        if (mant == MantLimit) {
            mant = HiddenBit;
            ++exp;
        }
    } else {
        mant = static_cast<uint64_t>(sig) << (RealMantBits - length);
    }
    if (exp > 255) return false;
    if (exp < 1) return true;
    out.Exp = static_cast<uint8_t>(exp);
    out.Neg = neg;
    out.Mant = mant;
    return true;
}

Real operator+(Real a, Real b) {
    return AddSigned(a, b, SiteRealAdd);
}
Real operator-(Real a, Real b) {
    return AddSigned(a, -b, SiteRealSub);
}

Real operator-(Real a) {
    if (a.Exp != 0) a.Neg = !a.Neg;
    return a;
}

Real operator*(Real a, Real b) {
    if (a.Exp == 0 || b.Exp == 0) return Real();
    // The exact product has 79 or 80 bits; its top 64 carry the rounding bit and above.
    UInt128 product = static_cast<UInt128>(a.Mant) * b.Mant;
    uint64_t top = static_cast<uint64_t>(product >> 16);
    return RoundedExact64(a.Neg != b.Neg, top, a.Exp + b.Exp - 2 * MantScale + 16, SiteRealMul);
}

Real operator/(Real a, Real b) {
    if (b.Exp == 0) RunError(ErrorDivideByZero, SiteRealDivZero);
    if (a.Exp == 0) return Real();
    // 80 quotient bits or more, far past the rounding position: the remainder changes nothing.
    UInt128 quotient = (static_cast<UInt128>(a.Mant) << 80) / b.Mant;
    return Rounded(a.Neg != b.Neg, quotient, a.Exp - b.Exp - 80, SiteRealDiv);
}

bool operator==(Real a, Real b) {
    return a.Exp == b.Exp && a.Neg == b.Neg && a.Mant == b.Mant;
}
bool operator!=(Real a, Real b) {
    return !(a == b);
}
bool operator<(Real a, Real b) {
    return Less(a, b);
}
bool operator<=(Real a, Real b) {
    return !Less(b, a);
}
bool operator>(Real a, Real b) {
    return Less(b, a);
}
bool operator>=(Real a, Real b) {
    return !Less(a, b);
}

// A magnitude of 2^31 or more fails, -2^31 included; below that the rounded result must fit
// in 32 bits: 2147483647.5 rounds to 2^31 and fails, -2147483647.5 gives -2^31.
int32_t Round(Real value, uint16_t site) {
    if (value.Exp == 0) return 0;
    int scale = value.Exp - MantScale;
    // Mant >= 2^39, so a scale of -8 or more means a magnitude of 2^31 or more.
    if (scale >= -8) RunError(ErrorRealRange, site);
    int drop = -scale;
    if (drop > RealMantBits) return 0; // below one half
    uint64_t magnitude = (value.Mant + (uint64_t{1} << (drop - 1))) >> drop;
    if (magnitude > (uint64_t{value.Neg} << 31) + INT32_MAX) RunError(ErrorRealRange, site);
    return value.Neg ? static_cast<int32_t>(0 - magnitude) : static_cast<int32_t>(magnitude);
}

double ToDouble(Real value) {
    if (value.Exp == 0) return 0.0;
    // Mant * 2^(Exp - MantScale) is 1.fraction * 2^(Exp - RealBias): the 39 fraction bits go to
    // the top of the double's 52, and every exponent 1 ... 255 is a normal double's.
    constexpr int DoubleBias = 1023, DoubleFractionBits = 52;
    uint64_t bits = uint64_t{value.Neg} << 63 |
                    uint64_t(value.Exp - RealBias + DoubleBias) << DoubleFractionBits |
                    (value.Mant & (HiddenBit - 1)) << (DoubleFractionBits - (RealMantBits - 1));
    return BitCast<double>(bits);
}

bool NearestReal(long double value, Real& out) {
    if (value == 0 || std::isnan(value)) {
        out = Real();
        return value == 0;
    }
    if (std::isinf(value)) return false;
    int exp2;
    const long double fraction = std::frexp(std::fabs(value), &exp2);
    // A long double's 64 significant bits, all kept: the one rounding is TryRoundToReal's.
    const auto sig = static_cast<uint64_t>(std::ldexp(fraction, 64));
    return TryRoundToReal(value < 0, sig, exp2 - 64, out);
}
