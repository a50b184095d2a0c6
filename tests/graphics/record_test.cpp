// The record of the drawing calls that the vector writers draw again: what each call keeps,
// where the table ends, and that a reset empties it.
#include "record.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Recording, KeepsEachCallWithItsColoursAndPoints) {
    ResetGraphics();
    InitMemoryGraph();
    StartRecording();
    SetColor(Green);
    SetFillStyle(BkSlashFill, Red);
    const PointType corners[] = {{10, 10}, {60, 10}, {35, 50}};
    FillPoly(3, corners);
    Line(0, 0, 30000, 0);
    Line(-20000, 5, 20000, 5); // dropped by the 32767 rule: not recorded either
    SetColor(Blue);
    OutTextXY(100, 200, "12");

    const Recording& record = Recorded();
    EXPECT_FALSE(record.Overflow);
    ASSERT_EQ(record.CallCount, 3) << "the fill's outline belongs to the fill";
    const RecordedCall& fill = record.Calls[0];
    EXPECT_EQ(fill.Kind, RecordedFill);
    EXPECT_EQ(fill.Color, Green);
    EXPECT_EQ(fill.FillColor, Red);
    const uint8_t hatch[8] = {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1};
    EXPECT_EQ(std::memcmp(fill.Pattern, hatch, 8), 0);
    ASSERT_EQ(fill.Count, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(record.Points[fill.First + k].X, corners[k].X);
        EXPECT_EQ(record.Points[fill.First + k].Y, corners[k].Y);
    }
    const RecordedCall& line = record.Calls[1];
    EXPECT_EQ(line.Kind, RecordedLine);
    EXPECT_EQ(line.Color, Green);
    ASSERT_EQ(line.Count, 2);
    EXPECT_EQ(record.Points[line.First + 1].X, 30000);
    const RecordedCall& text = record.Calls[2];
    EXPECT_EQ(text.Kind, RecordedText);
    EXPECT_EQ(text.Color, Blue);
    EXPECT_STREQ(text.Text, "12");
    EXPECT_EQ(record.Points[text.First].X, 100);
    EXPECT_EQ(record.Points[text.First].Y, 200);
    ResetGraphics();
}

// A call that does not fit, by the number of calls or of points, is left out and marks the
// record incomplete; the framebuffer still gets it.
TEST(Recording, ACallBeyondTheTableMarksItIncomplete) {
    for (bool byPoints : {false, true}) {
        SCOPED_TRACE(byPoints ? "points" : "calls");
        ResetGraphics();
        InitMemoryGraph();
        StartRecording();
        int fitting = MaxRecordedCalls;
        if (byPoints) {
            // All but one point taken by one fill: a line's two points no longer fit.
            std::vector<PointType> many(MaxRecordedPoints - 1, PointType{1, 1});
            FillPoly(static_cast<uint16_t>(many.size()), many.data());
            fitting = 1;
        } else {
            for (int n = 0; n < MaxRecordedCalls; ++n) Line(0, 0, 1, 0);
        }
        EXPECT_FALSE(Recorded().Overflow);
        EXPECT_EQ(Recorded().CallCount, fitting);
        SetColor(Yellow);
        Line(0, 9, 5, 9);
        EXPECT_TRUE(Recorded().Overflow);
        EXPECT_EQ(Recorded().CallCount, fitting);
        EXPECT_EQ(GetPixel(5, 9), Yellow);

        ResetGraphics();
        EXPECT_FALSE(Recorded().On);
        EXPECT_FALSE(Recorded().Overflow);
        EXPECT_EQ(Recorded().CallCount, 0);
        EXPECT_EQ(Recorded().PointCount, 0);
    }
}

} // namespace
