// Random operands against an exact reference: each result must be the one Real whose rounding
// interval holds the exact value, found here with a small big-integer type and no rounding
// code of its own.
#include "real.h"
#include "runerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Unsigned big integer, 32-bit limbs, least significant first, no leading zero limbs.
using Big = std::vector<uint32_t>;

void Trim(Big& x) {
    while (!x.empty() && x.back() == 0) x.pop_back();
}

Big FromU64(uint64_t v) {
    Big x{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
    Trim(x);
    return x;
}

Big ShiftLeft(const Big& x, int n) {
    if (x.empty()) return x;
    Big r(n / 32, 0);
    int bits = n % 32;
    uint32_t carry = 0;
    for (uint32_t limb : x) {
        r.push_back(static_cast<uint32_t>((uint64_t{limb} << bits) | carry));
        carry = bits == 0 ? 0 : limb >> (32 - bits);
    }
    r.push_back(carry);
    Trim(r);
    return r;
}

int Compare(const Big& a, const Big& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Big Add(const Big& a, const Big& b) {
    Big r;
    uint64_t carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        uint64_t sum = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r.push_back(static_cast<uint32_t>(sum));
        carry = sum >> 32;
    }
    r.push_back(static_cast<uint32_t>(carry));
    Trim(r);
    return r;
}

// a - b for a >= b
Big Sub(const Big& a, const Big& b) {
    Big r;
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t d = int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        r.push_back(static_cast<uint32_t>(d + (borrow << 32)));
    }
    Trim(r);
    return r;
}

Big Mul(const Big& a, const Big& b) {
    if (a.empty() || b.empty()) return {};
    std::vector<uint64_t> acc(a.size() + b.size() + 1, 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            uint64_t t = uint64_t{a[i]} * b[j] + acc[i + j] + carry;
            acc[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        acc[i + b.size()] += carry;
    }
    Big r(acc.begin(), acc.end());
    Trim(r);
    return r;
}

// (-1)^Neg * Mag * 2^Exp, exact.
struct Exact {
    bool Neg = false;
    Big Mag;
    int Exp = 0;
};

Exact ExactOf(Real r) {
    if (r.Exp == 0) return {};
    return {r.Neg, FromU64(r.Mant), r.Exp - RealBias - (RealMantBits - 1)};
}

Exact Dyadic(uint64_t m, int exp) {
    return {false, FromU64(m), exp};
}

int CompareMag(const Exact& a, const Exact& b) {
    if (a.Mag.empty() || b.Mag.empty()) return Compare(a.Mag, b.Mag);
    int low = std::min(a.Exp, b.Exp);
    return Compare(ShiftLeft(a.Mag, a.Exp - low), ShiftLeft(b.Mag, b.Exp - low));
}

Exact ExactSum(const Exact& a, const Exact& b) {
    if (a.Mag.empty()) return b;
    if (b.Mag.empty()) return a;
    int low = std::min(a.Exp, b.Exp);
    Big x = ShiftLeft(a.Mag, a.Exp - low), y = ShiftLeft(b.Mag, b.Exp - low);
    if (a.Neg == b.Neg) return {a.Neg, Add(x, y), low};
    int c = Compare(x, y);
    if (c == 0) return {};
    return c > 0 ? Exact{a.Neg, Sub(x, y), low} : Exact{b.Neg, Sub(y, x), low};
}

Exact ExactProduct(const Exact& a, const Exact& b) {
    if (a.Mag.empty() || b.Mag.empty()) return {};
    return {a.Neg != b.Neg, Mul(a.Mag, b.Mag), a.Exp + b.Exp};
}

std::string Show(Real r) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%u:%010llx", r.Neg ? '-' : '+', r.Exp,
                  static_cast<unsigned long long>(r.Mant));
    return text;
}

// Checks the outcome of one operation whose exact value is num / den (den > 0).
// Returns an empty string when it is the correctly rounded one.
std::string Verify(const Exact& num, const Exact& den, std::optional<Real> got, int code,
                   uint16_t site, uint16_t overflowSite) {
    auto magVs = [&](const Exact& bound) { return CompareMag(num, ExactProduct(den, bound)); };
    const uint64_t lowMidpoint = (uint64_t{1} << 41) - 1;
    // Midpoints beyond the largest value and below the smallest one.
    const Exact overflowAt = Dyadic(lowMidpoint, 255 - RealBias - RealMantBits);
    const Exact zeroBelow = Dyadic(lowMidpoint, 1 - RealBias - RealMantBits - 1);
    if (!num.Mag.empty() && magVs(overflowAt) >= 0) {
        if (got) return "want overflow, got " + Show(*got);
        if (code != 205 || site != overflowSite) return "wrong error " + std::to_string(code);
        return "";
    }
    if (!got) return "unexpected error " + std::to_string(code);
    Real r = *got;
    if (num.Mag.empty() || magVs(zeroBelow) < 0) {
        if (r.Exp != 0 || r.Neg || r.Mant != 0) return "want +0, got " + Show(r);
        return "";
    }
    if (r.Exp == 0) return "want non-zero, got 0";
    if (r.Mant < (uint64_t{1} << 39) || r.Mant >= (uint64_t{1} << 40)) return "bad mant";
    if (r.Neg != num.Neg) return "wrong sign " + Show(r);
    int unitExp = r.Exp - RealBias - RealMantBits;
    Exact hi = Dyadic(2 * r.Mant + 1, unitExp);
    // The neighbour below a power of two lies half as far away.
    Exact lo = r.Mant == (uint64_t{1} << 39) ? Dyadic(4 * r.Mant - 1, unitExp - 1)
                                             : Dyadic(2 * r.Mant - 1, unitExp);
    if (magVs(lo) < 0 || magVs(hi) >= 0) return "misrounded, got " + Show(r);
    return "";
}

struct Outcome {
    std::optional<Real> Value;
    int Code = 0;
    uint16_t Site = 0;
};

template <typename Op> Outcome Run(Op op) {
    Outcome o;
    try {
        o.Value = op();
    } catch (const RuntimeError& e) {
        o.Code = e.Code;
        o.Site = e.Site;
    }
    return o;
}

// Checks a op b for each of the four operations against the exact value.
int CheckAll(Real a, Real b, int& failures) {
    const Exact ea = ExactOf(a), eb = ExactOf(b);
    const Exact one = Dyadic(1, 0);
    Exact negB = eb;
    negB.Neg = !negB.Neg && !eb.Mag.empty();
    Exact quotientSign = ea;
    quotientSign.Neg = ea.Neg != eb.Neg;
    Exact absB = eb;
    absB.Neg = false;

    struct Check {
        char Op;
        Exact Num, Den;
        Outcome Got;
        uint16_t Site;
    };
    std::vector<Check> checks;
    checks.push_back({'+', ExactSum(ea, eb), one, Run([&] { return a + b; }), SiteRealAdd});
    checks.push_back({'-', ExactSum(ea, negB), one, Run([&] { return a - b; }), SiteRealSub});
    checks.push_back({'*', ExactProduct(ea, eb), one, Run([&] { return a * b; }), SiteRealMul});
    if (b.Exp != 0) {
        checks.push_back({'/', quotientSign, absB, Run([&] { return a / b; }), SiteRealDiv});
    }
    for (const Check& c : checks) {
        std::string why = Verify(c.Num, c.Den, c.Got.Value, c.Got.Code, c.Got.Site, c.Site);
        if (!why.empty() && ++failures <= 10) {
            ADD_FAILURE() << Show(a) << " " << c.Op << " " << Show(b) << ": " << why;
        }
    }
    return static_cast<int>(checks.size());
}

constexpr uint64_t Hidden = uint64_t{1} << 39;
constexpr uint64_t FracMask = Hidden - 1;

struct Source {
    std::mt19937_64 Rng{20240611};

    uint64_t Below(uint64_t n) { return Rng() % n; }
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(hi - lo + 1)); }
    bool Coin() { return Rng() & 1; }

    Real Make(bool neg, int exp, uint64_t mant) {
        return MakeReal(neg, static_cast<uint8_t>(exp), mant & FracMask);
    }
    Real Any(int lo, int hi) { return Make(Coin(), Between(lo, hi), Rng()); }
    // The integer v (1 <= v < 2^40) times 2^k, exactly.
    Real Integer(bool neg, uint64_t v, int k) {
        int length = 64 - std::countl_zero(v);
        return Make(neg, RealBias + k + length - 1, v << (RealMantBits - length));
    }
};

TEST(RealRandom, MatchesExactReference) {
    Source s;
    int failures = 0, checked = 0;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        // Moderate exponents, and the full range where results overflow or vanish.
        checked += CheckAll(s.Any(100, 160), s.Any(100, 160), failures);
        checked += CheckAll(s.Any(1, 255), s.Any(1, 255), failures);

        // Near-equal magnitudes: heavy cancellation in one of + and -.
        Real a = s.Any(20, 230);
        uint64_t mant = a.Mant + s.Below(2001) - 1000;
        if (mant >= Hidden && mant < 2 * Hidden) {
            checked += CheckAll(a, s.Make(s.Coin(), a.Exp, mant), failures);
        }
        // Straddling a power of two: 2^e + small against 2^e - small.
        int e = s.Between(20, 230);
        checked += CheckAll(s.Make(s.Coin(), e, s.Below(1000)),
                            s.Make(s.Coin(), e - 1, FracMask - s.Below(1000)), failures);

        // Wildly different exponents, either way round.
        int big = s.Between(130, 255), gap = s.Between(1, 128);
        Real x = s.Any(big, big), y = s.Any(std::max(1, big - gap), std::max(1, big - gap));
        checked += s.Coin() ? CheckAll(x, y, failures) : CheckAll(y, x, failures);

        // Exact ties of a sum: 2*A + B with B odd, below 2^41, is a 41-bit odd number.
        bool neg = s.Coin();
        e = s.Between(30, 220);
        Real ta = s.Make(neg, e + 1, s.Below(uint64_t{1} << 37));
        Real tb = s.Make(neg, e, s.Below(uint64_t{1} << 38) | 1);
        checked += CheckAll(ta, tb, failures);
        // Exact ties of a difference: 4*A - B with B odd is a 41-bit odd number.
        Real da = s.Make(neg, e + 2, s.Below(uint64_t{1} << 37));
        Real db = s.Make(neg, e, s.Below(FracMask) | 1);
        checked += CheckAll(da, db, failures);
        // Exact ties of a product: odd factors whose product has 41 bits.
        uint64_t f = (uint64_t{1} << 20) | s.Below(uint64_t{1} << 20) | 1;
        uint64_t gLow = ((uint64_t{1} << 40) + f - 1) / f, gHigh = ((uint64_t{1} << 41) - 1) / f;
        uint64_t g = (gLow + s.Below(gHigh - gLow + 1)) | 1;
        if (g > gHigh) g -= 2;
        checked += CheckAll(s.Integer(s.Coin(), f, s.Between(-60, 40)),
                            s.Integer(s.Coin(), g, s.Between(-60, 40)), failures);
        // Division can never tie (an odd 41-bit quotient would need a dividend wider than 40
        // bits), so it gets exact quotients instead: (q*d) / d.
        uint64_t q = s.Below(FracMask >> 19) + 1, d = s.Below(FracMask >> 19) + 1;
        checked += CheckAll(s.Integer(s.Coin(), q * d, s.Between(-40, 40)),
                            s.Integer(s.Coin(), d, s.Between(-40, 40)), failures);
    }
    EXPECT_EQ(failures, 0) << "of " << checked << " results";
}

} // namespace
