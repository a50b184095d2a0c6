// The convex hull's judgement of a model and the exact signs it rests on.
#include "exact_sign.h"
#include "hull.h"
#include "model.h"
#include "solids.h"
#include "view.h"

#include <gtest/gtest.h>

namespace {

class Hull : public ::testing::Test {
  protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ResetModel(); }
};

Real Power(int exponent) {
    Real r(1);
    for (int k = 0; k < exponent; ++k) r = r * Real(2);
    for (int k = 0; k > exponent; --k) r = r / Real(2);
    return r;
}

// A point 2^-100 above the plane z = 0 at 2^100 from the origin: the integers the signs are
// worked in then span some 240 bits, many limbs wide, and the sign still comes out.
TEST(ExactSign, TinyHeightOverHugeBaseKeepsItsSign) {
    const Real big = Power(100), tiny = Power(-100);
    const Real a[3] = {Real(0), Real(0), Real(0)}, b[3] = {big, Real(0), Real(0)};
    const Real c[3] = {Real(0), big, Real(0)};
    const Real up[3] = {big, big, tiny}, down[3] = {big, big, -tiny}, on[3] = {big, big, Real(0)};
    EXPECT_EQ(OrientSign(a, b, c, up), 1);
    EXPECT_EQ(OrientSign(a, b, c, down), -1);
    EXPECT_EQ(OrientSign(a, b, c, on), 0);
    // Swapping two rows turns the sign.
    EXPECT_EQ(OrientSign(a, c, b, up), -1);
    const Real w[3] = {tiny, Real(0), -tiny};
    EXPECT_EQ(FacingSign(a, b, c, w), -1);
}

TEST_F(Hull, SolidsThatPassAndTheirEdgesFaces) {
    SetBox(100, 50, 30);
    ASSERT_EQ(ComputeHull().Fault, HullOk);
    // Every edge between two faces, every corner on three.
    for (auto [i, j] : {std::pair{1, 2}, {3, 7}, {8, 5}})
        EXPECT_EQ(__builtin_popcountll(EdgeFaces(i, j)), 2) << i << "-" << j;
    EXPECT_EQ(EdgeFaces(1, 7), 0u);
    EXPECT_EQ(__builtin_popcountll(VertexFaces(1)), 3);
    // Seen from in front (negative z), only the face z = 0 turns to the viewer.
    ViewEye[0] = Real(0), ViewEye[1] = Real(0), ViewEye[2] = Real(-1);
    const uint64_t front = FrontFaces();
    EXPECT_EQ(__builtin_popcountll(front), 1);
    EXPECT_EQ(front, VertexFaces(1) & VertexFaces(2) & VertexFaces(3));
}

TEST_F(Hull, ModelsThatAreNotConvexPolyhedraWithTheHullsEdges) {
    struct Case {
        const char* What;
        void (*Set)();
        HullResult Expected;
    };
    const Case cases[] = {
        {"three vertices",
         [] {
             SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         },
         {HullFewVertices, 0, 0}},
        {"a repeated vertex",
         [] {
             SetTetrahedron();
             VertexCount = 5;
             VertexX[5] = VertexX[2], VertexY[5] = VertexY[2], VertexZ[5] = VertexZ[2];
         },
         {HullSamePoints, 2, 5}},
        {"a flat square",
         [] {
             SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
             SetEdges({{1, 2}, {2, 3}, {3, 4}, {4, 1}});
         },
         {HullFlat, 0, 0}},
        {"a vertex inside",
         [] {
             SetTetrahedron();
             VertexCount = 5;
             VertexX[5] = VertexY[5] = VertexZ[5] = Real(10);
         },
         {HullInner, 5, 0}},
        {"a missing edge",
         [] {
             SetTetrahedron();
             DrawMatrix[2][3] = DrawMatrix[3][2] = 0;
         },
         {HullMissingEdge, 2, 3}},
        {"a diagonal across a face",
         [] {
             SetBox(10, 10, 10);
             DrawMatrix[1][3] = 1;
         },
         {HullExtraEdge, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ResetModel();
        c.Set();
        HullResult r = ComputeHull();
        EXPECT_EQ(r.Fault, c.Expected.Fault);
        EXPECT_EQ(r.First, c.Expected.First);
        EXPECT_EQ(r.Second, c.Expected.Second);
    }
}

} // namespace
