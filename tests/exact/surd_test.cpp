/*
 * Exercises exact numbers built from rational multiples of 1, √2, √3 and √6: arithmetic, sign and
 * comparison, reading from text, rounding to a Real or a double, and printing. Exact results are
 * compared with ==, while doubles act as an independent reference within a tolerance. The tests
 * share no state and can run in any order.
 */
#include "surd.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The arguments are the coefficients of 1, √2, √3 and √6, so S(5, 0, 0, 2) is 5 + 2√6. Fractional
// coefficients need the braces of Surd itself.
Surd S(int q, int r2, int r3, int r6) {
    return {q, r2, r3, r6};
}

// EXPECT, because ASSERT cannot be used in a function that returns a value. After a refused text
// the caller's comparison still runs, so one bad parse can report two failures.
Rational Parsed(const char* text) {
    Rational value;
    EXPECT_EQ(ParseExactNumber(text, value), ExactTextOk) << text;
    return value;
}

TEST(Surd, ArithmeticAgainstDoubles) {
    // Each value also serves as the divisor b, so none of them may be zero.
    const Surd values[] = {S(1, 1, 0, 0),
                           S(0, 3, -2, 1),
                           S(-5, 0, 0, 7),
                           S(2, -1, 1, -1),
                           {Rational(1, 3), Rational(-2, 7), 0, Rational(5, 2)}};
    for (const Surd& a : values)
        for (const Surd& b : values) {
            const double x = ToDouble(a), y = ToDouble(b);
            EXPECT_NEAR(ToDouble(a + b), x + y, 1e-12);
            EXPECT_NEAR(ToDouble(a - b), x - y, 1e-12);
            EXPECT_NEAR(ToDouble(a * b), x * y, 1e-11);
            // A small divisor magnifies the rounding errors of x and y, so the bound grows with
            // the quotient; the constant keeps it from vanishing for small ones.
            EXPECT_NEAR(ToDouble(a / b), x / y, 1e-11 * std::fabs(x / y) + 1e-12);
            // Dividing and multiplying back must restore the coefficients exactly, which no
            // tolerance on doubles could show.
            EXPECT_EQ(a / b * b, a);
        }
}

TEST(Surd, ProductsOfRoots) {
    EXPECT_EQ(S(0, 1, 0, 0) * S(0, 1, 0, 0), S(2, 0, 0, 0));
    EXPECT_EQ(S(0, 1, 0, 0) * S(0, 0, 1, 0), S(0, 0, 0, 1));
    // √2 · √6 = √12 = 2√3, and below √3 · √6 = √18 = 3√2: the square factor leaves the root and
    // the product lands on another coefficient.
    EXPECT_EQ(S(0, 1, 0, 0) * S(0, 0, 0, 1), S(0, 0, 2, 0));
    EXPECT_EQ(S(0, 0, 1, 0) * S(0, 0, 0, 1), S(0, 3, 0, 0));
    // (1 + √2)(√2 - 1) = 1, so 1 / (1 + √2) = √2 - 1.
    EXPECT_EQ(S(1, 0, 0, 0) / S(1, 1, 0, 0), S(-1, 1, 0, 0));
}

// Values whose terms nearly cancel: the sign is exact where a double would round to zero.
TEST(Surd, SignOfNearCancellations) {
    // 99 - 70√2 = 1/(99 + 70√2) > 0, and its negative.
    EXPECT_EQ(Sign(S(99, -70, 0, 0)), 1);
    EXPECT_EQ(Sign(S(-99, 70, 0, 0)), -1);
    // (√2 + √3)² = 5 + 2√6; 5 + 2√6 - (√2 + √3)² = 0 written out by components.
    EXPECT_EQ(Sign(S(5, 0, 0, 2) - S(0, 1, 1, 0) * S(0, 1, 1, 0)), 0);
    // √2 + √3 - √6 ≈ 0.6967 > 0; 97√3 - 168 ≈ 0.0089 > 0; 168 - 97√3 < 0.
    EXPECT_EQ(Sign(S(0, 1, 1, -1)), 1);
    // The squares show how close this is: 97² · 3 = 28227 against 168² = 28224.
    EXPECT_EQ(Sign(S(-168, 0, 97, 0)), 1);
    EXPECT_EQ(Sign(S(168, 0, -97, 0)), -1);
    // 1 + √6 - √2 - √3 ≈ 0.3035; its negative.
    EXPECT_EQ(Sign(S(1, -1, -1, 1)), 1);
    EXPECT_EQ(Compare(S(0, 0, 1, 0), S(0, 1, 0, 0)), 1);
    EXPECT_EQ(Compare(S(0, 1, 0, 0), S(0, 1, 0, 0)), 0);
}

TEST(Surd, ParsesTheModelFilesNumbersAndFractions) {
    EXPECT_EQ(Parsed("7"), 7);
    // A whole number is a fraction over 1, exact however long.
    const std::string whole = "1" + std::string(63, '0');
    EXPECT_EQ(Parsed(whole.c_str()), Rational(pow(Integer(10), 63)));
    EXPECT_EQ(Parsed("-1.25"), Rational(-5, 4));
    EXPECT_EQ(Parsed("+.5"), Rational(1, 2));
    EXPECT_EQ(Parsed("5."), 5);
    EXPECT_EQ(Parsed("2.5E-3"), Rational(1, 400));
    // After $ the exponent is hexadecimal, so A means 10 and the value is 10^10.
    EXPECT_EQ(Parsed("1e$A"), Rational(10000000000));
    EXPECT_EQ(Parsed("1E$FFFFFFFF"), Rational(1, 10)); // a 32-bit pattern, as in a model file
    EXPECT_EQ(Parsed("0.1"), Rational(1, 10));
    EXPECT_EQ(Parsed("6/4"), Rational(3, 2));
    EXPECT_EQ(Parsed("-1/3"), Rational(-1, 3));
    // A lone point counts as zero, although the empty text below is refused.
    EXPECT_EQ(Parsed("."), 0);

    // Where is a zero-based index, equal to the text's length when something is missing at the
    // end: "1/" gives 2. The ExactTextDigits rows show a limit on the value, not on the digit
    // count: 1 with 38 zeros still passes and the 40th digit fails, at index 39, while in the row
    // of nines the 39th digit already fails, at index 40 after the sign and point.
    const struct {
        std::string Text;
        ExactTextFault Fault;
        size_t Where;
    } bad[] = {
        {"", ExactTextForm, 0},
        {"abc", ExactTextForm, 0},
        {"1.2.3", ExactTextForm, 3},
        {"1/0", ExactTextZero, 2},
        {"1/", ExactTextForm, 2},
        {"1/2/3", ExactTextForm, 3},
        {"/2", ExactTextForm, 0},
        {"1.5/2", ExactTextForm, 3},
        {"1E", ExactTextForm, 2},
        {"1E64", ExactTextExponent, 2},
        {"1E-99999999999999999999", ExactTextExponent, 3},
        {"0.000000000001E-63", ExactTextScale, 0},
        {"1E60", ExactTextScale, 0},
        {"1" + std::string(39, '0') + ".", ExactTextDigits, 39},
        {"-." + std::string(40, '9'), ExactTextDigits, 40},
        {"1 ", ExactTextForm, 1},
        {"11111111111111111111111111111111111111111111111111111111111111111", ExactTextLength, 64}};
    for (const auto& c : bad) {
        Rational value;
        // No row expects 999, so a parser that left where untouched would fail even in the rows
        // that expect 0.
        size_t where = 999;
        EXPECT_EQ(ParseExactNumber(c.Text, value, &where), c.Fault) << c.Text;
        EXPECT_EQ(where, c.Where) << c.Text;
    }
}

TEST(Surd, RoundsToTheNearestReal) {
    // 0.1 is no Real: the nearest one is what the reader gives, 3/10 likewise.
    Real out;
    ASSERT_TRUE(TryRoundSurd(MakeSurd(Rational(1, 10)), out));
    EXPECT_EQ(out, Real(1) / Real(10));
    EXPECT_EQ(RoundToReal(MakeSurd(Rational(-3, 10))), Real(-3) / Real(10));
    EXPECT_EQ(RoundToReal(MakeSurd(12345)), Real(12345));
    EXPECT_EQ(RoundToReal(MakeSurd(0)), Real(0));
    // 1 + 2^-40 lies halfway between 1 and the next Real, 1 + 2^-39: away from zero.
    const Rational half(Integer(1), Integer(1) << 40);
    // Exponent 129 stands for 2^0 and mantissa 1 sets the lowest bit, 2^-39.
    EXPECT_EQ(RoundToReal(MakeSurd(1 + half)), MakeReal(false, 129, 1));
    EXPECT_EQ(RoundToReal(MakeSurd(-1 - half)), MakeReal(true, 129, 1));
    // Just below the halfway point it goes down.
    const Rational tiny(Integer(1), Integer(1) << 200);
    // A double cannot hold the 2^-200, so rounding by way of one would see an exact tie and go up.
    EXPECT_EQ(RoundToReal(MakeSurd(1 + half - tiny)), Real(1));
    // √2 and √3/2 against their doubles rounded to 40 bits.
    for (const Surd& s : {S(0, 1, 0, 0), Surd{0, 0, Rational(1, 2), 0}, S(-7, 0, 0, 3)}) {
        const double d = ToDouble(s);
        const double r = ToDouble(RoundToReal(s));
        // Rounding to nearest in 40 bits misses by at most half a unit of the last place, which is
        // no more than 2^-40 of the value.
        EXPECT_NEAR(r, d, std::fabs(d) * 0x1p-40) << SurdText(s);
        // The roots are irrational, so a result equal to the double would suggest that the extra
        // bits were never dropped.
        EXPECT_NE(r, d) << SurdText(s);
    }
    // 10^40 is beyond the range of Real, and the failure comes back as false.
    EXPECT_FALSE(TryRoundSurd(MakeSurd(Rational(Integer("1" + std::string(40, '0')))), out));
}

TEST(Surd, TextInSimplestForm) {
    // Terms with a zero coefficient vanish, a coefficient of 1 is not written, and a denominator
    // follows the root, so 9/2 of √3 reads 9√3/2. Only when no term is left does a 0 appear.
    const struct {
        Surd Value;
        const char* Text;
    } cases[] = {
        {S(0, 0, 0, 0), "0"},
        {{3, 0, Rational(1, 2), 0}, "3 + √3/2"},
        {{0, 0, Rational(9, 2), 0}, "9√3/2"},
        {{Rational(-3, 4), 0, 0, 0}, "-3/4"},
        {{0, 1, 0, Rational(-1, 3)}, "√2 - √6/3"},
        {S(0, -1, 0, 0), "-√2"},
        {S(-1, 0, -2, 0), "-1 - 2√3"},
    };
    for (const auto& c : cases) EXPECT_EQ(SurdText(c.Value), c.Text);
}

} // namespace

namespace {

// Against Boost's own text, at the edges of the 19-digit pieces and past them.
TEST(Surd, IntegerAndRationalTexts) {
    const Integer ten19 = pow(Integer(10), 19);
    // Lower pieces must keep their leading zeros: 5 · 10^19 + 3 is a 5, eighteen zeros and a 3,
    // and would read 53 without them.
    const Integer values[] = {0,
                              7,
                              ten19 - 1,
                              ten19,
                              ten19 + 1,
                              ten19 * ten19,
                              ten19 * ten19 - 1,
                              ten19 * 5 + 3,
                              pow(Integer(3), 200)};
    for (const Integer& n : values) {
        EXPECT_EQ(IntegerText(n), n.str());
        // Negating 0 is included, and must not produce a minus sign.
        EXPECT_EQ(IntegerText(-n), Integer(-n).str());
    }
    EXPECT_EQ(RationalText(Rational(-6, 8)), "-3/4");
    // The fraction reduces to a denominator of 1, which is left out of the text.
    EXPECT_EQ(RationalText(Rational(ten19 * 2, 2)), ten19.str());
}

} // namespace

namespace {

// Toward zero: the double itself is at most the value, the next one away from zero above it.
TEST(Surd, RationalsToDoublesTowardZero) {
    const Rational values[] = {Rational(1, 3),
                               Rational(-2, 3),
                               Rational(1, 10),
                               Rational(7),
                               Rational(22, 7),
                               Rational(-1, 1000003),
                               Rational(pow(Integer(10), 30) + 1, 3)};
    for (const Rational& v : values) {
        const double d = RationalToDouble(v);
        const double next = std::nextafter(d, d < 0 ? -INFINITY : INFINITY);
        // A double converts to a Rational without loss, so both comparisons are exact and leave d
        // as the one double that fits. Rounding to nearest would fail on 1/10, whose nearest
        // double lies just above it.
        EXPECT_LE(abs(Rational(d)), abs(v)) << RationalText(v);
        EXPECT_GT(abs(Rational(next)), abs(v)) << RationalText(v);
    }
    EXPECT_EQ(RationalToDouble(Rational(0)), 0);
    EXPECT_EQ(RationalToDouble(Rational(-3, 4)), -0.75);
}

} // namespace
