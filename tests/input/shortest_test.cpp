// ShortestDecimal: what it writes reads back through the reader as the same Real, with no
// digit to spare.
#include "decimal.h"
#include "model_bytes.h"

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

} // namespace
