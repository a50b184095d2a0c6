#include "pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

namespace {

PixelSet DrawOne(int x1, int y1, int x2, int y2) {
    InitMemoryGraph();
    SetColor(Yellow);
    Line(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    return PixelsOf(Yellow);
}

struct Segment {
    int X1, Y1, X2, Y2;
};

// One line per octant, both diagonals and both axes, from the middle of the screen.
const Segment Octants[] = {
    {320, 240, 400, 260}, {320, 240, 340, 330}, {320, 240, 300, 330}, {320, 240, 230, 260},
    {320, 240, 230, 220}, {320, 240, 300, 150}, {320, 240, 340, 150}, {320, 240, 400, 220},
    {320, 240, 380, 300}, {320, 240, 260, 180}, {320, 240, 420, 240}, {320, 240, 320, 100},
};

TEST(Line, CoversEndPointsAndOnePixelPerStepCloseToTheIdealLine) {
    for (const Segment& s : Octants) {
        SCOPED_TRACE(testing::Message() << s.X1 << "," << s.Y1 << " - " << s.X2 << "," << s.Y2);
        PixelSet line = DrawOne(s.X1, s.Y1, s.X2, s.Y2);
        int dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
        EXPECT_TRUE(line.count({s.X1, s.Y1}));
        EXPECT_TRUE(line.count({s.X2, s.Y2}));
        EXPECT_EQ(line.size(), size_t(std::max(std::abs(dx), std::abs(dy)) + 1));
        for (auto [x, y] : line) {
            // Distance along the minor axis from the exact line: at most half a pixel.
            if (std::abs(dx) >= std::abs(dy))
                EXPECT_LE(std::abs((y - s.Y1) * dx - (x - s.X1) * dy), std::abs(dx) / 2.0)
                    << x << "," << y;
            else
                EXPECT_LE(std::abs((x - s.X1) * dy - (y - s.Y1) * dx), std::abs(dy) / 2.0)
                    << x << "," << y;
        }
        EXPECT_EQ(line, DrawOne(s.X2, s.Y2, s.X1, s.Y1)) << "the same both ways round";
    }
}

TEST(Line, SinglePointIsOnePixel) {
    EXPECT_EQ(DrawOne(7, 9, 7, 9), (PixelSet{{7, 9}}));
    EXPECT_EQ(DrawOne(639, 479, 639, 479), (PixelSet{{639, 479}}));
}

// A line moved partly off the screen must show exactly the pixels of the unmoved line that
// still land on the screen: clipping may not bend it.
TEST(Line, ClippedLineKeepsThePixelsOfTheWholeLine) {
    const Segment lines[] = {{10, 20, 610, 200}, {5, 470, 600, 3},     {300, 10, 330, 470},
                             {620, 5, 17, 300},  {100, 100, 500, 101}, {0, 0, 479, 479}};
    const int shifts[][2] = {{-300, 0}, {0, -150}, {250, 200}, {-400, 300}, {-7, -5}, {333, -222}};
    for (const Segment& s : lines) {
        PixelSet whole = DrawOne(s.X1, s.Y1, s.X2, s.Y2);
        for (auto [sx, sy] : shifts) {
            SCOPED_TRACE(testing::Message()
                         << "line " << s.X1 << "," << s.Y1 << " shift " << sx << "," << sy);
            PixelSet expected;
            for (auto [x, y] : whole)
                if (x + sx >= 0 && x + sx < 640 && y + sy >= 0 && y + sy < 480)
                    expected.insert({x + sx, y + sy});
            EXPECT_EQ(DrawOne(s.X1 + sx, s.Y1 + sy, s.X2 + sx, s.Y2 + sy), expected);
        }
    }
}

TEST(Line, FarCoordinatesAreClippedAndTooLongLinesAreNotDrawn) {
    PixelSet row;
    for (int x = 0; x < 640; ++x) row.insert({x, 240});
    EXPECT_EQ(DrawOne(-30000, 240, 2767, 240), row) << "x extent 32767 still draws";
    EXPECT_TRUE(DrawOne(-30000, 240, 2768, 240).empty()) << "x extent 32768";
    EXPECT_TRUE(DrawOne(100, -32768, 100, 0).empty()) << "y extent 32768";
    EXPECT_TRUE(DrawOne(-32768, -32768, 32767, 32767).empty());

    PixelSet diagonal;
    for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
    EXPECT_EQ(DrawOne(-16000, -16000, 16000, 16000), diagonal);

    EXPECT_TRUE(DrawOne(-500, -20, 1200, -1).empty()) << "above the screen";
    EXPECT_TRUE(DrawOne(640, 0, 900, 479).empty()) << "right of the screen";
    EXPECT_EQ(DrawOne(0, 480, 16, 480).size(), 0u) << "the row just below the last one";
}

// The line by its rule alone, every pixel of the whole line worked on its own and kept where
// it falls on the screen. The major axis is the one of the larger extent (x when both are
// equal); from the end with the smaller major coordinate, pixel i lies i further along it and
// round-half-up(i * minor extent / major extent) further along the minor axis, towards the
// other end. An extent above 32767 draws nothing.
void ReferenceSegment(uint8_t* screen, int x1, int y1, int x2, int y2) {
    const int64_t width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    if (width > 32767 || height > 32767) return;
    const bool alongX = width >= height;
    if (alongX ? x2 < x1 : y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t length = std::max(width, height), across = std::min(width, height);
    const int towards = alongX ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
    for (int64_t i = 0; i <= length; ++i) {
        // Halves round up: floor(i * across / length + 1/2), all of it non-negative.
        const int64_t offset = length == 0 ? 0 : (2 * i * across + length) / (2 * length);
        const int64_t x = alongX ? x1 + i : x1 + towards * offset;
        const int64_t y = alongX ? y1 + towards * offset : y1 + i;
        if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
            screen[y * ScreenWidth + x] = Yellow;
    }
}

// Short, long, steep, flat, on the screen, across its borders and far outside it.
TEST(Line, SteppedWalkGivesThePixelsOfTheRule) {
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    static uint8_t expected[ScreenHeight * ScreenWidth];
    int mismatched = 0;
    for (int n = 0; n < 4000 && mismatched < 5; ++n) {
        int range = n % 4 == 0 ? 16000 : n % 4 == 1 ? 1000 : 700;
        int x1 = pick(-range, range) + 320, y1 = pick(-range, range) + 240;
        int x2, y2;
        if (n % 3 == 0) { // short, steep or flat
            x2 = x1 + pick(-12, 12);
            y2 = y1 + pick(-12, 12);
        } else {
            x2 = pick(-range, range) + 320;
            y2 = pick(-range, range) + 240;
        }
        std::memset(expected, 0, sizeof expected);
        ReferenceSegment(expected, x1, y1, x2, y2);
        InitMemoryGraph();
        SetColor(Yellow);
        Line(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
        if (std::memcmp(Framebuffer(), expected, sizeof expected) != 0) {
            ++mismatched;
            ADD_FAILURE() << x1 << "," << y1 << " - " << x2 << "," << y2;
        }
    }
}

} // namespace

// A patterned line keeps the solid line's pixels whose step's bit is set, counted from the end
// with the smaller major coordinate, both ways round and clipped alike.
TEST(LineStyle, PatternSelectsThePixelsOfTheSolidLineByStep) {
    const Segment lines[] = {{10, 20, 200, 70}, {300, 400, 290, 100}, {5, 5, 40, 40}};
    const uint16_t patterns[] = {0xF8F8, 0x8001, 0x0F0F};
    for (const Segment& s : lines) {
        PixelSet solid = DrawOne(s.X1, s.Y1, s.X2, s.Y2);
        const bool xMajor = std::abs(s.X2 - s.X1) >= std::abs(s.Y2 - s.Y1);
        for (uint16_t pattern : patterns) {
            SCOPED_TRACE(testing::Message() << s.X1 << "," << s.Y1 << " pattern " << pattern);
            PixelSet expected;
            const int start = xMajor ? std::min(s.X1, s.X2) : std::min(s.Y1, s.Y2);
            for (auto [x, y] : solid)
                if (pattern & (0x8000 >> (((xMajor ? x : y) - start) & 15)))
                    expected.insert({x, y});
            for (bool reversed : {false, true}) {
                InitMemoryGraph();
                SetColor(Yellow);
                SetLineStyle(UserBitLn, pattern, NormWidth);
                if (reversed)
                    Line(int16_t(s.X2), int16_t(s.Y2), int16_t(s.X1), int16_t(s.Y1));
                else
                    Line(int16_t(s.X1), int16_t(s.Y1), int16_t(s.X2), int16_t(s.Y2));
                EXPECT_EQ(PixelsOf(Yellow), expected);
            }
            // Moved half off the screen: the dashes stay where they were.
            InitMemoryGraph();
            SetColor(Yellow);
            SetLineStyle(UserBitLn, pattern, NormWidth);
            Line(int16_t(s.X1 - 100), int16_t(s.Y1), int16_t(s.X2 - 100), int16_t(s.Y2));
            PixelSet shifted;
            for (auto [x, y] : expected)
                if (x >= 100) shifted.insert({x - 100, y});
            EXPECT_EQ(PixelsOf(Yellow), shifted);
        }
    }
}

TEST(LineStyle, NamedStylesZeroPatternAndRefusedStyles) {
    InitMemoryGraph();
    SetColor(Yellow);
    SetLineStyle(DashedLn, 0, NormWidth);
    Line(0, 10, 15, 10); // 0xF8F8: five on, three off
    PixelSet dashed;
    for (int x : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}) dashed.insert({x, 10});
    EXPECT_EQ(PixelsOf(Yellow), dashed);
    EXPECT_EQ(GraphResult(), grOk);
    // A wrong width or style is refused and keeps the dashes.
    SetLineStyle(DashedLn, 0, 3);
    EXPECT_EQ(GraphResult(), grError);
    SetLineStyle(9, 0, NormWidth);
    EXPECT_EQ(GraphResult(), grError);
    Line(0, 20, 15, 20);
    EXPECT_EQ(PixelsOf(Yellow).size(), 2 * dashed.size());
    SetLineStyle(UserBitLn, 0, NormWidth);
    Line(0, 30, 600, 400);
    Line(5, 5, 5, 5);
    EXPECT_EQ(PixelsOf(Yellow).size(), 2 * dashed.size());
    // A new InitGraph starts solid again.
    InitMemoryGraph();
    SetColor(Yellow);
    Line(0, 10, 15, 10);
    EXPECT_EQ(PixelsOf(Yellow).size(), 16u);
}
