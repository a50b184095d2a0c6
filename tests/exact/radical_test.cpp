#include "exact_section.h"
#include "radical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Surd S(Rational q, Rational r2, Rational r3, Rational r6) {
    return {q, r2, r3, r6};
}

TEST(Radical, SplitsOffSquaresOfSmallPrimes) {
    // The largest prime that trial division tries, and the two after it.
    const Integer largestSmall(32749), big(32771), next(32779);
    const struct {
        Integer N, Square, Free;
    } cases[] = {
        {1, 1, 1},
        {12, 2, 3},
        {2 * 2 * 2 * 3 * 3 * 3 * 5 * 7 * 7, 2 * 3 * 7, 2 * 3 * 5},
        {Integer(1) << 61, Integer(1) << 30, 2},
        {12 * big, 2, 3 * big},
        {9 * largestSmall * largestSmall * largestSmall, 3 * largestSmall, largestSmall},
        // A rough remainder that is a square comes out whole; one that is not stays under the root.
        {8 * big * big, 2 * big, 2},
        {5 * big * big * next, 1, 5 * big * big * next},
        // Past 2^45: the primes found through remainders by their products.
        {72 * largestSmall * largestSmall * big * next, 6 * largestSmall, 2 * big * next},
        {largestSmall * largestSmall * largestSmall * largestSmall * 1009 * big * next,
         largestSmall * largestSmall, 1009 * big * next},
        {(Integer(1) << 101) * 7 * 7 * 7 * Integer(104729) * 104729,
         (Integer(1) << 50) * 7 * 104729, 14},
    };
    std::vector<Integer> numbers;
    for (const auto& c : cases) {
        const SquareSplit split = SplitSquare(c.N);
        EXPECT_EQ(split.Square, c.Square) << c.N.str();
        EXPECT_EQ(split.Free, c.Free) << c.N.str();
        numbers.push_back(c.N);
    }
    // All at once, the same.
    std::vector<SquareSplit> splits(numbers.size());
    SplitSquares(numbers.data(), splits.data(), int(numbers.size()));
    for (size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(splits[k].Square, cases[k].Square) << numbers[k].str();
        EXPECT_EQ(splits[k].Free, cases[k].Free) << numbers[k].str();
    }
}

TEST(Radical, RootsInSimplestForm) {
    const struct {
        Surd Value;
        const char* Text;
    } cases[] = {
        {S(0, 0, 0, 0), "0"},
        {S(2187, 0, 0, 0), "27√3"},
        {S(Rational(243, 4), 0, 0, 0), "9√3/2"},
        {S(648, 0, 0, 0), "18√2"},
        {S(Rational(1, 8), 0, 0, 0), "√2/4"},
        {S(Rational(9, 4), 0, 0, 0), "3/2"},
        // Denesting: (1 + √2)², (√2 + √3)², ((√2 + √6)/2)², (2 + √6)², (√5 + √10)².
        {S(3, 2, 0, 0), "1 + √2"},
        {S(5, 0, 0, 2), "√2 + √3"},
        {S(2, 0, 1, 0), "√2/2 + √6/2"},
        {S(10, 0, 0, 4), "2 + √6"},
        {S(15, 10, 0, 0), "√5 + √10"},
        // (√3 - 1)² = 4 - 2√3: the positive root.
        {S(4, 0, -2, 0), "-1 + √3"},
        // (1 + √2 + √3)² = 6 + 2√2 + 2√3 + 2√6.
        {S(6, 2, 2, 2), "1 + √2 + √3"},
        // No square in the field times a rational: the nested radical, its content outside.
        {S(1, 1, 0, 0), "√(1 + √2)"},
        {S(8, 4, 0, 0), "2√(2 + √2)"},
        {S(Rational(1, 2), 0, Rational(1, 4), 0), "√2/4 + √6/4"},
        {S(Rational(1, 2), Rational(1, 2), 0, 0), "√(2 + 2√2)/2"},
        {S(0, 5, 0, 0), "√(5√2)"},
        {S(1, 1, 1, 0), "√(1 + √2 + √3)"},
    };
    for (const auto& c : cases) {
        const RadicalSum root = SquareRoot(c.Value);
        EXPECT_EQ(RadicalText(root), c.Text) << SurdText(c.Value);
        EXPECT_NEAR(ToDouble(root), std::sqrt(ToDouble(c.Value)), 1e-12 * (1 + ToDouble(root)))
            << c.Text;
    }
}

TEST(Radical, SumsGatherLikeRadicands) {
    // 6√2 + 3√5 from √72 + √45, and √8 + √18 - √50 = 0.
    RadicalSum sum = SquareRoot(S(72, 0, 0, 0)) + SquareRoot(S(45, 0, 0, 0));
    EXPECT_EQ(RadicalText(sum), "6√2 + 3√5");
    ASSERT_EQ(sum.Terms.size(), 2u);
    EXPECT_EQ(sum.Terms[0].Radicand, 2);
    EXPECT_EQ(sum.Terms[1].Radicand, 5);
    RadicalSum zero = SquareRoot(S(8, 0, 0, 0)) + SquareRoot(S(18, 0, 0, 0)) +
                      Scaled(SquareRoot(S(50, 0, 0, 0)), -1);
    EXPECT_EQ(RadicalText(zero), "0");
    EXPECT_TRUE(zero.Terms.empty());
    EXPECT_EQ(RadicalText(SquareRoot(S(2, 0, 0, 0)) + SquareRoot(S(1, 1, 0, 0)) +
                          SquareRoot(S(4, 4, 0, 0))),
              "√2 + 3√(1 + √2)");
}

} // namespace

namespace {

// K on XY with XK : KY = T : (1 - T). T = 1/3 gives 1 : 2; T = √2 - 1 gives
// (√2 - 1)/(2 - √2) = 1/√2 = √2/2 over 1; T = √3 - 1 gives (√3 - 1)/(2 - √3) = 1 + √3 over 1.
TEST(Radical, RatiosOfACornersParts) {
    const struct {
        Surd T;
        const char* First;
        const char* Second;
    } cases[] = {
        {S(Rational(1, 3), 0, 0, 0), "1", "2"},
        {S(Rational(1, 2), 0, 0, 0), "1", "1"},
        {S(-1, 1, 0, 0), "√2/2", "1"},
        {S(-1, 0, 1, 0), "(1 + √3)", "1"},
    };
    for (const auto& c : cases) {
        std::string first, second;
        RatioParts(c.T, first, second);
        EXPECT_EQ(first, c.First) << SurdText(c.T);
        EXPECT_EQ(second, c.Second) << SurdText(c.T);
    }
}

} // namespace
