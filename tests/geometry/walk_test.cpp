/*
 * Checks the order in which Cut walks a model's edges, and the section it returns. A case fills
 * the global model, runs Cut with a trace, then compares the recorded calls, the points and the
 * entries left in the section's matrix. The expected orders fit a walk that goes from the current
 * vertex to its lowest neighbour with an entry of 1, removes that edge, and at a dead end restarts
 * from vertices 1, 2, 3 and so on, once each.
 */
#include "geometry.h"
#include "model.h"
#include "solids.h"
#include "values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// New values and an empty trace, for each case.
void StartWalk() {
    NewValues();
}

// The walk took every entry within the count.
bool AllEdgesUsed() {
    // Entries outside the used vertex count are not looked at, so this can hold while such entries
    // remain.
    return EdgesLeft(section.Left, UsedVertexCount(model)) == 0;
}

class Walk : public ::testing::Test {
  protected:
    void SetUp() override { StartWalk(); }

    // The walk's IntersectEdge calls as "i-j i-j ...".
    static std::string Calls() {
        std::string text;
        // Steps is filled from index 1, so Count is itself the last valid index.
        for (int n = 1; n <= trace.Count; ++n) {
            if (!text.empty()) text += ' ';
            text += std::to_string(trace.Steps[n][0]) + "-" + std::to_string(trace.Steps[n][1]);
        }
        return text;
    }
};

TEST_F(Walk, TetrahedronEndToEnd) {
    SetTetrahedron(model);
    projection = ProjectionOf(model, view);
    plane = PlaneOf(model);
    // The plane x + y + z = 50 fixes only the ratios of the coefficients, so the case checks those
    // and not their size.
    EXPECT_EQ(plane.A, plane.B);
    EXPECT_EQ(plane.B, plane.C);
    EXPECT_EQ(plane.D, Real(-50) * plane.A);

    section = Cut(model, plane, &trace);
    // At 2 the walk is stuck after 4-2. Restarts at 1 and 2 find nothing, and the one at 3 finds
    // 3-4. Only 1-2, 3-1 and 1-4 cross the plane, which gives the points in the order expected
    // below.
    EXPECT_EQ(Calls(), "1-2 2-3 3-1 1-4 4-2 3-4");
    const int expected[][3] = {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}};
    // Fatal on a mismatch, so the loop never reads points the cut did not produce.
    ASSERT_EQ(section.Count, 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(section.Points[n].X, Real(expected[n - 1][0])) << n;
        EXPECT_EQ(section.Points[n].Y, Real(expected[n - 1][1])) << n;
        EXPECT_EQ(section.Points[n].Z, Real(expected[n - 1][2])) << n;
    }
    EXPECT_TRUE(AllEdgesUsed());
}

TEST_F(Walk, Orders) {
    struct Case {
        const char* Name;
        // A lambda without captures converts to this plain pointer, which works because the model
        // is a global.
        void (*Set)();
        const char* Calls;
    } cases[] = {
        {"square pyramid", [] { SetSquarePyramid(model); }, "1-2 2-3 3-4 4-1 1-5 5-2 3-5 5-4"},
        {"cube", [] { SetBox(model, 100, 100, 100); },
         "1-2 2-3 3-4 4-1 1-5 5-6 6-2 3-7 7-6 4-8 8-5 7-8"},
        // The first dead end (at 2) restarts at vertex 1, which still has an edge.
        {"fork at vertex 1",
         [] {
             SetVertices(model, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
             SetEdges(model, {{1, 2}, {1, 3}});
         },
         "1-2 1-3"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each row needs its own reset or the edges of the
        // previous solid would stay in the matrix.
        StartWalk();
        c.Set();
        section = Cut(model, plane, &trace);
        EXPECT_EQ(Calls(), c.Calls) << c.Name;
        EXPECT_TRUE(AllEdgesUsed()) << c.Name;
    }
}

TEST_F(Walk, ConsumesItsOwnCopyOfTheMatrix) {
    SetSquarePyramid(model);
    section = Cut(model, plane, &trace);
    for (int r = 1; r <= MaxVertices; ++r)
        for (int c = 1; c <= MaxVertices; ++c) EXPECT_EQ(section.Left[r][c], 0) << r << "," << c;
    // The first and last edges walked, 1-2 and 5-4, are still in the model, so the removals
    // touched only the section's matrix.
    EXPECT_EQ(model.EdgeMatrix[1][2], 1);
    EXPECT_EQ(model.EdgeMatrix[5][4], 1);
}

TEST_F(Walk, ResetsSectionCount) {
    SetTetrahedron(model);
    plane = PlaneOf(model);
    section.Count = 7;
    section = Cut(model, plane, &trace);
    EXPECT_EQ(section.Count, 3);
}

TEST_F(Walk, NoEdgesMakesNoCall) {
    SetVertices(model, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    section = Cut(model, plane, &trace);
    EXPECT_EQ(trace.Count, 0);
    EXPECT_EQ(section.Count, 0);
}

TEST_F(Walk, DiagonalEntryIsOneCall) {
    SetVertices(model, {{0, 0, 0}});
    // An edge from a vertex to itself is still passed to IntersectEdge once, but yields no point.
    model.EdgeMatrix[1][1] = 1;
    section = Cut(model, plane, &trace);
    EXPECT_EQ(Calls(), "1-1");
    EXPECT_EQ(section.Count, 0);
    EXPECT_EQ(section.Left[1][1], 0);
}

TEST_F(Walk, OneSidedEntryIsCutFromItsRowAndCleared) {
    SetVertices(model, {{0, 0, 0}, {0, 0, 10}});
    // Only row 2 holds the edge, so the start at vertex 1 finds nothing and the call reads 2-1.
    model.EdgeMatrix[2][1] = 1;
    section = Cut(model, plane, &trace);
    EXPECT_EQ(Calls(), "2-1");
    EXPECT_TRUE(AllEdgesUsed());
}

TEST_F(Walk, EndsWhenRestartsRunOutWithEdgesLeft) {
    // The walk cannot reach 4-6 by its restarts.
    SetVertices(model, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    // The restart at 2 takes 2-4 and 4-3, the one at 4 takes 4-5, and the one at 6 prefers 2 to 4.
    // The walk then sticks at 2 with no restart left, so 4-6 remains.
    SetEdges(model, {{2, 4}, {2, 6}, {3, 4}, {4, 5}, {4, 6}});
    section = Cut(model, plane, &trace);
    EXPECT_EQ(Calls(), "2-4 4-3 4-5 6-2");
    EXPECT_EQ(section.Left[4][6], 1);
    EXPECT_EQ(section.Left[6][4], 1);
    EXPECT_FALSE(AllEdgesUsed());
}

TEST_F(Walk, EntriesOtherThanOneAreNeverTakenAndTheWalkEnds) {
    SetTetrahedron(model);
    // Only an entry of exactly 1 is walked, yet EdgesLeft still counts these, so the walk must not
    // wait for that count to reach zero.
    model.EdgeMatrix[1][3] = model.EdgeMatrix[3][1] = 2;
    model.EdgeMatrix[2][4] = model.EdgeMatrix[4][2] = 255;
    section = Cut(model, plane, &trace);
    EXPECT_EQ(Calls(), "1-2 2-3 3-4 4-1");
    EXPECT_FALSE(AllEdgesUsed());
}

TEST_F(Walk, NoVerticesNoCall) {
    for (int count : {0, -1, -56}) {
        StartWalk();
        model.VertexCount = static_cast<int8_t>(count);
        model.EdgeMatrix[1][2] = model.EdgeMatrix[2][1] = 1;
        section = Cut(model, plane, &trace);
        EXPECT_EQ(trace.Count, 0) << count;
        // The matrix is copied into the section even when no vertex is walked.
        EXPECT_EQ(section.Left[1][2], 1) << count;
    }
}

TEST_F(Walk, EdgesLeftLooksOnlyInsideTheCount) {
    model.VertexCount = 2;
    model.EdgeMatrix[3][3] = 1;
    // Row 1 is within the count of 2 but column 3 is not, so both indices must be in range.
    model.EdgeMatrix[1][3] = 1;
    EXPECT_EQ(EdgesLeft(model.EdgeMatrix, UsedVertexCount(model)), 0);
    // The result counts entries and does not add up their values: a 7 is one edge left.
    model.EdgeMatrix[2][1] = 7;
    EXPECT_EQ(EdgesLeft(model.EdgeMatrix, UsedVertexCount(model)), 1);
}

TEST_F(Walk, TwentyVerticesAllPairsAndDiagonal) {
    // Every entry set: the walk removes 190 pairs and 20 diagonal entries, no more.
    model.VertexCount = MaxVertices;
    for (int i = 1; i <= MaxVertices; ++i) {
        // Vertices 1 to 10 lie below x = 10.5 and 11 to 20 above it, and none lies on it.
        model.VertexX[i] = Real(i);
        for (int j = 1; j <= MaxVertices; ++j) model.EdgeMatrix[i][j] = 1;
    }
    // x = 10.5 crosses every pair that straddles it: 10 * 10 = 100 points.
    model.PlanePoints[1] = {Real(21) / Real(2), Real(0), Real(0)};
    model.PlanePoints[2] = {Real(21) / Real(2), Real(1), Real(0)};
    model.PlanePoints[3] = {Real(21) / Real(2), Real(0), Real(1)};
    plane = PlaneOf(model);
    section = Cut(model, plane, &trace);
    // 190 + 20 = 210 calls fill the trace to its last place, so one repeated edge would overrun
    // it.
    EXPECT_EQ(trace.Count, MaxSectionPoints);
    EXPECT_EQ(section.Count, 100);
    EXPECT_TRUE(AllEdgesUsed());
}

} // namespace
