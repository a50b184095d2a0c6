/*
 * Draws into the memory framebuffer and reads it back, comparing exact pixel sets or the RGB a
 * colour index shows. The drawing calls take no handle and share one state, so each test begins
 * with InitMemoryGraph to shed what an earlier one left.
 */
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

bool Same(RgbColor a, RgbColor b) {
    return a.R == b.R && a.G == b.G && a.B == b.B;
}

TEST(Surface, InitClearsTheScreenAndStartsWithWhiteSolidLines) {
    InitMemoryGraph();
    Line(0, 0, 639, 479);
    // Without this second start the diagonal would remain and be counted.
    InitMemoryGraph();
    EXPECT_TRUE(GraphActive());
    EXPECT_EQ(CountNonZero(), 0);
    Line(5, 5, 9, 5);
    EXPECT_EQ(PixelsOf(White), (PixelSet{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}));
    CloseGraph();
    EXPECT_FALSE(GraphActive());
}

TEST(Surface, BackgroundColourChangesWhatIndexZeroShowsOnly) {
    InitMemoryGraph();
    SetColor(Green);
    Line(0, 0, 10, 0);
    RgbColor black = ShownColor(0), green = ShownColor(Green), white = ShownColor(White);
    EXPECT_TRUE(Same(black, {0, 0, 0}));
    EXPECT_FALSE(Same(green, black));

    SetBkColor(White);
    EXPECT_TRUE(Same(ShownColor(0), white));
    EXPECT_TRUE(Same(ShownColor(Green), green));
    EXPECT_EQ(GetPixel(100, 100), 0) << "nothing is redrawn";
    EXPECT_EQ(GetPixel(5, 0), Green);

    SetBkColor(Blue);
    EXPECT_TRUE(Same(ShownColor(0), ShownColor(Blue)));
    InitMemoryGraph();
    EXPECT_TRUE(Same(ShownColor(0), black)) << "a new start has a black background";
}

TEST(Surface, UnknownFillPatternIsAnErrorAndKeepsTheStyle) {
    InitMemoryGraph();
    SetFillStyle(SolidFill, Cyan);
    SetFillStyle(77, Red);
    EXPECT_EQ(GraphResult(), grError);
    // Reading the result also resets it, so a second call reports grOk.
    EXPECT_EQ(GraphResult(), grOk);
    PointType p[] = {{10, 10}, {50, 10}, {50, 50}};
    FillPoly(3, p);
    // This point lies inside the triangle, right of its edge x = y, so it shows the fill colour.
    EXPECT_EQ(GetPixel(45, 20), Cyan);
}

} // namespace
