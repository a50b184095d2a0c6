// DecimalToReal against the exact value m * 10^scale rounded once by hand, in unbounded
// integers: the wide integer it works in must keep every bit the rounding looks at.
#include "decimal.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <random>

namespace {

using Integer = boost::multiprecision::cpp_int;

// m * 10^scale to 40 bits, ties away from zero: Mant and the Exp of a Real (value =
// Mant * 2^(Exp - 168)), the exponent left unbounded.
void RoundByHand(UInt128 m, int scale, uint64_t& mant, int& exp) {
    Integer n = (Integer(static_cast<uint64_t>(m >> 64)) << 64) | static_cast<uint64_t>(m), d = 1;
    for (int k = 0; k < (scale < 0 ? -scale : scale); ++k) (scale < 0 ? d : n) *= 10;
    int e = int(msb(n)) - int(msb(d)) - 39;
    auto quotient = [&](int shift, Integer& rest, Integer& below) {
        Integer top = shift < 0 ? Integer(n << -shift) : n;
        below = shift > 0 ? Integer(d << shift) : d;
        Integer q = top / below;
        rest = top - q * below;
        return q;
    };
    Integer rest, below, q = quotient(e, rest, below);
    const Integer low = Integer(1) << 39, high = Integer(1) << 40;
    while (q >= high) q = quotient(++e, rest, below);
    while (q < low) q = quotient(--e, rest, below);
    if (2 * rest >= below) ++q;
    if (q == high) q = low, ++e;
    mant = static_cast<uint64_t>(q);
    exp = e + 168;
}

TEST(DecimalToReal, RoundsTheExactValueOnce) {
    std::mt19937_64 random(26);
    for (int trial = 0; trial < 20000; ++trial) {
        // Up to 38 digits, and scales that leave the value well inside a Real's range.
        const int bits = 1 + static_cast<int>(random() % 128);
        UInt128 m = (UInt128(random()) << 64 | random()) >> (128 - bits);
        if (m == 0) m = 1;
        const int digits = static_cast<int>(bits * 0.30103);
        const int scale = -30 - digits + static_cast<int>(random() % 60);
        uint64_t mant = 0;
        int exp = 0;
        RoundByHand(m, scale, mant, exp);
        Real r;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ", scale " << scale);
        ASSERT_TRUE(exp >= 1 && exp <= 255);
        ASSERT_TRUE(DecimalToReal(trial % 2 == 1, m, scale, r));
        EXPECT_EQ(r.Mant, mant);
        EXPECT_EQ(int{r.Exp}, exp);
        EXPECT_EQ(r.Neg, trial % 2 == 1);
    }
}

} // namespace
