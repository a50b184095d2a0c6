// The convex hull's judgement of a model and the exact signs it rests on.
#include "exact_sign.h"
#include "geometry.h"
#include "hull.h"
#include "model.h"
#include "solids.h"
#include "values.h"
#include "view.h"

#include <gtest/gtest.h>

namespace {

class HullTest : public ::testing::Test {
  protected:
    void SetUp() override { NewValues(); }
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

TEST_F(HullTest, SolidsThatPassAndTheirEdgesFaces) {
    SetBox(model, 100, 50, 30);
    const Hull hull = ComputeHull(model);
    ASSERT_EQ(hull.Result.Fault, HullOk);
    // Every edge between two faces, every corner on three.
    for (auto [i, j] : {std::pair{1, 2}, {3, 7}, {8, 5}})
        EXPECT_EQ(__builtin_popcountll(EdgeFaces(hull, i, j)), 2) << i << "-" << j;
    EXPECT_EQ(EdgeFaces(hull, 1, 7), 0u);
    EXPECT_EQ(__builtin_popcountll(VertexFaces(hull, 1)), 3);
    // Seen from in front (negative z), only the face z = 0 turns to the viewer.
    const Real eye[3] = {Real(0), Real(0), Real(-1)};
    const uint64_t front = FrontFaces(hull, model, eye);
    EXPECT_EQ(__builtin_popcountll(front), 1);
    EXPECT_EQ(front, VertexFaces(hull, 1) & VertexFaces(hull, 2) & VertexFaces(hull, 3));
}

TEST_F(HullTest, ModelsThatAreNotConvexPolyhedraWithTheHullsEdges) {
    struct Case {
        const char* What;
        void (*Set)();
        HullResult Expected;
    };
    const Case cases[] = {
        {"three vertices",
         [] {
             SetVertices(model, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         },
         {HullFewVertices, 0, 0}},
        {"a repeated vertex",
         [] {
             SetTetrahedron(model);
             model.VertexCount = 5;
             model.VertexX[5] = model.VertexX[2], model.VertexY[5] = model.VertexY[2],
             model.VertexZ[5] = model.VertexZ[2];
         },
         {HullSamePoints, 2, 5}},
        {"a flat square",
         [] {
             SetVertices(model, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
             SetEdges(model, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
         },
         {HullFlat, 0, 0}},
        {"a vertex inside",
         [] {
             SetTetrahedron(model);
             model.VertexCount = 5;
             model.VertexX[5] = model.VertexY[5] = model.VertexZ[5] = Real(10);
         },
         {HullInner, 5, 0}},
        {"a missing edge",
         [] {
             SetTetrahedron(model);
             model.EdgeMatrix[2][3] = model.EdgeMatrix[3][2] = 0;
         },
         {HullMissingEdge, 2, 3}},
        {"a diagonal across a face",
         [] {
             SetBox(model, 10, 10, 10);
             model.EdgeMatrix[1][3] = 1;
         },
         {HullExtraEdge, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        model = Model();
        c.Set();
        HullResult r = ComputeHull(model).Result;
        EXPECT_EQ(r.Fault, c.Expected.Fault);
        EXPECT_EQ(r.First, c.Expected.First);
        EXPECT_EQ(r.Second, c.Expected.Second);
    }
}

} // namespace
