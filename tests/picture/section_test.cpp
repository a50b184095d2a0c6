/*
 * Runs small solids through cutting and polygon building and compares the polygon's pixels with
 * expected ones. Most tests load a solid and three plane points into the shared `run`, then either
 * build straight to the polygon or stop after the walk to look at the raw section points.
 * BuildSectionPolygon then drops repeats, settles the corner order and projects. It lowers
 * run.Section.Count in place, so a check on the raw count has to come before it. Two tests skip
 * the walk and write the section points and scales by hand.
 */
#include "geometry.h"
#include "graph.h"
#include "memory_surface.h"
#include "model.h"
#include "picture.h"
#include "polygon_check.h"
#include "solids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

class Section : public MemorySurface {
  protected:
    // Everything up to the polygon, as the program runs it.
    static void Build() { DrawModel(run, StepPolygon); }

    // Copies the polygon, which counts from 1, into pairs, which can be compared and sorted as
    // they are.
    static std::vector<std::pair<int, int>> Corners() {
        std::vector<std::pair<int, int>> corners;
        for (int n = 1; n <= run.Picture.Polygon.Count; ++n)
            corners.push_back({run.Picture.Polygon.Points[n].X, run.Picture.Polygon.Points[n].Y});
        return corners;
    }

    // Uses the projection held in `run`, so it is meaningful only after the drawing steps have set
    // that for the current model.
    static ScreenPoint Projected(int x, int y, int z) {
        return ProjectPoint(run.Projection, Real(x), Real(y), Real(z));
    }
};

using Corner = std::pair<int, int>;

TEST_F(Section, TetrahedronTriangle) {
    SetTetrahedron(run.Model);
    Build();
    EXPECT_EQ(run.Section.Count, 3);
    EXPECT_EQ(Corners(), (std::vector<Corner>{{8, 480}, {0, 470}, {100, 380}}));
}

// An empty section still yields a polygon of one corner, the projection of a zero point, which
// falls on row 480. The collinear case gets there by another way: the differences (10,10,10) and
// (20,20,20) have a zero cross product, so there is no normal to cut with.
TEST_F(Section, NoSectionLeavesTheZeroPointFirst) {
    struct Case {
        const char* Name;
        Vertex P1, P2, P3;
    } cases[] = {
        {"plane above", {0, 0, 500}, {1, 0, 500}, {0, 1, 500}},
        {"collinear points", {0, 0, 0}, {10, 10, 10}, {20, 20, 20}},
    };
    for (const Case& c : cases) {
        // `run` outlives each pass of the loop, so every case starts afresh and cannot pick up
        // points or edges from the one before.
        StartMemoryRun();
        SetTetrahedron(run.Model);
        SetPlanePoints(run.Model, c.P1, c.P2, c.P3);
        Build();
        EXPECT_EQ(run.Section.Count, 0) << c.Name;
        EXPECT_EQ(Corners(), (std::vector<Corner>{{0, 480}})) << c.Name;
    }
}

TEST_F(Section, PlaneThroughTheApexOnlyKeepsOneCorner) {
    SetSquarePyramid(run.Model);
    SetPlanePoints(run.Model, {0, 0, 100}, {1, 0, 100}, {0, 1, 100});
    // Stopping after the walk shows the four equal points, one from each edge that ends at the
    // apex, before the polygon step reduces them to one.
    DrawModel(run, StepWalk);
    ASSERT_EQ(run.Section.Count, 4); // once per lateral edge
    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection);
    EXPECT_EQ(run.Section.Count, 1);
    ScreenPoint apex = Projected(50, 50, 100);
    EXPECT_EQ(Corners(), (std::vector<Corner>{{apex.X, apex.Y}}));
}

// A negative width mirrors the box, so the same walk goes round in the opposite sense. Both senses
// must come out as walked: an outline that does not cross itself is not turned to a preferred
// direction.
TEST_F(Section, BoxCutAcrossItsVerticalsKeepsWalkOrder) {
    // Verticals 1-5, 6-2, 3-7, 4-8 in that order go round the box, one way or the other.
    for (int width : {200, -200}) {
        StartMemoryRun();
        SetBox(run.Model, width, 200, 480);
        SetPlanePoints(run.Model, {0, 0, 240}, {1, 0, 240}, {0, 1, 240});
        Build();
        ASSERT_EQ(run.Section.Count, 4);
        std::vector<Corner> expected;
        for (Vertex v : {Vertex{0, 0, 240}, {width, 0, 240}, {width, 200, 240}, {0, 200, 240}}) {
            ScreenPoint p = Projected(v.X, v.Y, v.Z);
            expected.push_back({p.X, p.Y});
        }
        EXPECT_EQ(Corners(), expected) << width;
    }
}

TEST_F(Section, SimpleConcaveWalkOrderIsKept) {
    run.Projection.ScaleX = Real(1);
    run.Projection.ScaleY = Real(1);
    // No model is loaded here, so the plane z = 0 is set by hand to match the points.
    run.Plane = {Real(0), Real(0), Real(1), Real(0)};
    // The corner (30, 50) is a dent, so the outline is concave but does not cross itself. Sorting
    // by angle round the centre (32.5, 50) would give corners 1, 4, 3, 2, so the expected list
    // tells a kept order from a sorted one.
    const int chevron[][2] = {{0, 0}, {30, 50}, {0, 100}, {100, 50}};
    for (int n = 0; n < 4; ++n)
        run.Section.Points[n + 1] = {Real(chevron[n][0]), Real(chevron[n][1]), Real(0)};
    run.Section.Count = 4;
    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection);
    EXPECT_EQ(Corners(), (std::vector<Corner>{{0, 480}, {30, 430}, {0, 380}, {100, 430}}));
}

TEST_F(Section, CrossedWalkOrderIsPutRound) {
    // x = 50 meets the edges 1-2, 3-4, 5-6, 7-8 in that order: a bow-tie if joined so.
    SetBox(run.Model, 100, 100, 100);
    SetPlanePoints(run.Model, {50, 0, 0}, {50, 1, 0}, {50, 0, 1});
    DrawModel(run, StepWalk);
    ASSERT_EQ(run.Section.Count, 4);
    std::vector<Corner> walked;
    // Projects the raw points in walk order now, before the polygon step, to have both a crossing
    // outline and the set of corners to compare with.
    for (int n = 1; n <= 4; ++n) {
        ScreenPoint p = ProjectPoint(run.Projection, run.Section.Points[n].X,
                                     run.Section.Points[n].Y, run.Section.Points[n].Z);
        walked.push_back({p.X, p.Y});
    }
    std::vector<PointType> walkedPoints;
    for (auto [x, y] : walked) walkedPoints.push_back({int16_t(x), int16_t(y)});
    // Guards the test itself: if the walk order did not cross, the checks below would pass without
    // any reordering.
    ASSERT_FALSE(IsSimple(walkedPoints.data(), 4)) << "the walk order should cross here";

    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection);
    ASSERT_EQ(run.Section.Count, 4);
    ASSERT_EQ(run.Picture.Polygon.Count, 4);
    EXPECT_TRUE(IsSimple(&run.Picture.Polygon.Points[1], 4));
    std::vector<Corner> drawn = Corners();
    // Sorting both lists compares the corners regardless of order; the order itself is judged only
    // by IsSimple above.
    std::sort(walked.begin(), walked.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, walked);
}

TEST_F(Section, RepeatsAreExactMatchesOfAnyEarlierPoint) {
    run.Projection.ScaleX = Real(1);
    run.Projection.ScaleY = Real(1);
    Real third = Real(1) / Real(3);
    Real thirdNext = third;
    thirdNext.Mant += 1; // one unit in the last place: same pixel, different point
    run.Section.Points[1] = {Real(10), third, Real(0)};
    run.Section.Points[2] = {Real(10), third, Real(0)};
    run.Section.Points[3] = {Real(10), thirdNext, Real(0)};
    // Equal to point 1 but not to its neighbour, point 3, so comparing each point only with the
    // one before it would miss this repeat.
    run.Section.Points[4] = {Real(10), third, Real(0)};
    run.Section.Points[5] = {Real(20), Real(5), Real(0)};
    run.Section.Count = 5;
    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection);
    EXPECT_EQ(run.Section.Count, 3);
    // Points 1 and 3 stay as two corners although they share the pixel (10, 480): repeats are
    // judged on the model values, before rounding to pixels.
    EXPECT_EQ(Corners(), (std::vector<Corner>{{10, 480}, {10, 480}, {20, 475}}));
}

TEST_F(Section, TwentyVertexAntiprismKeepsAllTwentyCorners) {
    // Two decagons (y = 0 and y = 100) turned by half a step; the plane y = 50 cuts each of
    // the 20 lateral edges once, at its middle.
    run.Model.VertexCount = 20;
    for (int n = 0; n < 10; ++n) {
        // Angles go in steps of 36 degrees, and the bottom ring is 18 degrees ahead, so each
        // bottom vertex sits between two top ones.
        double top = n * std::numbers::pi / 5, bottom = top + std::numbers::pi / 10;
        run.Model.VertexX[n + 1] = Real(300 + int(std::lround(200 * std::cos(top))));
        run.Model.VertexZ[n + 1] = Real(100 + int(std::lround(90 * std::sin(top))));
        run.Model.VertexY[n + 1] = Real(100);
        run.Model.VertexX[n + 11] = Real(300 + int(std::lround(200 * std::cos(bottom))));
        run.Model.VertexZ[n + 11] = Real(100 + int(std::lround(90 * std::sin(bottom))));
        run.Model.VertexY[n + 11] = Real(0);
    }
    std::vector<std::pair<int, int>> edges;
    for (int n = 0; n < 10; ++n) {
        int next = (n + 1) % 10;
        edges.push_back({n + 1, next + 1});   // top ring
        edges.push_back({n + 11, next + 11}); // bottom ring
        edges.push_back({n + 1, n + 11});     // lateral
        // Bottom vertex n + 11 joins top vertices n + 1 and next + 1; for n = 9, next wraps to 0
        // and vertex 20 joins 10 and 1. That makes 40 edges, 20 of them lateral.
        edges.push_back({next + 1, n + 11});  // lateral
    }
    for (auto [i, j] : edges) run.Model.EdgeMatrix[i][j] = run.Model.EdgeMatrix[j][i] = 1;
    SetPlanePoints(run.Model, {0, 50, 0}, {1, 50, 0}, {0, 50, 1});
    Build();
    ASSERT_EQ(run.Section.Count, 20);
    ASSERT_EQ(run.Picture.Polygon.Count, 20);
    EXPECT_TRUE(IsSimple(&run.Picture.Polygon.Points[1], 20));

    std::vector<Corner> expected;
    for (auto [i, j] : edges) {
        // Ring edges have both ends at one height, parallel to the plane, and give no corner.
        if (run.Model.VertexY[i] == run.Model.VertexY[j]) continue;
        Real two(2);
        // The coordinates are whole numbers, so each midpoint is a whole or a half and exact, and
        // the pixels can be compared without a tolerance.
        ScreenPoint p =
            ProjectPoint(run.Projection, (run.Model.VertexX[i] + run.Model.VertexX[j]) / two,
                         Real(50), (run.Model.VertexZ[i] + run.Model.VertexZ[j]) / two);
        expected.push_back({p.X, p.Y});
    }
    std::vector<Corner> drawn = Corners();
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
}

} // namespace
