// The number scanner: integer and real forms, items, separators and the data end.
#include "model_bytes.h"
#include "surd.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using ScanTest = ModelFileTest;

// The value of decimal rounded to 40 significant bits, ties away from zero, found through
// the C library's 64-bit conversion (no value used here lies near a 64-bit tie).
double Nearest40(const char* decimal) {
    long double value = std::strtold(decimal, nullptr);
    if (value == 0) return 0;
    int exponent;
    long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 40);
    long double whole = std::floor(scaled);
    if (scaled - whole >= 0.5L) whole += 1;
    double magnitude = static_cast<double>(std::ldexp(whole, exponent - 40));
    return value < 0 ? -magnitude : magnitude;
}

TEST_F(ScanTest, ValidIntegers) {
    struct Case {
        const char* Text;
        int32_t Value;
    } cases[] = {
        {"0", 0},
        {"+17", 17},
        {"-17", -17},
        {"000000000000000000000000000007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$14", 20},
        {"-$1", -1},
        {"+$a", 10},
        {"$7fffffff", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},
        {"$0000000000000014", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The value after it shows where the item ended.
        OpenBytes(std::string(c.Text) + " 99");
        EXPECT_EQ(ReadInteger(), c.Value);
        EXPECT_EQ(ReadInteger(), 99);
        CloseModelFile();
    }
}

TEST_F(ScanTest, MalformedIntegersFail) {
    for (const char* text : {"2147483648",
                             "-2147483649",
                             "99999999999999999999",
                             "$123456789",
                             "$",
                             "-$",
                             "+",
                             "-",
                             "--1",
                             "+-1",
                             "4.0",
                             "1.",
                             "1e0",
                             "1,5",
                             "7,",
                             "4tetrahedron",
                             "$G",
                             "1$",
                             "0x10",
                             "1\x80",
                             "\xff"}) {
        SCOPED_TRACE(text);
        OpenBytes(text);
        EXPECT_RUN_ERROR(ReadInteger(), 106, SiteReadInteger);
        CloseModelFile();
    }
}

struct RealCase {
    std::string Text;
    const char* Value; // in the C library's syntax
};
const RealCase ValidReals[] = {
    {"-.5", "-0.5"},
    {"5.", "5"},
    {"+3", "3"},
    {"1e3", "1000"},
    {"1E+3", "1000"},
    {"2.5E-2", "0.025"},
    {"0.1", "0.1"},
    {"-0.1", "-0.1"},
    {"100", "100"},
    {"1e$A", "1e10"},
    {"1E-$a", "1e-10"},
    {"1E$FFFFFFFF", "0.1"},
    {"1E38", "1e38"},
    {"1.7014E38", "1.7014e38"},
    // up to 38 digits always fit, and so do 39 below the largest Real
    {std::string(38, '9'), "99999999999999999999999999999999999999"},
    {"1" + std::string(38, '0'), "1e38"},
    {"314159.26535897932384626433832795", "314159.26535897932384626433832795"},
    {"." + std::string(59, '0') + "1E60", "1"},
    {"3E-39", "3e-39"},
    {"1E-45", "0"},
    {"1E-63", "0"},
    {"." + std::string(11, '0') + "E-63", "0"},
    // 2^40 + 1 lies halfway between two neighbours: away from zero.
    {"1099511627777", "1099511627778"},
    {"-1099511627777", "-1099511627778"},
    {"1099511627776.99999999999", "1099511627776"},
    {"1099511627777.00000000001", "1099511627778"},
};

TEST_F(ScanTest, ValidReals) {
    for (const RealCase& c : ValidReals) {
        SCOPED_TRACE(c.Text);
        OpenBytes(c.Text + " 7");
        EXPECT_EQ(ToDouble(ReadReal()), Nearest40(c.Value));
        EXPECT_EQ(ToDouble(ReadReal()), 7);
        CloseModelFile();
    }
}

TEST_F(ScanTest, ZeroRealsCarryNoSign) {
    for (const char* text : {".", "-.", "+.", "-0", "-0.000e5", "-1E-50"}) {
        SCOPED_TRACE(text);
        OpenBytes(text);
        Real value = ReadReal();
        EXPECT_EQ(value.Exp, 0);
        EXPECT_FALSE(value.Neg);
        EXPECT_EQ(value.Mant, 0u);
        CloseModelFile();
    }
}

const std::vector<std::string> MalformedReals = {
    "1E64", "1E-64", "1e$40", "2E38", "1.7015E38", "E5", "e", "-E5", "+", "-", "$1", "1e", "1e+",
    "1e$", "1e1.5", "1.2.3", "1,5", "7,", "1d3", "1E3x", "0x1", "1..",
    // the exponent minus the fraction digits must stay in -74 ... 38
    std::string("0E39"), "1E60", "." + std::string(12, '0') + "E-63", "0.000000000001E-63",
    // 40 significant digits, trailing zeros counted
    "1" + std::string(39, '0'), "0.1" + std::string(39, '0') + "E40", std::string(40, '9')};

TEST_F(ScanTest, MalformedRealsFail) {
    for (const std::string& text : MalformedReals) {
        SCOPED_TRACE(text);
        OpenBytes(text);
        EXPECT_RUN_ERROR(ReadReal(), 106, SiteReadReal);
        CloseModelFile();
    }
}

// A number of the options is read by the model file's rules: what the reader refuses is refused
// there too (by the grammar, or as outside the Real's range), and what it takes has one value.
TEST_F(ScanTest, TheOptionsJudgeRealsAsTheModelFileDoes) {
    std::vector<std::string> texts = MalformedReals;
    for (const RealCase& c : ValidReals) texts.push_back(c.Text);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        OpenBytes(text);
        Real read;
        const bool readOk = CaughtRunError([&] { read = ReadReal(); }).Code < 0;
        CloseModelFile();
        Rational exact;
        Real rounded;
        const bool taken =
            ParseExactNumber(text, exact) == ExactTextOk && TryRoundSurd(MakeSurd(exact), rounded);
        EXPECT_EQ(taken, readOk);
        if (taken && readOk) {
            EXPECT_EQ(rounded, read);
        }
    }
}

TEST_F(ScanTest, LongItemsAreCut) {
    // An integer item ends after 32 bytes; the rest of the run is the next item.
    OpenBytes(std::string(31, '0') + "5 " + std::string(32, '0') + "5 " + std::string(33, '0') +
              "5 8");
    for (int32_t value : {5, 0, 5, 0, 5, 8}) EXPECT_EQ(ReadInteger(), value);
    CloseModelFile();
    // A real item after 64.
    OpenBytes(std::string(63, '0') + "1 " + std::string(64, '0') + "2.5 8");
    EXPECT_EQ(ToDouble(ReadReal()), 1);
    EXPECT_EQ(ToDouble(ReadReal()), 0);
    EXPECT_EQ(ToDouble(ReadReal()), 2.5);
    EXPECT_EQ(ToDouble(ReadReal()), 8);
}

TEST_F(ScanTest, EverySeparatorButCtrlZ) {
    std::string separators;
    for (int byte = 0; byte <= 32; ++byte)
        if (byte != 26) separators += char(byte);
    OpenBytes(separators + "1" + separators + "-2.5" + separators + "3" + separators);
    EXPECT_EQ(ReadInteger(), 1);
    EXPECT_EQ(ToDouble(ReadReal()), -2.5);
    EXPECT_EQ(ReadInteger(), 3);
    EXPECT_EQ(ReadInteger(), 0);
}

TEST_F(ScanTest, CtrlZEndsTheDataForGood) {
    OpenBytes("1 2\x1a"
              "3 4\r\n5");
    EXPECT_EQ(ReadInteger(), 1);
    EXPECT_EQ(ReadInteger(), 2);
    for (int i = 0; i < 3; ++i) {
        SkipLine();
        EXPECT_EQ(ReadInteger(), 0);
        EXPECT_EQ(ToDouble(ReadReal()), 0);
    }
}

TEST_F(ScanTest, PhysicalEndReadsZero) {
    // The last value needs no line end after it.
    OpenBytes("12 -3.25");
    EXPECT_EQ(ReadInteger(), 12);
    EXPECT_EQ(ToDouble(ReadReal()), -3.25);
    EXPECT_EQ(ReadInteger(), 0);
    EXPECT_EQ(ToDouble(ReadReal()), 0);
    SkipLine();
    EXPECT_EQ(ReadInteger(), 0);
}

TEST_F(ScanTest, SkipLineEndsAtCrCrLfOrLf) {
    struct Case {
        const char* Bytes;
        int32_t Next;
    } cases[] = {
        // A second SkipLine after CR LF would stop at a left-over LF and leave "x" to read.
        {"1 a b\r\nx\r\n5", 5},
        {"1 a b\rx\r5", 5},
        {"1 a b\nx\n5", 5},
        {"1 2 3\r\n\r\n4", 4},
        {"1 x\r\n\x1a"
         "9\r\n5",
         0},
        {"1 x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        OpenBytes(c.Bytes);
        EXPECT_EQ(ReadInteger(), 1);
        SkipLine();
        SkipLine();
        EXPECT_EQ(ReadInteger(), c.Next);
        CloseModelFile();
    }
}

TEST_F(ScanTest, ItemsSpanBufferBlocks) {
    // The number straddles the end of the first 64 KiB block.
    std::string bytes(64 * 1024 - 3, ' ');
    bytes += "123456 -7.5e-1";
    OpenBytes(bytes);
    EXPECT_EQ(ReadInteger(), 123456);
    EXPECT_EQ(ToDouble(ReadReal()), -0.75);
    EXPECT_EQ(ReadInteger(), 0);
}

// The skip takes eight bytes at a time: whatever ends it must be found at every place in a
// word, after every separator, and where a run of separators meets a block's end.
TEST_F(ScanTest, SkipStopsAtTheFirstItemByteOrCtrlZWhereverItLies) {
    std::string separators;
    for (int byte = 0; byte <= 32; ++byte)
        if (byte != 26) separators += char(byte);
    struct Stop {
        char Byte;
        int32_t Value; // what ReadInteger gives, or -1 for the malformed-number error
    } stops[] = {{'7', 7},     {'!', -1},    {'\x7f', -1}, {'\x80', -1},
                 {'\xa0', -1}, {'\xff', -1}, {'\x1a', 0}};
    for (const Stop& stop : stops)
        for (size_t gap = 0; gap <= 24; ++gap)
            for (size_t block : {size_t{0}, size_t{64 * 1024 - 12}}) {
                SCOPED_TRACE(testing::Message() << "byte " << int(uint8_t(stop.Byte)) << " after "
                                                << block + gap << " separators");
                std::string bytes(block, ' ');
                for (size_t k = 0; k < gap; ++k) bytes += separators[(k + gap) % separators.size()];
                // Separators after it too, so that it may be the only stop in its word.
                OpenBytes(bytes + std::string(1, stop.Byte) + std::string(9, '\t') + "9");
                if (stop.Value < 0) {
                    EXPECT_RUN_ERROR(ReadInteger(), 106, SiteReadInteger);
                } else {
                    EXPECT_EQ(ReadInteger(), stop.Value);
                    EXPECT_EQ(ReadInteger(), stop.Value == 0 ? 0 : 9);
                }
                CloseModelFile();
            }
}

} // namespace
