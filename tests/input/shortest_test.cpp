// ShortestDecimal: what it writes reads back through the reader as the same Real, with no
// digit to spare.
#include "decimal.h"
#include "model_bytes.h"
#include "shortest_by_printf.h"

#include <random>
#include <string>

namespace {

class ShortestTest : public ModelFileTest {
  protected:
    Real ReadBack(const std::string& text) {
        OpenBytes(text + " ");
        Real value = ReadReal();
        CloseModelFile();
        return value;
    }
};

Real Third() {
    return Real(1) / Real(3);
}

TEST_F(ShortestTest, ReadsBackAsTheSameReal) {
    const Real values[] = {Real(0),
                           Real(50),
                           Real(-125000),
                           Real(1) / Real(10),
                           Third(),
                           Real(-7) / Real(8),
                           MaxReal(),
                           MinPosReal(),
                           Real(1) / MaxReal() * Real(3),
                           Real(123456789) * Real(1000000000),
                           Real(2147483647),
                           Real(1) / Real(1024) / Real(1024) / Real(1024)};
    for (Real value : values) {
        std::string text = ShortestDecimal(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadBack(text), value);
    }
}

TEST_F(ShortestTest, NoDigitToSpare) {
    const struct {
        Real Value;
        const char* Text;
    } cases[] = {
        {Real(0), "0"},
        {Real(50), "50"},
        {Real(-125000), "-125000"},
        {Real(1) / Real(10), "0.1"},
        {Real(-7) / Real(8), "-0.875"},
        {Third(), "0.3333333333335"}, // 40 bits need 13 digits here
        {Real(1) / Real(1000000) / Real(8), "1.25E-7"},
        {Real(123456789) * Real(1000000000), "1.23456789E17"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortestDecimal(c.Value), c.Text);
}

// The same text as the reference, which tries every precision with printf, on Reals of every
// exponent: random ones, the ends of the range, powers of two (whose gap below is half the
// gap above), and the nearest Reals of short decimals and of the ties between them.
TEST(ShortestAgreement, SameTextAsPrintfForEveryPrecision) {
    std::mt19937_64 random(20261226);
    std::vector<Real> values = {MaxReal(), MinPosReal(), -MaxReal(), Real(1), Real(-1)};
    for (int exp = 1; exp <= 255; ++exp) {
        values.push_back(MakeReal(false, uint8_t(exp), 0));
        values.push_back(MakeReal(true, uint8_t(exp), (uint64_t(1) << 39) - 1));
    }
    for (int n = 0; n < 100000; ++n)
        values.push_back(MakeReal(random() & 1, uint8_t(1 + random() % 255),
                                  random() & ((uint64_t(1) << 39) - 1)));
    for (int n = 0; n < 25000; ++n) {
        // k / 10^d and (2k + 1) / (2 * 10^d), rounded: the digits run out early, or stop at a 5.
        const UInt128 k = random() % 100000000000000u;
        const int scale = int(random() % 60) - 40;
        Real near;
        if (DecimalToReal(false, k, scale, near)) values.push_back(near);
        if (DecimalToReal(true, 2 * k + 1, scale, near)) values.push_back(near);
    }
    for (Real value : values) {
        const std::string expected = ShortestDecimalByPrintf(value);
        ASSERT_EQ(ShortestDecimal(value), expected)
            << "exp " << int(value.Exp) << " neg " << value.Neg << " mant " << value.Mant;
    }
}

} // namespace
