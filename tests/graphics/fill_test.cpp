#include "pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Polygon = std::vector<PointType>;

// Even-odd test of the pixel centre (x + 1/2, y + 1/2), in exact integers: the oracle.
bool CentreInside(const Polygon& p, int x, int y) {
    bool inside = false;
    int64_t cx = 2 * x + 1, cy = 2 * y + 1;
    for (size_t k = 0; k < p.size(); ++k) {
        int64_t ax = 2 * p[k].X, ay = 2 * p[k].Y;
        int64_t bx = 2 * p[(k + 1) % p.size()].X, by = 2 * p[(k + 1) % p.size()].Y;
        if ((ay > cy) == (by > cy)) continue;
        // Crossing strictly right of the centre: cx < ax + (cy - ay) * (bx - ax) / (by - ay).
        int64_t lhs = (cx - ax) * (by - ay), rhs = (cy - ay) * (bx - ax);
        if (by > ay ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

void Fill(const Polygon& p, uint16_t pattern = SolidFill) {
    InitMemoryGraph();
    SetFillStyle(pattern, LightRed);
    SetColor(DarkGray);
    FillPoly(uint16_t(p.size()), p.data());
}

// Every pixel not on the outline is filled exactly when its centre is inside.
void ExpectFillMatchesOracle(const Polygon& p) {
    Fill(p);
    int wrong = 0, filled = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            uint8_t c = GetPixel(x, y);
            if (c == DarkGray) continue;
            filled += c == LightRed;
            if ((c == LightRed) != CentreInside(p, x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(c);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(filled, 0);
}

TEST(FillPoly, FillsTheInsideOfConvexConcaveAndCrossedPolygons) {
    const Polygon cases[] = {
        {{100, 100}, {300, 120}, {150, 400}}, // triangle
        {{50, 50},
         {400, 50},
         {400, 300},
         {300, 300},
         {300, 120},
         {150, 120},
         {150, 300},
         {50, 300}},                                                 // a "U"
        {{320, 20}, {420, 420}, {120, 160}, {520, 160}, {220, 420}}, // a star
        {{-1000, -1000}, {2000, -1000}, {-1000, 2000}},              // over the edge
        {{600, 400}, {900, 450}, {620, 30000}, {-32768, 470}},       // far corners
    };
    for (const Polygon& p : cases) {
        SCOPED_TRACE(testing::Message() << p.size() << " corners from " << p[0].X << "," << p[0].Y);
        ExpectFillMatchesOracle(p);
    }
}

TEST(FillPoly, StarCentreIsAHoleUnderEvenOdd) {
    Fill({{320, 20}, {420, 420}, {120, 160}, {520, 160}, {220, 420}});
    EXPECT_EQ(GetPixel(320, 250), 0);
    EXPECT_EQ(GetPixel(320, 100), LightRed);
}

TEST(FillPoly, HandlesHundredsOfCorners) {
    Polygon p;
    for (int k = 0; k < 420; ++k) {
        double a = k * 2 * M_PI / 420, r = k % 2 ? 200 : 120; // a 210-pointed star
        p.push_back({int16_t(320 + std::lround(r * std::cos(a))),
                     int16_t(240 + std::lround(r * std::sin(a)))});
    }
    ExpectFillMatchesOracle(p);
}

TEST(FillPoly, OutlineIsDrawnOverTheFill) {
    Polygon p = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
    Fill(p);
    PixelSet outline;
    for (size_t k = 0; k < p.size(); ++k) {
        InitMemoryGraph();
        SetColor(DarkGray);
        const PointType& a = p[k];
        const PointType& b = p[(k + 1) % p.size()];
        Line(a.X, a.Y, b.X, b.Y);
        PixelSet edge = PixelsOf(DarkGray);
        outline.insert(edge.begin(), edge.end());
    }
    Fill(p);
    EXPECT_EQ(PixelsOf(DarkGray), outline);
    EXPECT_EQ(GetPixel(200, 150), LightRed);
}

TEST(FillPoly, FewCornersDrawOnlyTheOutline) {
    Fill({});
    EXPECT_EQ(CountNonZero(), 0);

    Fill({{10, 20}});
    EXPECT_EQ(PixelsOf(DarkGray), (PixelSet{{10, 20}}));
    EXPECT_EQ(CountNonZero(), 1);

    Fill({{10, 20}, {200, 90}});
    PixelSet segment = PixelsOf(DarkGray);
    EXPECT_EQ(CountNonZero(), int(segment.size()));
    InitMemoryGraph();
    SetColor(DarkGray);
    Line(10, 20, 200, 90);
    EXPECT_EQ(PixelsOf(DarkGray), segment);

    Fill({{-100, 20}, {-50, 90}, {-70, 400}});
    EXPECT_EQ(CountNonZero(), 0) << "wholly left of the screen";
    Fill({{100, 500}, {300, 700}, {50, 32767}});
    EXPECT_EQ(CountNonZero(), 0) << "wholly below the screen";
    Fill({{0, 0}, {32767, 0}, {32767, 100}, {-10, 100}});
    EXPECT_EQ(GetPixel(320, 0), DarkGray) << "a 32767 wide edge is outlined";
    EXPECT_EQ(GetPixel(320, 100), 0) << "a 32777 wide edge is not";
    EXPECT_EQ(GetPixel(320, 50), LightRed);
}

TEST(FillPoly, HatchRunsDownRightWithGapsOfIndexZero) {
    InitMemoryGraph();
    SetColor(Yellow);
    Line(0, 50, 639, 50); // something under the fill, which the gaps must wipe to index 0
    Fill({{0, 0}, {639, 0}, {639, 479}, {0, 479}}, BkSlashFill);
    int set = 0, gaps = 0;
    for (int y = 1; y < 478; ++y)
        for (int x = 1; x < 638; ++x) {
            uint8_t c = GetPixel(x, y);
            ASSERT_TRUE(c == LightRed || c == 0) << x << "," << y;
            (c ? set : gaps)++;
            // Bands go from upper left to lower right, three pixels thick, tiled every 8 pixels.
            if (c) {
                EXPECT_EQ(GetPixel(x + 1, y + 1), LightRed) << x << "," << y;
            }
            if (c && !GetPixel(x - 1, y)) {
                EXPECT_TRUE(GetPixel(x + 1, y) && GetPixel(x + 2, y)) << x << "," << y;
            }
            if (x + 8 < 638) {
                EXPECT_EQ(GetPixel(x + 8, y), c);
            }
            if (y + 8 < 478) {
                EXPECT_EQ(GetPixel(x, y + 8), c);
            }
        }
    EXPECT_GT(set, 0);
    EXPECT_GT(gaps, set) << "mostly background between the bands";

    // The pattern sticks to the screen, not to the polygon.
    Fill({{3, 5}, {100, 5}, {100, 60}, {3, 60}}, BkSlashFill);
    PixelSet small = PixelsOf(LightRed);
    Fill({{0, 0}, {639, 0}, {639, 479}, {0, 479}}, BkSlashFill);
    for (auto [x, y] : small) EXPECT_EQ(GetPixel(x, y), LightRed) << x << "," << y;
}

TEST(FillPoly, EmptyFillClearsToIndexZeroAndSolidFillCovers) {
    InitMemoryGraph();
    SetFillStyle(SolidFill, Blue);
    SetColor(Blue);
    PointType square[] = {{10, 10}, {100, 10}, {100, 100}, {10, 100}};
    FillPoly(4, square);
    EXPECT_EQ(GetPixel(50, 50), Blue);
    SetFillStyle(EmptyFill, Green);
    SetColor(Yellow);
    PointType inner[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    FillPoly(4, inner);
    EXPECT_EQ(GetPixel(50, 50), 0);
    EXPECT_EQ(GetPixel(20, 50), Yellow);
    EXPECT_EQ(GetPixel(15, 50), Blue);
}

} // namespace
