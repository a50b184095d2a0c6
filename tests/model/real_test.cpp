// Boundary behaviour of Real: rounding ties, the ends of the range, signs, Round's limits.
#include "real.h"
#include "runerror.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Drives Real's operators and conversions with hand-worked operands whose exact answers sit on or
// beside a rounding or range limit. Pow2 and Scaled build operands and expected values straight
// from exponent and fraction, so an expected value does not pass through the arithmetic being
// tested. Arithmetic results are compared field by field, conversions as doubles, which is exact
// because a double's 53-bit significand has room for the 40-bit mantissa. Expected run-time errors
// are caught as RuntimeError and matched by code and site. The tests share no mutable state, so
// their order does not matter.
constexpr uint64_t FracMask = (uint64_t{1} << 39) - 1;

// 2^k
Real Pow2(int k) {
    // The bias is 129 and exponent 0 means zero, so k must lie in -128 to 126: Pow2(31) stores
    // 160, while k = -129 would give zero and anything further out would wrap in the cast.
    return MakeReal(false, static_cast<uint8_t>(RealBias + k), 0);
}
// (1 + frac * 2^-39) * 2^k
Real Scaled(uint64_t frac, int k, bool neg = false) {
    // The fraction excludes the leading 1 bit, so it runs from 0 to FracMask. Scaled(FracMask, -1)
    // is (2 - 2^-39) / 2 = 1 - 2^-40, the neighbour just below 1.
    return MakeReal(neg, static_cast<uint8_t>(RealBias + k), frac);
}

std::string Show(Real r) {
    char text[64];
    // Ten hex digits hold the whole 40-bit mantissa, and 17 significant decimals tell any two
    // doubles apart, so even neighbouring values print differently.
    std::snprintf(text, sizeof text, "%c exp %u mant %010llx (%.17g)", r.Neg ? '-' : '+', r.Exp,
                  static_cast<unsigned long long>(r.Mant), ToDouble(r));
    return text;
}

// An operator's RuntimeError passes straight through to the caller. Any character other than +, -
// and * divides, so a mistyped Op in a table row would go unnoticed here.
Real Apply(char op, Real a, Real b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// A row expects either a value or an error. Error rows fill Want with a zero that is not looked
// at, and value rows leave Site at 0.
struct ArithCase {
    const char* Name;
    char Op;
    Real A, B;
    Real Want; // when Code is 0
    int Code;  // expected run-time error, 0 for none
    uint16_t Site;
};

TEST(RealArithmetic, BoundaryTable) {
    const Real one = 1;
    // Just above 1 the spacing is 2^-39, so adding 2^-40 is a tie, while Scaled(FracMask, -41) is
    // 2^-40 - 2^-80 and must leave 1 unchanged. At the top of the range the spacing is 2^87:
    // adding 2^85 to the largest value is lost, but 2^86 is a tie that rounds up to 2^127, which
    // is out of range. Results too small to represent become +0 without an error.
    const ArithCase cases[] = {
        // 1 + 2^-40 lies halfway between 1 and its successor: away from zero, not to even.
        {"tie up", '+', one, Pow2(-40), Scaled(1, 0), 0, 0},
        {"tie up negative", '-', -one, Pow2(-40), Scaled(1, 0, true), 0, 0},
        {"tie to odd side", '+', Scaled(1, 0), Pow2(-40), Scaled(2, 0), 0, 0},
        {"just below tie", '+', one, Scaled(FracMask, -41), one, 0, 0},
        {"just below tie negative", '-', -one, Scaled(FracMask, -41), -one, 0, 0},
        {"carry into next exponent", '+', Scaled(FracMask, 0), Pow2(-40), Pow2(1), 0, 0},
        {"subtraction drops a binade", '-', one, Pow2(-40), Scaled(FracMask, -1), 0, 0},
        // 1 - 2^-41 is a tie in the binade below 1 and goes back up to 1.
        {"tie across a binade", '-', one, Pow2(-41), one, 0, 0},
        {"subtraction tie", '-', Pow2(1), Scaled(uint64_t{1} << 38, -39), Scaled(FracMask, 0), 0,
         0},
        {"far smaller addend vanishes", '+', Pow2(100), Pow2(-100), Pow2(100), 0, 0},
        {"far smaller subtrahend vanishes", '-', Pow2(100), Pow2(-100), Pow2(100), 0, 0},
        {"cancellation is +0", '-', Scaled(12345, 7), Scaled(12345, 7), Real(), 0, 0},
        {"cancellation of negatives is +0", '+', Scaled(12345, 7, true), Scaled(12345, 7), Real(),
         0, 0},
        {"zero plus x", '+', Real(), Scaled(5, -3, true), Scaled(5, -3, true), 0, 0},
        {"zero minus x", '-', Real(), Scaled(5, -3), Scaled(5, -3, true), 0, 0},
        {"negative times positive", '*', Real(-3), Real(4), Real(-12), 0, 0},
        {"negative times negative", '*', Real(-3), Real(-4), Real(12), 0, 0},
        {"positive over negative", '/', Real(12), Real(-4), Real(-3), 0, 0},
        {"zero times negative is +0", '*', Real(), Real(-4), Real(), 0, 0},
        {"zero over negative is +0", '/', Real(), Real(-4), Real(), 0, 0},
        {"one third rounds up", '/', one, Real(3), Scaled(0x2AAAAAAAAB, -2), 0, 0},
        {"minus one fifth rounds away", '/', Real(-1), Real(5), Scaled(0x4CCCCCCCCD, -3, true), 0,
         0},
        {"two sevenths rounds down", '/', Real(2), Real(7), Scaled(0x1249249249, -2), 0, 0},
        // (1 + 2^-39)(2 - 2^-38) = 2 - 2^-77: the product tie-free rounds up to 2.
        {"product rounds up a binade", '*', Scaled(1, 0), Scaled(FracMask - 1, 0), Pow2(1), 0, 0},
        // Largest and smallest magnitudes.
        {"largest plus below half ulp", '+', MaxReal(), Pow2(85), MaxReal(), 0, 0},
        {"largest plus half ulp overflows", '+', MaxReal(), Pow2(86), Real(), 205, SiteRealAdd},
        {"largest doubled overflows", '+', MaxReal(), MaxReal(), Real(), 205, SiteRealAdd},
        {"negative largest overflows in sub", '-', -MaxReal(), MaxReal(), Real(), 205, SiteRealSub},
        {"largest times two overflows", '*', MaxReal(), Real(2), Real(), 205, SiteRealMul},
        {"negative product overflows", '*', -MaxReal(), Real(2), Real(), 205, SiteRealMul},
        {"largest over half overflows", '/', MaxReal(), Pow2(-1), Real(), 205, SiteRealDiv},
        {"2^126 times 2 is 2^127", '*', Pow2(126), Real(2), Real(), 205, SiteRealMul},
        {"largest minus itself", '-', MaxReal(), MaxReal(), Real(), 0, 0},
        {"largest over two", '/', MaxReal(), Real(2), Scaled(FracMask, 125), 0, 0},
        {"smallest times one", '*', MinPosReal(), one, MinPosReal(), 0, 0},
        {"smallest halved underflows", '/', MinPosReal(), Real(2), Real(), 0, 0},
        {"negative smallest halved is +0", '*', -MinPosReal(), Pow2(-1), Real(), 0, 0},
        {"tiny product underflows", '*', Pow2(-100), Pow2(-100), Real(), 0, 0},
        {"tiny quotient underflows", '/', Pow2(-100), Pow2(100), Real(), 0, 0},
        // Exactly (1 - 2^-40) * 2^-128: representable in 40 bits but below the smallest.
        {"below smallest exactly", '*', MinPosReal(), Scaled(FracMask, -1), Real(), 0, 0},
        // Just under 2^-128 but within half a unit: rounding comes first and keeps it.
        {"rounds up to smallest", '*', Scaled(1, -64), Scaled(FracMask - 1, -65), MinPosReal(), 0,
         0},
        {"difference below smallest", '-', Scaled(1, -128), MinPosReal(), Real(), 0, 0},
        {"smallest sum", '+', MinPosReal(), MinPosReal(), Pow2(-127), 0, 0},
        {"division by zero", '/', one, Real(), Real(), 200, SiteRealDivZero},
        {"zero over zero", '/', Real(), Real(), Real(), 200, SiteRealDivZero},
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Code != 0) {
            try {
                Real got = Apply(c.Op, c.A, c.B);
                // Reached only when the operator returned a value. The failure is not fatal, so
                // the remaining rows still run.
                ADD_FAILURE() << "no error, got " << Show(got);
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.Code, c.Code);
                // The site must name the operator that was called: -MaxReal() - MaxReal()
                // overflows by growing in magnitude, yet has to report subtraction.
                EXPECT_EQ(e.Site, c.Site);
            }
            // Want is only filler in an error row, so the value check below must be skipped.
            continue;
        }
        Real got = Apply(c.Op, c.A, c.B);
        // Comparing the fields catches a negative zero or leftover mantissa bits under exponent 0,
        // and keeps this test independent of Real's own ==.
        EXPECT_TRUE(got.Exp == c.Want.Exp && got.Neg == c.Want.Neg && got.Mant == c.Want.Mant)
            << "got " << Show(got) << ", want " << Show(c.Want);
    }
}

TEST(RealArithmetic, NegationNeverMakesNegativeZero) {
    // Merely flipping the sign flag would leave Neg set with exponent 0, a second form of zero.
    Real zero = -Real();
    EXPECT_EQ(zero.Exp, 0);
    EXPECT_FALSE(zero.Neg);
    EXPECT_EQ(zero.Mant, 0u);
    EXPECT_EQ(ToDouble(-Real(7)), -7.0);
}

TEST(RealConvert, IntegersAreExact) {
    const int32_t values[] = {0, 1, -1, 2, 1000, -1000, 0x7FFFFFFF, INT32_MIN, 123456789, -3};
    for (int32_t v : values) {
        SCOPED_TRACE(v);
        Real r = v;
        EXPECT_EQ(ToDouble(r), static_cast<double>(v));
        // INT32_MIN converts exactly, but Round rejects a value of exactly -2^31, so it cannot
        // make the trip back.
        if (v != INT32_MIN) {
            EXPECT_EQ(Round(r, SiteProjectX), v);
        }
    }
}

TEST(RealConvert, MakeRealAndLimits) {
    EXPECT_EQ(ToDouble(MaxReal()), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
    EXPECT_EQ(ToDouble(MinPosReal()), std::ldexp(1.0, -128));
    EXPECT_EQ(ToDouble(MakeReal(true, 129, 1)), -(1.0 + std::ldexp(1.0, -39)));
    // Exponent 0 overrides the other arguments: the sign and the fraction 12345 must both be
    // dropped.
    Real zero = MakeReal(true, 0, 12345);
    EXPECT_TRUE(zero.Exp == 0 && !zero.Neg && zero.Mant == 0);
}

TEST(RealConvert, ToDoubleIsExactForEveryExponent) {
    // The fixed seed repeats the same fractions on every run, so a failure can be reproduced.
    std::mt19937_64 random(613);
    for (int exp = 1; exp <= 255; ++exp)
        for (bool neg : {false, true}) {
            uint64_t fraction = random() & ((uint64_t{1} << 39) - 1);
            Real r = MakeReal(neg, static_cast<uint8_t>(exp), fraction);
            // Mant includes the leading 1 bit and is thus a 40-bit integer, which is why 39 comes
            // off the exponent along with the bias. For exponent 129 and fraction 0 this is 2^39 *
            // 2^-39 = 1.
            double want = std::ldexp(static_cast<double>(r.Mant), exp - 129 - 39);
            EXPECT_EQ(ToDouble(r), neg ? -want : want) << exp;
        }
}

TEST(RealConvert, TryRoundToRealTakesAnyWidthAndExponent) {
    const UInt128 allOnes = ~static_cast<UInt128>(0);
    struct Case {
        const char* Name;
        bool Neg;
        UInt128 Sig;
        int Exp2;
        bool Ok;
        double Want;
    };
    // The input stands for Sig * 2^Exp2. 2^40 + 1 needs 41 bits and lies midway between 2^40 and
    // 2^40 + 2, so it goes up. 2^-129 is half the smallest value, yet becomes 0 rather than
    // rounding up to it. Underflow counts as success and only overflow returns false. With the
    // INT_MAX and INT_MIN rows, adding a bit length to the exponent in plain int could overflow.
    const Case cases[] = {
        {"single bit", false, 1, -128, true, std::ldexp(1.0, -128)},
        {"single bit below smallest", false, 1, -129, true, 0.0},
        {"zero", true, 0, 50, true, 0.0},
        {"128 ones round to a power of two", true, allOnes, -127, true, -2.0},
        {"41-bit tie", false, (UInt128{1} << 40) + 1, 0, true, std::ldexp(1.0, 40) + 2},
        {"wide value overflows", false, allOnes, 0, false, 0.0},
        {"largest exactly", false, (UInt128{1} << 40) - 1, 87, true, ToDouble(MaxReal())},
        {"huge exponent", false, 1, INT_MAX, false, 0.0},
        {"tiny exponent", false, allOnes, INT_MIN, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // No row wants 99, so a call that reports success without storing a result is caught.
        Real out = Real(99);
        EXPECT_EQ(TryRoundToReal(c.Neg, c.Sig, c.Exp2, out), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(ToDouble(out), c.Want);
            // The zero row passes Neg as true, and comparing doubles cannot tell -0 from +0, so
            // the sign is checked separately.
            EXPECT_FALSE(out.Exp == 0 && out.Neg);
        }
    }
}

TEST(RealCompare, OrderingIsExact) {
    // Strictly increasing; neighbours differ in one unit of the last place where they can.
    const Real sorted[] = {-MaxReal(),    Scaled(FracMask - 1, 126, true),
                           Real(-2),      Scaled(FracMask, 0, true),
                           -MinPosReal(), Real(),
                           MinPosReal(),  Scaled(1, -128),
                           Real(1),       Scaled(1, 0),
                           Pow2(1),       MaxReal()};
    const int n = sizeof sorted / sizeof sorted[0];
    // The position in the array serves as the expected answer, so a new entry must go in its
    // sorted place and must not equal another. Running over both indices tests each pair in both
    // orders and each value against itself.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            SCOPED_TRACE(Show(sorted[i]) + " vs " + Show(sorted[j]));
            EXPECT_EQ(sorted[i] == sorted[j], i == j);
            EXPECT_EQ(sorted[i] != sorted[j], i != j);
            EXPECT_EQ(sorted[i] < sorted[j], i < j);
            EXPECT_EQ(sorted[i] <= sorted[j], i <= j);
            EXPECT_EQ(sorted[i] > sorted[j], i > j);
            EXPECT_EQ(sorted[i] >= sorted[j], i >= j);
        }
    }
}

TEST(RealRound, HalvesAwayAndLimits) {
    // m / 4, exact for these m
    auto quarters = [](int64_t m) {
        Real r;
        // The significand is unsigned, so the sign is split off first; exponent -2 divides by 4.
        // quarters(10) is 10 * 2^-2 = 2.5, and the largest magnitude used, 2^33 - 2, fits in 40
        // bits.
        TryRoundToReal(m < 0, static_cast<UInt128>(m < 0 ? -m : m), -2, r);
        return r;
    };
    struct Case {
        const char* Name;
        Real Value;
        int32_t Want;
        bool Fails;
    };
    // Scaled(FracMask, -2) is 1/2 - 2^-41. Adding 1/2 in Real arithmetic would tie and round up to
    // 1, so adding a half and truncating would wrongly give 1 instead of 0. The limits are
    // lopsided: -(2^31 - 0.5) may round to INT32_MIN, but a value that is already -2^31 fails, as
    // does a positive one that rounds to 2^31.
    const Case cases[] = {
        {"2.5", quarters(10), 3, false},
        {"-2.5", quarters(-10), -3, false},
        {"0.5", quarters(2), 1, false},
        {"-0.5", quarters(-2), -1, false},
        {"2.25", quarters(9), 2, false},
        {"-2.75", quarters(-11), -3, false},
        {"just below one half", Scaled(FracMask, -2), 0, false},
        {"smallest", MinPosReal(), 0, false},
        {"zero", Real(), 0, false},
        {"2^31 - 0.75", quarters(4 * int64_t{0x7FFFFFFF} + 1), 0x7FFFFFFF, false},
        {"2^31 - 0.5 rounds to 2^31", quarters(4 * int64_t{0x7FFFFFFF} + 2), 0, true},
        {"-(2^31 - 0.75)", quarters(-(4 * int64_t{0x7FFFFFFF} + 1)), -0x7FFFFFFF, false},
        {"-(2^31 - 0.5) rounds to -2^31", quarters(-(4 * int64_t{0x7FFFFFFF} + 2)), INT32_MIN,
         false},
        {"2^31", Pow2(31), 0, true},
        {"-2^31", Real(INT32_MIN), 0, true},
        {"largest", MaxReal(), 0, true},
        {"negative largest", -MaxReal(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Fails) {
            try {
                int32_t got = Round(c.Value, SiteProjectY);
                ADD_FAILURE() << "no error, got " << got;
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.Code, 207);
                // Round has no site of its own; the one passed in must come back in the error.
                EXPECT_EQ(e.Site, SiteProjectY);
            }
        } else {
            EXPECT_EQ(Round(c.Value, SiteProjectY), c.Want);
        }
    }
}

} // namespace
