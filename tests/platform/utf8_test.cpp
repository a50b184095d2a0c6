/*
 * Checks the decoding of one UTF-8 character and the repair of whole texts. A table gives
 * DecodeUtf8 the bytes at the start of a text and compares two results, the size of a valid
 * character and the length its lead byte announces. ValidUtf8 is then checked on texts that mix
 * valid characters with stray bytes.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Size is 0 when the bytes do not begin with a valid character, while Announced still follows the
// lead byte: E2 82 cut short gives 0 and 3.
struct Case {
    const char* Name;
    // A std::string carries its own length, so the single zero byte is passed as one byte and not
    // as an empty text.
    std::string Bytes;
    size_t Size, Announced;
};

// Sizes from the encoding's table: the first and last code of each length, and the nearest
// forms that are none.
const Case Cases[] = {
    {"ascii", "A", 1, 1},
    {"nul", std::string(1, '\0'), 1, 1},
    {"first of two bytes, U+0080", "\xC2\x80", 2, 2},
    {"last of two bytes, U+07FF", "\xDF\xBF", 2, 2},
    {"first of three bytes, U+0800", "\xE0\xA0\x80", 3, 3},
    {"last before the surrogates, U+D7FF", "\xED\x9F\xBF", 3, 3},
    {"first after the surrogates, U+E000", "\xEE\x80\x80", 3, 3},
    {"byte-order mark", "\xEF\xBB\xBF", 3, 3},
    {"first of four bytes, U+10000", "\xF0\x90\x80\x80", 4, 4},
    {"last code, U+10FFFF", "\xF4\x8F\xBF\xBF", 4, 4},
    {"followed by more", "\xD0\xB0z", 2, 2},
    {"continuation byte alone", "\x80", 0, 0},
    {"last continuation byte alone", "\xBF", 0, 0},
    {"overlong two bytes, C0", "\xC0\x80", 0, 2},
    {"overlong two bytes, C1", "\xC1\xBF", 0, 2},
    {"overlong three bytes", "\xE0\x9F\xBF", 0, 3},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 4},
    {"surrogate, first", "\xED\xA0\x80", 0, 3},
    {"surrogate, last", "\xED\xBF\xBF", 0, 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 4},
    {"lead byte F5", "\xF5\x80\x80\x80", 0, 4},
    {"byte FF", "\xFF", 0, 4},
    {"cut by the end, two of three", "\xE2\x82", 0, 3},
    {"cut by the end, three of four", "\xF0\x9F\x98", 0, 4},
    {"cut by a letter",
     "\xE2\x82"
     "A",
     0, 3},
    {"cut by a new lead byte", "\xD0\xD0\xB0", 0, 2},
};

TEST(DecodeUtf8, SizesAndAnnouncedLengths) {
    for (const Case& c : Cases) {
        Utf8Char got = DecodeUtf8(c.Bytes.data(), c.Bytes.size());
        EXPECT_EQ(got.Size, c.Size) << c.Name;
        EXPECT_EQ(got.Announced, c.Announced) << c.Name;
    }
}

// A CP1251 name keeps its place in the text: a replacement a byte, the characters around it as
// they were.
TEST(ValidUtf8, EachStrayByteBecomesOneReplacement) {
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ(ValidUtf8("\xCA\xF3\xE1.txt"), R + R + R + ".txt");
    EXPECT_EQ(ValidUtf8("\xD0\x9A\xFF\xD0\xB1"), "\xD0\x9A" + R + "\xD0\xB1");
    // A cut character is replaced byte by byte: the two bytes left of three give two replacements.
    EXPECT_EQ(ValidUtf8("a\xE2\x82"), "a" + R + R);
    // A replacement character already in the text is valid and passes through unchanged.
    EXPECT_EQ(ValidUtf8(R + "\xF0\x9F\x98\x80"), R + "\xF0\x9F\x98\x80");
    EXPECT_EQ(ValidUtf8(""), "");
}

} // namespace
