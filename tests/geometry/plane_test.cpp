/*
 * Checks how a plane is derived from three points and where it cuts an edge. Data passes through
 * the shared model, plane and section: a test fills model, PlaneOf turns its three points into
 * coefficients, and IntersectEdge appends a meeting point to section. The fixture renews the
 * values before each test, but loops inside a test must clear what they reuse. Overflow arrives as
 * a RuntimeError, whose code and site are compared.
 */
#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "solids.h"
#include "values.h"

#include <gtest/gtest.h>

namespace {

class PlaneTest : public ::testing::Test {
  protected:
    void SetUp() override { NewValues(); }
};

TEST_F(PlaneTest, CoefficientsFromThreePoints) {
    struct Case {
        Vertex P1, P2, P3;
        // A, B and C form the normal, and D makes A·x + B·y + C·z + D zero at the points. For the
        // points at 50 on each axis, A = 50 · 50 = 2500 and D = -(2500 · 50) = -125000.
        int A, B, C, D;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 1, 0},
        {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, 0, 0, 1, -5},
        {{50, 0, 0}, {0, 50, 0}, {0, 0, 50}, 2500, 2500, 2500, -125000},
        // Normal (P2 - P1) x (P3 - P1) = (2, 3, 4) * 6 = (12, 18, 24); D = -(12*7) = -84.
        {{7, 0, 0}, {1, 4, 0}, {1, 0, 3}, 12, 18, 24, -84},
        // Collinear, then coinciding: everything vanishes.
        {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}, 0, 0, 0, 0},
        {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetPlanePoints(model, c.P1, c.P2, c.P3);
        plane = PlaneOf(model);
        EXPECT_EQ(plane.A, Real(c.A)) << c.A;
        EXPECT_EQ(plane.B, Real(c.B)) << c.B;
        EXPECT_EQ(plane.C, Real(c.C)) << c.C;
        EXPECT_EQ(plane.D, Real(c.D)) << c.D;
    }
}

TEST_F(PlaneTest, CoefficientsAreNotNormalised) {
    SetPlanePoints(model, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    plane = PlaneOf(model);
    // (10, 0, 0) x (0, 10, 0) = (0, 0, 100); a unit normal would give 1.
    EXPECT_EQ(plane.C, Real(100));
}

TEST_F(PlaneTest, OverflowingProductIsError205) {
    // 2^120 still fits a Real, but the product of two such coordinates, 2^240, does not.
    Real huge = Real(1 << 30) * Real(1 << 30) * Real(1 << 30) * Real(1 << 30); // 2^120
    model.PlanePoints[1] = {Real(0), huge, Real(0)};
    model.PlanePoints[2] = {Real(0), Real(0), huge};
    model.PlanePoints[3] = {huge, Real(0), Real(0)};
    try {
        plane = PlaneOf(model);
        // Reached only when nothing was thrown; without it a missing overflow would pass
        // unnoticed.
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Code, 205);
    }
}

// Sums and products are worked left to right, so the report names the first step that
// overflows even when a later one would overflow elsewhere.
TEST_F(PlaneTest, FirstOverflowingStepIsReported) {
    const Real max = MaxReal();
    const Real big = Real(1 << 25) * Real(1 << 25) * Real(1 << 25) * Real(1 << 25); // 2^100
    struct Case {
        const char* What;
        // Lambdas convert to plain function pointers only if they capture nothing, so max and big
        // come in as arguments.
        void (*Setup)(Real max, Real big);
        void (*Run)();
        uint16_t Site;
    } cases[] = {
        {"A: z2 - z3 before (z1 - z2) * y3",
         [](Real max, Real) {
             // z2 - z3 = max + max overflows in a subtraction, whereas (z1 - z2) * y3 = -max · 2
             // would overflow in a multiplication, so the site tells which ran first.
             model.PlanePoints[1] = {Real(0), Real(1), Real(0)};
             model.PlanePoints[2] = {Real(0), Real(0), max};
             model.PlanePoints[3] = {Real(0), Real(2), -max};
         },
         [] { plane = PlaneOf(model); }, SiteRealSub},
        {"den: xi - xj before (zi - zj) * C",
         [](Real max, Real) {
             // Here xi - xj = max + max fails as a subtraction, and (zi - zj) * C = max · 2 would
             // fail as a multiplication.
             SetVertices(model, {{0, 0, 0}, {0, 0, 0}});
             model.VertexX[1] = max;
             model.VertexX[2] = -max;
             model.VertexZ[2] = -max;
             plane = {Real(1), Real(0), Real(2), Real(0)};
         },
         [] { IntersectEdge(model, plane, section, 1, 2); }, SiteRealSub},
        {"num: A * xi + D before C * zi",
         [](Real max, Real big) {
             // The z coordinates differ by 1, so den = 2^100 is fine and the work gets as far as
             // num. There max + max fails in the addition, before C * zi = 2^130 could fail in the
             // multiplication.
             SetVertices(model, {{0, 0, 1 << 30}, {0, 0, (1 << 30) - 1}});
             model.VertexX[1] = model.VertexX[2] = max;
             plane = {Real(1), Real(0), big, max};
         },
         [] { IntersectEdge(model, plane, section, 1, 2); }, SiteRealAdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // SetUp runs once for the whole test, so each case clears the model itself.
        model = Model();
        c.Setup(max, big);
        try {
            c.Run();
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Code, 205);
            EXPECT_EQ(e.Site, c.Site);
        }
    }
}

// The plane z = 5, one edge from vertex 1 to vertex 2.
class Intersect : public PlaneTest {
  protected:
    void SetUp() override {
        // The base goes first, so that renewing the values cannot undo the plane set here.
        PlaneTest::SetUp();
        plane = {Real(0), Real(0), Real(1), Real(-5)};
    }
    // Replaces the model's vertices but leaves section alone, so repeated cuts add up.
    void Cut(Vertex from, Vertex to) {
        SetVertices(model, {from, to});
        IntersectEdge(model, plane, section, 1, 2);
    }
};

TEST_F(Intersect, MeetingPointsAndMisses) {
    // t is the fraction of the way from From to To, and both ends count as meetings. In the last
    // row t = (5 - 1) / (9 - 1) = 0.5, so x = -4 + 0.5 · 16 = 4 and y = 8 - 0.5 · 8 = 4. At is not
    // read when Meets is false.
    struct Case {
        Vertex From, To;
        bool Meets;
        Vertex At;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 10}, true, {0, 0, 5}},  {{0, 0, 10}, {0, 0, 0}, true, {0, 0, 5}},
        {{0, 0, 0}, {0, 0, 4}, false, {}},       // t = 1.25
        {{0, 0, 6}, {0, 0, 10}, false, {}},      // t = -0.25
        {{1, 0, 5}, {2, 0, 5}, false, {}},       // in the plane: den = 0
        {{0, 0, 5}, {0, 0, 9}, true, {0, 0, 5}}, // t = 0
        {{0, 0, 0}, {0, 0, 5}, true, {0, 0, 5}}, // t = 1
        {{-4, 8, 1}, {12, 0, 9}, true, {4, 4, 5}},
    };
    for (const Case& c : cases) {
        section.Count = 0;
        Cut(c.From, c.To);
        SCOPED_TRACE(testing::Message() << c.From.X << "," << c.From.Y << "," << c.From.Z << " -> "
                                        << c.To.X << "," << c.To.Y << "," << c.To.Z);
        // ASSERT, because the lines below read Points[1], the first entry, which is filled only by
        // a meeting.
        ASSERT_EQ(section.Count, c.Meets ? 1 : 0);
        if (!c.Meets) continue;
        EXPECT_EQ(section.Points[1].X, Real(c.At.X));
        EXPECT_EQ(section.Points[1].Y, Real(c.At.Y));
        EXPECT_EQ(section.Points[1].Z, Real(c.At.Z));
    }
}

TEST_F(Intersect, AppendsInOrderFound) {
    Cut({0, 0, 0}, {0, 0, 10});
    Cut({3, 0, 10}, {3, 0, 0});
    // This edge ends at z = 1, short of the plane, and must add no entry.
    Cut({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(section.Count, 2);
    EXPECT_EQ(section.Points[1].X, Real(0));
    EXPECT_EQ(section.Points[2].X, Real(3));
}

TEST_F(Intersect, DiagonalEntryRecordsNothing) {
    SetVertices(model, {{0, 0, 5}});
    // The vertex lies in the plane, but an edge from it to itself has no direction, so den = 0 and
    // no point is recorded.
    IntersectEdge(model, plane, section, 1, 1);
    EXPECT_EQ(section.Count, 0);
}

TEST_F(Intersect, FullTableTakesNoMore) {
    section.Count = MaxSectionPoints;
    // A marker in the last slot: the cut below would meet the plane at z = 5, so a Z still at 3
    // shows that the entry was not overwritten.
    section.Points[MaxSectionPoints] = {Real(1), Real(2), Real(3)};
    Cut({0, 0, 0}, {0, 0, 10});
    EXPECT_EQ(section.Count, MaxSectionPoints);
    EXPECT_EQ(section.Points[MaxSectionPoints].Z, Real(3));
}

} // namespace
