/*
 * Checks that DoubleTextByPrintf gives the same characters as std::to_chars by passing the same
 * doubles to both. Chosen edge values come first, then random bit patterns, then short decimals.
 * Both generators have fixed seeds, so a build tests the same values on each run.
 */
#include "double_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

std::string ToChars(double value) {
    // Without a format or precision std::to_chars writes the shortest text that reads back as the
    // same double. The longest, such as -2.2250738585072014e-308, takes 24 characters, so 32 hold
    // them all.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

TEST(DoubleTextTest, PrintfFormMatchesToCharsOnChosenValues) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -2.5,
                             0.1,
                             1e20,
                             1e21,
                             123456789012345680.0,
                             1e-5,
                             0.0001,
                             1.5e-7,
                             2165.0635094610966,
                             212.13203435596427,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             9007199254740993.0,
                             100.0,
                             1e100,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) EXPECT_EQ(DoubleTextByPrintf(v), ToChars(v)) << v;
}

TEST(DoubleTextTest, PrintfFormMatchesToCharsOnRandomBits) {
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 200000; ++i) {
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // About one pattern in 2048 has all exponent bits set, which makes it a NaN or, far more
        // rarely, an infinity; infinities stay in the comparison.
        if (std::isnan(v)) continue;
        ASSERT_EQ(DoubleTextByPrintf(v), ToChars(v)) << bits;
    }
}

TEST(DoubleTextTest, PrintfFormMatchesToCharsOnShortDecimals) {
    // Values of a few digits at every scale, where the fixed and exponent forms compete.
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        // The scale runs from 1e-30 to 1e29.
        const double v = (random() % 100000) * std::pow(10.0, int(random() % 60) - 30);
        ASSERT_EQ(DoubleTextByPrintf(v), ToChars(v)) << v;
    }
}

} // namespace
