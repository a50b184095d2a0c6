/*
 * Checks FillPoly against two independent models of the even-odd rule: an exact integer test of
 * each pixel centre and a plain row-by-row fill. Fill draws a polygon on a fresh memory screen
 * with different colours for inside and outline, and the cases read the pixels back. Fixed shapes
 * cover holes, hatching, clipping and polygons with few corners, and random ones are compared byte
 * for byte with the framebuffer.
 */
#include "pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Polygon = std::vector<PointType>;

// Even-odd test of the pixel centre (x + 1/2, y + 1/2), in exact integers: the oracle.
bool CentreInside(const Polygon& p, int x, int y) {
    bool inside = false;
    // Doubling every coordinate turns the half-pixel centre into an odd integer while corners stay
    // even, so a centre never lies level with a corner. 64 bits are needed because the products
    // below can pass 2^31 for far corners.
    int64_t cx = 2 * x + 1, cy = 2 * y + 1;
    for (size_t k = 0; k < p.size(); ++k) {
        int64_t ax = 2 * p[k].X, ay = 2 * p[k].Y;
        int64_t bx = 2 * p[(k + 1) % p.size()].X, by = 2 * p[(k + 1) % p.size()].Y;
        // Skips edges that do not cross the centre's row, flat ones included, so by - ay is never
        // zero below.
        if ((ay > cy) == (by > cy)) continue;
        // Crossing strictly right of the centre: cx < ax + (cy - ay) * (bx - ax) / (by - ay).
        int64_t lhs = (cx - ax) * (by - ay), rhs = (cy - ay) * (bx - ax);
        // Multiplying by by - ay removes the division but reverses the comparison when the edge
        // runs upwards. For a square from 10 to 100, centre (10.5, 10.5) has one edge to its right
        // and is inside, while (100.5, 10.5) has none and is outside.
        if (by > ay ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

void Fill(const Polygon& p, uint16_t pattern = SolidFill) {
    // Starts from a blank screen, so a case that needs earlier drawing to survive must call
    // FillPoly directly.
    InitMemoryGraph();
    SetFillStyle(pattern, LightRed);
    // The outline colour differs from the fill colour so the checks can tell the two apart.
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
            // The outline covers whatever the fill put there, so these pixels say nothing about
            // the fill.
            if (c == DarkGray) continue;
            filled += c == LightRed;
            // The count rises for every wrong pixel, but only the first five are reported one by
            // one.
            if ((c == LightRed) != CentreInside(p, x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(c);
        }
    EXPECT_EQ(wrong, 0);
    // Guards against passing on a polygon that filled nothing.
    EXPECT_GT(filled, 0);
}

TEST(FillPoly, FillsTheInsideOfConvexConcaveAndCrossedPolygons) {
    // In the last polygon two edges are wider than 32767 and get no outline, so there the fill's
    // own border is compared with the oracle.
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
    // On this row two edges lie to the right of the centre, near x = 378 and 416, and an even
    // number means outside. On row 100 only the edge near x = 340 does, so that pixel is inside.
    EXPECT_EQ(GetPixel(320, 250), 0);
    EXPECT_EQ(GetPixel(320, 100), LightRed);
}

TEST(FillPoly, HandlesHundredsOfCorners) {
    Polygon p;
    for (int k = 0; k < 420; ++k) {
        // Radii alternate between 200 and 120, so 420 corners make 210 points, and with centre
        // (320, 240) all of them stay on the screen.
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
        // Each edge is drawn alone on a cleared screen and its pixels are gathered in the set, so
        // the expected outline owes nothing to FillPoly.
        InitMemoryGraph();
        SetColor(DarkGray);
        const PointType& a = p[k];
        const PointType& b = p[(k + 1) % p.size()];
        Line(a.X, a.Y, b.X, b.Y);
        PixelSet edge = PixelsOf(DarkGray);
        outline.insert(edge.begin(), edge.end());
    }
    Fill(p);
    // Equality works both ways: the fill hid no outline pixel, and nothing else has the outline
    // colour.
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
    // Two corners enclose nothing, so every pixel set must belong to the outline.
    EXPECT_EQ(CountNonZero(), int(segment.size()));
    InitMemoryGraph();
    SetColor(DarkGray);
    Line(10, 20, 200, 90);
    EXPECT_EQ(PixelsOf(DarkGray), segment);

    Fill({{-100, 20}, {-50, 90}, {-70, 400}});
    EXPECT_EQ(CountNonZero(), 0) << "wholly left of the screen";
    Fill({{100, 500}, {300, 700}, {50, 32767}});
    EXPECT_EQ(CountNonZero(), 0) << "wholly below the screen";
    // The top edge is exactly 32767 wide, while the bottom one runs from -10 to 32767. The missing
    // edge does not stop the inside from being filled.
    Fill({{0, 0}, {32767, 0}, {32767, 100}, {-10, 100}});
    EXPECT_EQ(GetPixel(320, 0), DarkGray) << "a 32767 wide edge is outlined";
    // Row 100 has its centre at 100.5, below the bottom edge, so the fill does not reach it
    // either.
    EXPECT_EQ(GetPixel(320, 100), 0) << "a 32777 wide edge is not";
    EXPECT_EQ(GetPixel(320, 50), LightRed);
}

TEST(FillPoly, HatchRunsDownRightWithGapsOfIndexZero) {
    InitMemoryGraph();
    SetColor(Yellow);
    Line(0, 50, 639, 50); // something under the fill, which the gaps must wipe to index 0
    Fill({{0, 0}, {639, 0}, {639, 479}, {0, 479}}, BkSlashFill);
    int set = 0, gaps = 0;
    // The ranges leave out the outline and keep the neighbours read below on the screen.
    for (int y = 1; y < 478; ++y)
        for (int x = 1; x < 638; ++x) {
            uint8_t c = GetPixel(x, y);
            ASSERT_TRUE(c == LightRed || c == 0) << x << "," << y;
            (c ? set : gaps)++;
            // Bands go from upper left to lower right, three pixels thick, tiled every 8 pixels.
            if (c) {
                EXPECT_EQ(GetPixel(x + 1, y + 1), LightRed) << x << "," << y;
            }
            // A set pixel after a gap starts a band, so the next two must be set as well.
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
    // Three of every eight pixels in a row are set and five are gaps.
    EXPECT_GT(gaps, set) << "mostly background between the bands";

    // The pattern sticks to the screen, not to the polygon.
    Fill({{3, 5}, {100, 5}, {100, 60}, {3, 60}}, BkSlashFill);
    // Taken before the next Fill clears the screen. Every pixel set here must also be set when the
    // whole screen is filled, which fails if the pattern starts at the polygon's corner.
    PixelSet small = PixelsOf(LightRed);
    Fill({{0, 0}, {639, 0}, {639, 479}, {0, 479}}, BkSlashFill);
    for (auto [x, y] : small) EXPECT_EQ(GetPixel(x, y), LightRed) << x << "," << y;
}

TEST(FillPoly, EmptyFillClearsToIndexZeroAndSolidFillCovers) {
    InitMemoryGraph();
    SetFillStyle(SolidFill, Blue);
    SetColor(Blue);
    PointType square[] = {{10, 10}, {100, 10}, {100, 100}, {10, 100}};
    // Called directly, since Fill would clear the blue square that the empty fill must overwrite.
    FillPoly(4, square);
    EXPECT_EQ(GetPixel(50, 50), Blue);
    SetFillStyle(EmptyFill, Green);
    SetColor(Yellow);
    PointType inner[] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    FillPoly(4, inner);
    EXPECT_EQ(GetPixel(50, 50), 0);
    EXPECT_EQ(GetPixel(20, 50), Yellow);
    // Between the two squares, so the second fill must leave it alone.
    EXPECT_EQ(GetPixel(15, 50), Blue);
}

// The fill in its plainest form: every edge tested on every row, one pixel at a time. The pattern
// cell is taken from the inside of a filled screen.
void ReferenceFill(uint8_t* screen, const Polygon& p, const uint8_t (&cell)[8][8]) {
    // Reads the first corner, so the polygon must not be empty.
    int32_t top = p[0].Y, bottom = p[0].Y;
    for (const PointType& q : p) {
        top = std::min<int32_t>(top, q.Y);
        bottom = std::max<int32_t>(bottom, q.Y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, ScreenHeight - 1);
    std::vector<double> crossings;
    for (int32_t y = top; y <= bottom; ++y) {
        crossings.clear();
        for (size_t k = 0; k < p.size(); ++k) {
            const PointType& a = p[k];
            const PointType& b = p[(k + 1) % p.size()];
            int64_t ya = a.Y, yb = b.Y;
            // Comparing doubled values with the odd 2 * y + 1 counts a corner shared by two edges
            // consistently and drops flat edges before the division.
            if ((2 * ya < 2 * y + 1) == (2 * yb < 2 * y + 1)) continue;
            int64_t num = (2 * int64_t{y} + 1 - 2 * ya) * (int64_t{b.X} - a.X);
            crossings.push_back(a.X +
                                static_cast<double>(num) / static_cast<double>(2 * (yb - ya)));
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed polygon crosses each row an even number of times, so the sorted crossings pair
        // up as the start and end of each inside stretch.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // A pixel belongs to the stretch when its centre is at or after the left crossing and
            // before the right one. Crossings at 10 and 100 give ceil(9.5) = 10 and ceil(99.5) =
            // 100, so pixels 10 to 99 are filled.
            double left = std::ceil(crossings[k] - 0.5), right = std::ceil(crossings[k + 1] - 0.5);
            int32_t from = static_cast<int32_t>(std::max(left, 0.0));
            int32_t to = static_cast<int32_t>(std::min(right, double{ScreenWidth}));
            // The pattern repeats every 8 pixels from the screen's origin, so the low three bits
            // of each coordinate choose the cell.
            for (int32_t x = from; x < to; ++x) screen[y * ScreenWidth + x] = cell[y & 7][x & 7];
        }
    }
}

// Random polygons, on and off the screen, with flat edges, repeated corners and crossings,
// against the per-pixel fill; the outline comes from Line, checked on its own.
TEST(FillPoly, SpanFillGivesThePixelsOfThePerPixelFill) {
    // The fixed seed makes a failing polygon come back on the next run.
    std::mt19937 random(7031);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    static uint8_t expected[ScreenHeight * ScreenWidth], outline[ScreenHeight * ScreenWidth];
    int mismatched = 0;
    for (uint16_t pattern : {SolidFill, BkSlashFill, EmptyFill}) {
        uint8_t cell[8][8];
        Fill({{0, 0}, {639, 0}, {639, 479}, {0, 479}}, pattern);
        // Reading from (8, 8) avoids the outline and keeps the phase, since (8 + x) & 7 is x.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) cell[y][x] = GetPixel(8 + x, 8 + y);
        for (int n = 0; n < 150 && mismatched < 3; ++n) {
            Polygon p(size_t(pick(3, n % 5 == 0 ? 120 : 12)));
            // Even the wide range keeps extents to 4000 at most, so no edge is too long to be
            // outlined.
            int range = n % 3 == 0 ? 2000 : 400;
            for (size_t k = 0; k < p.size(); ++k) {
                p[k] = {int16_t(320 + pick(-range, range)), int16_t(240 + pick(-range, range))};
                if (k > 0 && pick(0, 5) == 0) p[k].Y = p[k - 1].Y; // a flat edge
                if (pick(0, 9) == 0) p[k] = p[0];
            }
            InitMemoryGraph();
            SetColor(DarkGray);
            for (size_t k = 0; k < p.size(); ++k)
                Line(p[k].X, p[k].Y, p[(k + 1) % p.size()].X, p[(k + 1) % p.size()].Y);
            // Copied now because the Fill below clears the framebuffer.
            std::memcpy(outline, Framebuffer(), sizeof outline);
            std::memset(expected, 0, sizeof expected);
            ReferenceFill(expected, p, cell);
            for (size_t k = 0; k < sizeof expected; ++k)
                if (outline[k]) expected[k] = outline[k];
            Fill(p, pattern);
            if (std::memcmp(Framebuffer(), expected, sizeof expected) != 0) {
                ++mismatched;
                ADD_FAILURE() << "pattern " << pattern << ", " << p.size() << " corners from "
                              << p[0].X << "," << p[0].Y;
            }
        }
    }
}

} // namespace
