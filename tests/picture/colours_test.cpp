#include "geometry.h"
#include "graph.h"
#include "memory_surface.h"
#include "model.h"
#include "picture.h"
#include "solids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

bool OnScreen(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

// Some pixel within one of (x, y) has the colour; lines and outlines may step a pixel aside.
bool Near(int x, int y, uint8_t colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (OnScreen(x + dx, y + dy) && GetPixel(x + dx, y + dy) == colour) return true;
    return false;
}

bool SameRgb(RgbColor a, RgbColor b) {
    return a.R == b.R && a.G == b.G && a.B == b.B;
}

int CountColour(uint8_t colour) {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) count += GetPixel(x, y) == colour;
    return count;
}

class Colours : public MemorySurface {
  protected:
    // A square pyramid with its base upright and its apex in depth: a large quadrilateral
    // section in the middle of the screen.
    static void DrawPyramid() {
        SetVertices(run.Model,
                    {{80, 40, 0}, {480, 40, 0}, {480, 440, 0}, {80, 440, 0}, {280, 240, 80}});
        SetEdges(run.Model, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
        SetPlanePoints(run.Model, {0, 0, 20}, {100, 0, 20}, {0, 480, 60});
        DrawModel(run, StepSection);
    }
};

TEST_F(Colours, BackgroundTurnsWhite) {
    RgbColor before = ShownColor(0);
    DrawPyramid();
    EXPECT_FALSE(SameRgb(before, ShownColor(White)));
    EXPECT_TRUE(SameRgb(ShownColor(0), ShownColor(White)));
}

TEST_F(Colours, SectionIsHatchedLightRedWithDarkGrayOutline) {
    DrawPyramid();
    ASSERT_EQ(run.Section.Count, 4);
    const PointType* p = &run.Picture.Polygon.Points[1];

    // Inside, round the centre: hatch and gaps only, both of them.
    int cx = 0, cy = 0;
    for (int n = 0; n < 4; ++n) cx += p[n].X, cy += p[n].Y;
    cx /= 4;
    cy /= 4;
    std::set<int> inside;
    for (int y = cy - 20; y <= cy + 20; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x) inside.insert(GetPixel(x, y));
    EXPECT_EQ(inside, (std::set<int>{0, LightRed}));

    // The outline, sampled along every side.
    for (int n = 0; n < 4; ++n) {
        PointType a = p[n], b = p[(n + 1) % 4];
        for (int k = 1; k < 8; ++k) {
            int x = a.X + (b.X - a.X) * k / 8, y = a.Y + (b.Y - a.Y) * k / 8;
            EXPECT_TRUE(Near(x, y, DarkGray)) << "side " << n << " at " << x << "," << y;
        }
    }

    // Nothing of the section outside its bounding box.
    int left = ScreenWidth, right = 0, top = ScreenHeight, bottom = 0;
    for (int n = 0; n < 4; ++n) {
        left = std::min<int>(left, p[n].X), right = std::max<int>(right, p[n].X);
        top = std::min<int>(top, p[n].Y), bottom = std::max<int>(bottom, p[n].Y);
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) {
                ASSERT_EQ(GetPixel(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(Colours, EdgesAreGreenOverTheSection) {
    DrawPyramid();
    DrawWireframe(run.Picture, run.Model, run.Projection);
    int edges = 0;
    for (int i = 1; i <= 5; ++i)
        for (int j = i + 1; j <= 5; ++j) {
            if (run.Model.EdgeMatrix[i][j] != 1) continue;
            ++edges;
            ScreenPoint a = ProjectPoint(run.Projection, run.Model.VertexX[i], run.Model.VertexY[i],
                                         run.Model.VertexZ[i]);
            ScreenPoint b = ProjectPoint(run.Projection, run.Model.VertexX[j], run.Model.VertexY[j],
                                         run.Model.VertexZ[j]);
            for (int k = 0; k <= 8; ++k) {
                int x = a.X + (b.X - a.X) * k / 8, y = a.Y + (b.Y - a.Y) * k / 8;
                EXPECT_TRUE(Near(x, y, Green)) << i << "-" << j << " at " << x << "," << y;
            }
        }
    EXPECT_EQ(edges, 8);
    // The section corners lie on edges, so green covers them.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(GetPixel(run.Picture.Polygon.Points[n].X, run.Picture.Polygon.Points[n].Y), Green)
            << "corner " << n;
}

TEST_F(Colours, NoSectionDrawsNothingButTheBackground) {
    SetTetrahedron(run.Model);
    SetPlanePoints(run.Model, {0, 0, 500}, {1, 0, 500}, {0, 1, 500});
    DrawModel(run, StepSection);
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
    EXPECT_TRUE(SameRgb(ShownColor(0), ShownColor(White)));
}

// Three points on one line of depth, one model unit to the pixel.
void SetDepthLine() {
    SetVertices(run.Model, {{0, 0, 100}, {0, 0, 150}, {0, 0, 200}});
    run.Projection.ScaleX = Real(1);
    run.Projection.ScaleY = Real(1);
}

class Wireframe : public Colours {
  protected:
    void SetUp() override {
        Colours::SetUp();
        SetDepthLine();
    }
};

TEST_F(Wireframe, MirrorEntryIsNotDrawnAgain) {
    SetEdges(run.Model, {{1, 2}, {2, 3}});
    DrawWireframe(run.Picture, run.Model, run.Projection);
    ASSERT_EQ(run.Picture.EdgeCount, 2);
    EXPECT_EQ(run.Picture.Edges[0].From, 1);
    EXPECT_EQ(run.Picture.Edges[0].To, 2);
    EXPECT_EQ(run.Picture.Edges[1].From, 2);
    EXPECT_EQ(run.Picture.Edges[1].To, 3);
    // The model's matrix stays as it was given.
    EXPECT_EQ(run.Model.EdgeMatrix[2][1], 1);
    // (200, 280) to (300, 180) to (400, 80).
    EXPECT_EQ(GetPixel(250, 230), Green);
    EXPECT_EQ(GetPixel(350, 130), Green);
    EXPECT_EQ(CountColour(Green), 201);
}

TEST_F(Wireframe, OnlyEntriesEqualToOneDraw) {
    struct Case {
        int Row, Col, Value;
        int GreenPixels, Again; // drawn first, and drawn again for a turned view
    } cases[] = {
        {2, 1, 1, 101, 101}, // below the diagonal only: drawn from its row
        {1, 1, 1, 1, 0},     // a vertex to itself: one pixel, and it is its own mirror
        {1, 2, 2, 0, 0},
        {1, 2, 255, 0, 0},
    };
    for (const Case& c : cases) {
        StartMemoryRun();
        SetDepthLine();
        run.Model.EdgeMatrix[c.Row][c.Col] = static_cast<uint8_t>(c.Value);
        DrawWireframe(run.Picture, run.Model, run.Projection);
        EXPECT_EQ(CountColour(Green), c.GreenPixels) << c.Row << "," << c.Col << "=" << c.Value;
        ClearDevice();
        DrawWireframe(run.Picture, run.Model, run.Projection);
        EXPECT_EQ(CountColour(Green), c.Again) << c.Row << "," << c.Col << "=" << c.Value;
    }
}

} // namespace
