#include "geometry.h"
#include "model.h"
#include "solids.h"
#include "walk_trace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Empty tables and an empty trace that records, for each case.
void StartWalk() {
    ResetModel();
    ResetGeometry();
    WalkTraceOn = true;
}

class Walk : public ::testing::Test {
  protected:
    void SetUp() override { StartWalk(); }
    void TearDown() override { ResetGeometry(); }

    // The walk's IntersectEdge calls as "i-j i-j ...".
    static std::string Calls() {
        std::string text;
        for (int n = 1; n <= WalkTraceCount; ++n) {
            if (!text.empty()) text += ' ';
            text += std::to_string(WalkTrace[n][0]) + "-" + std::to_string(WalkTrace[n][1]);
        }
        return text;
    }
};

TEST_F(Walk, TetrahedronEndToEnd) {
    SetTetrahedron();
    ComputeScale();
    ComputePlane();
    EXPECT_EQ(CuttingPlane.A, CuttingPlane.B);
    EXPECT_EQ(CuttingPlane.B, CuttingPlane.C);
    EXPECT_EQ(CuttingPlane.D, Real(-50) * CuttingPlane.A);

    WalkEdges();
    EXPECT_EQ(Calls(), "1-2 2-3 3-1 1-4 4-2 3-4");
    const int expected[][3] = {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}};
    ASSERT_EQ(SectionCount, 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(SectionPoints[n].X, Real(expected[n - 1][0])) << n;
        EXPECT_EQ(SectionPoints[n].Y, Real(expected[n - 1][1])) << n;
        EXPECT_EQ(SectionPoints[n].Z, Real(expected[n - 1][2])) << n;
    }
    EXPECT_TRUE(AllEdgesUsed());
}

TEST_F(Walk, Orders) {
    struct Case {
        const char* Name;
        void (*Set)();
        const char* Calls;
    } cases[] = {
        {"square pyramid", SetSquarePyramid, "1-2 2-3 3-4 4-1 1-5 5-2 3-5 5-4"},
        {"cube", [] { SetBox(100, 100, 100); }, "1-2 2-3 3-4 4-1 1-5 5-6 6-2 3-7 7-6 4-8 8-5 7-8"},
        // The first dead end (at 2) restarts at vertex 1, which still has an edge.
        {"fork at vertex 1",
         [] {
             SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
             SetEdges({{1, 2}, {1, 3}});
         },
         "1-2 1-3"},
    };
    for (const Case& c : cases) {
        StartWalk();
        c.Set();
        WalkEdges();
        EXPECT_EQ(Calls(), c.Calls) << c.Name;
        EXPECT_TRUE(AllEdgesUsed()) << c.Name;
    }
}

TEST_F(Walk, ConsumesEdgeMatrixOnly) {
    SetSquarePyramid();
    WalkEdges();
    for (int r = 1; r <= MaxVertices; ++r)
        for (int c = 1; c <= MaxVertices; ++c) EXPECT_EQ(EdgeMatrix[r][c], 0) << r << "," << c;
    EXPECT_EQ(DrawMatrix[1][2], 1);
    EXPECT_EQ(DrawMatrix[5][4], 1);
}

TEST_F(Walk, ResetsSectionCount) {
    SetTetrahedron();
    ComputePlane();
    SectionCount = 7;
    WalkEdges();
    EXPECT_EQ(SectionCount, 3);
}

TEST_F(Walk, NoEdgesMakesNoCall) {
    SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    WalkEdges();
    EXPECT_EQ(WalkTraceCount, 0);
    EXPECT_EQ(SectionCount, 0);
}

TEST_F(Walk, DiagonalEntryIsOneCall) {
    SetVertices({{0, 0, 0}});
    EdgeMatrix[1][1] = 1;
    WalkEdges();
    EXPECT_EQ(Calls(), "1-1");
    EXPECT_EQ(SectionCount, 0);
    EXPECT_EQ(EdgeMatrix[1][1], 0);
}

TEST_F(Walk, OneSidedEntryIsCutFromItsRowAndCleared) {
    SetVertices({{0, 0, 0}, {0, 0, 10}});
    EdgeMatrix[2][1] = 1;
    WalkEdges();
    EXPECT_EQ(Calls(), "2-1");
    EXPECT_TRUE(AllEdgesUsed());
}

TEST_F(Walk, EndsWhenRestartsRunOutWithEdgesLeft) {
    // The walk cannot reach 4-6 by its restarts.
    SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    SetEdges({{2, 4}, {2, 6}, {3, 4}, {4, 5}, {4, 6}});
    WalkEdges();
    EXPECT_EQ(Calls(), "2-4 4-3 4-5 6-2");
    EXPECT_EQ(EdgeMatrix[4][6], 1);
    EXPECT_EQ(EdgeMatrix[6][4], 1);
    EXPECT_FALSE(AllEdgesUsed());
}

TEST_F(Walk, EntriesOtherThanOneAreNeverTakenAndTheWalkEnds) {
    SetTetrahedron();
    EdgeMatrix[1][3] = EdgeMatrix[3][1] = 2;
    EdgeMatrix[2][4] = EdgeMatrix[4][2] = 255;
    WalkEdges();
    EXPECT_EQ(Calls(), "1-2 2-3 3-4 4-1");
    EXPECT_FALSE(AllEdgesUsed());
}

TEST_F(Walk, NoVerticesNoCall) {
    for (int count : {0, -1, -56}) {
        StartWalk();
        VertexCount = static_cast<int8_t>(count);
        EdgeMatrix[1][2] = EdgeMatrix[2][1] = 1;
        WalkEdges();
        EXPECT_EQ(WalkTraceCount, 0) << count;
        EXPECT_EQ(EdgeMatrix[1][2], 1) << count;
    }
}

TEST_F(Walk, AllEdgesUsedLooksOnlyInsideTheCount) {
    VertexCount = 2;
    EdgeMatrix[3][3] = 1;
    EdgeMatrix[1][3] = 1;
    EXPECT_TRUE(AllEdgesUsed());
    EdgeMatrix[2][1] = 7;
    EXPECT_FALSE(AllEdgesUsed());
}

TEST_F(Walk, TwentyVerticesAllPairsAndDiagonal) {
    // Every entry set: the walk removes 190 pairs and 20 diagonal entries, no more.
    VertexCount = MaxVertices;
    for (int i = 1; i <= MaxVertices; ++i) {
        VertexX[i] = Real(i);
        for (int j = 1; j <= MaxVertices; ++j) EdgeMatrix[i][j] = 1;
    }
    // x = 10.5 crosses every pair that straddles it: 10 * 10 = 100 points.
    PlanePoints[1] = {Real(21) / Real(2), Real(0), Real(0)};
    PlanePoints[2] = {Real(21) / Real(2), Real(1), Real(0)};
    PlanePoints[3] = {Real(21) / Real(2), Real(0), Real(1)};
    ComputePlane();
    WalkEdges();
    EXPECT_EQ(WalkTraceCount, MaxSectionPoints);
    EXPECT_EQ(SectionCount, 100);
    EXPECT_TRUE(AllEdgesUsed());
}

} // namespace
