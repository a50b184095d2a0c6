/*
 * Checks the scales ProjectionOf derives from a model and the screen point ProjectPoint makes with
 * them. Each case works on the shared globals of values.h, renewed by the fixture, and either
 * projects a small solid or sets both scales to 1, so that only rounding, wrapping and overflow
 * matter. The expected points fit x = round(U * ScaleX + 2 * Z) and y = 480 - round(V * ScaleY + 2
 * * Z), cut to 16 bits.
 */
#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "solids.h"
#include "values.h"

#include <gtest/gtest.h>

namespace {

class ProjectionTest : public ::testing::Test {
  protected:
    // The globals outlive a case, so without this a scale or vertex from one case would reach the
    // next.
    void SetUp() override { NewValues(); }
};

Real Half(int twice) {
    return Real(twice) / Real(2);
}

TEST_F(ProjectionTest, ScaleIsRangeOverScreenSize) {
    SetTetrahedron(model);
    projection = ProjectionOf(model, view);
    // A range of 100 over 640 columns is 0.15625, which binary holds exactly. 100 / 480 has no
    // finite binary form, so the y scale is compared as a Real quotient.
    EXPECT_EQ(ToDouble(projection.ScaleX), 0.15625);
    EXPECT_EQ(projection.ScaleY, Real(100) / Real(480));
}

TEST_F(ProjectionTest, ScaleTakesExtremesFromAnyVertexAndIgnoresZ) {
    // Extremes neither first nor last, and offsets that must not be subtracted.
    SetVertices(model, {{10, 20, 0}, {-30, 500, 7}, {650, -100, -900}, {0, 0, 5000}});
    projection = ProjectionOf(model, view);
    // 650 - (-30) = 680 and 500 - (-100) = 600.
    EXPECT_EQ(projection.ScaleX, Real(680) / Real(640));
    EXPECT_EQ(projection.ScaleY, Real(600) / Real(480));
}

TEST_F(ProjectionTest, SingleVertexGivesZeroScale) {
    SetVertices(model, {{300, 200, 10}});
    projection = ProjectionOf(model, view);
    EXPECT_EQ(projection.ScaleX, Real(0));
    EXPECT_EQ(projection.ScaleY, Real(0));
    // A zero scale cancels U and V, so depth 10 alone places the point: 2 * 10 = 20 across and 480
    // - 20 = 460 down.
    ScreenPoint p = ProjectPoint(projection, model.VertexX[1], model.VertexY[1], model.VertexZ[1]);
    EXPECT_EQ(p.X, 20);
    EXPECT_EQ(p.Y, 460);
}

TEST_F(ProjectionTest, OnePixelPerUnit) {
    SetVertices(model, {{0, 0, 0}, {640, 480, 0}});
    projection = ProjectionOf(model, view);
    ScreenPoint far = ProjectPoint(projection, Real(640), Real(480), Real(0));
    ScreenPoint deep = ProjectPoint(projection, Real(0), Real(0), Real(10));
    EXPECT_EQ(far.X, 640);
    EXPECT_EQ(far.Y, 0);
    EXPECT_EQ(deep.X, 20);
    EXPECT_EQ(deep.Y, 460);
}

TEST_F(ProjectionTest, TetrahedronVertices) {
    SetTetrahedron(model);
    projection = ProjectionOf(model, view);
    // 100 * 0.15625 = 15.625 rounds to 16, 100 * 100 / 480 = 20.83 rounds to 21 and gives 480 - 21
    // = 459, and depth 100 gives 200 and 480 - 200 = 280.
    const int expected[][2] = {{0, 480}, {16, 480}, {0, 459}, {200, 280}};
    for (int i = 1; i <= 4; ++i) {
        ScreenPoint p =
            ProjectPoint(projection, model.VertexX[i], model.VertexY[i], model.VertexZ[i]);
        EXPECT_EQ(p.X, expected[i - 1][0]) << "vertex " << i;
        EXPECT_EQ(p.Y, expected[i - 1][1]) << "vertex " << i;
    }
}

TEST_F(ProjectionTest, RoundsHalvesAwayFromZeroAndWrapsTo16Bits) {
    projection.ScaleX = Real(1);
    projection.ScaleY = Real(1);
    // Both results keep their low 16 bits: 70000 - 65536 = 4464.
    struct Case {
        Real U, V;
        int16_t X, Y;
    } cases[] = {
        {Half(5), Half(5), 3, 477},
        {Half(-5), Half(-5), -3, 483},
        {Half(3), Half(1), 2, 479}, // 1.5 -> 2, 0.5 -> 1
        {Real(32767), Real(0), 32767, 480},
        {Real(32768), Real(0), -32768, 480},
        {Real(70000), Real(481), 4464, -1},
        {Real(-32769), Real(-40000), 32767, -25056},    // 480 + 40000 = 40480 wraps
        {Real(2147483647), Real(-2147483647), -1, 479}, // 480 + 2^31 - 1 in 32 bits
    };
    for (const Case& c : cases) {
        ScreenPoint p = ProjectPoint(projection, c.U, c.V, Real(0));
        EXPECT_EQ(p.X, c.X) << ToDouble(c.U);
        EXPECT_EQ(p.Y, c.Y) << ToDouble(c.V);
    }
}

TEST_F(ProjectionTest, DepthCountsTwiceOnBothAxes) {
    projection.ScaleX = Real(1);
    projection.ScaleY = Real(1);
    ScreenPoint p = ProjectPoint(projection, Real(0), Real(0), Half(-5)); // 2 * -2.5 = -5 exactly
    EXPECT_EQ(p.X, -5);
    EXPECT_EQ(p.Y, 485);
}

TEST_F(ProjectionTest, RoundingOverflowIsError207AtItsAxis) {
    projection.ScaleX = Real(1);
    projection.ScaleY = Real(1);
    // One above the largest 32-bit int, so it is built as a product of two values that fit.
    Real big = Real(1073741824) * Real(2); // 2^31
    struct Case {
        Real U, V;
        uint16_t Site;
    } cases[] = {
        {big, Real(0), SiteProjectX},
        {Real(0) - big, big, SiteProjectX}, // x is rounded first
        {Real(0), big, SiteProjectY},
        {Real(0), Real(0) - big, SiteProjectY},
    };
    for (const Case& c : cases) {
        try {
            ProjectPoint(projection, c.U, c.V, Real(0));
            ADD_FAILURE() << "no error for " << ToDouble(c.U) << ", " << ToDouble(c.V);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code, 207);
            // Both axes raise the same code, so the site alone tells which rounding failed.
            EXPECT_EQ(e.Site, c.Site);
        }
    }
}

} // namespace
