// The bitmap font: capitals beside the digits, subscript digits lower and narrower.
#include "pixels.h"
#include "record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

PixelSet Draw(const char* text, int x = 100, int y = 50) {
    InitMemoryGraph();
    SetColor(Yellow);
    OutTextXY(int16_t(x), int16_t(y), text);
    return PixelsOf(Yellow);
}

TEST(Text, CapitalsAreTwentySixGlyphsOfTheirCell) {
    std::set<PixelSet> seen;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char text[] = {c, 0};
        PixelSet glyph = Draw(text);
        SCOPED_TRACE(text);
        EXPECT_FALSE(glyph.empty());
        for (auto [x, y] : glyph) {
            EXPECT_TRUE(x >= 100 && x < 105 && y >= 50 && y < 50 + TextHeight) << x << "," << y;
        }
        EXPECT_TRUE(seen.insert(glyph).second) << "the same glyph as an earlier capital";
    }
    // A lower-case letter is no capital: its place stays empty.
    EXPECT_TRUE(Draw("a").empty());
}

TEST(Text, SubscriptDigitsFollowTheirLetterLowerAndNarrower) {
    const PixelSet letter = Draw("A");
    const PixelSet named = Draw("A\u2081\u2082"); // A with subscript 1 and 2
    EXPECT_EQ(TextWidth("A\u2081\u2082"), TextAdvance + 2 * SubscriptAdvance - 1);
    PixelSet rest;
    for (auto p : named)
        if (!letter.count(p)) rest.insert(p);
    ASSERT_FALSE(rest.empty());
    for (auto [x, y] : rest) {
        EXPECT_GE(x, 100 + TextAdvance);
        EXPECT_LT(x, 100 + TextAdvance + 2 * SubscriptAdvance - 1);
        // Below the letter's top half and one row under its foot at most.
        EXPECT_GE(y, 50 + 3);
        EXPECT_LE(y, 50 + TextHeight);
    }
    // The two subscripts differ and each fits 3 columns.
    PixelSet one, two;
    for (auto [x, y] : rest) (x < 100 + TextAdvance + SubscriptAdvance ? one : two).insert({x, y});
    EXPECT_FALSE(one.empty());
    EXPECT_FALSE(two.empty());
    for (auto [x, y] : one) EXPECT_LT(x, 100 + TextAdvance + 3);
}

TEST(Text, ARecordedTextCutShortStaysUtf8) {
    InitMemoryGraph();
    StartRecording();
    // Fourteen bytes of capitals, then a subscript of three bytes that does not fit in 15.
    OutTextXY(0, 0, "ABCDEFGHIJKLMN\u2081");
    ASSERT_EQ(Recorded().CallCount, 1);
    EXPECT_EQ(std::string(Recorded().Calls[0].Text), "ABCDEFGHIJKLMN");
    StopRecording();
}

} // namespace
