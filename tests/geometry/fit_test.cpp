// --fit: the projected vertices fill the screen within the margin, centred, in the same
// proportions as the standard projection.
#include "geometry.h"
#include "model.h"
#include "solids.h"
#include "values.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

class FitTest : public ::testing::Test {
  protected:
    void SetUp() override { NewValues(); }
};

struct Box {
    int Left, Top, Right, Bottom;
};

Box ProjectedBox() {
    Box box{32767, 32767, -32768, -32768};
    for (int i = 1; i <= model.VertexCount; ++i) {
        ScreenPoint p =
            ProjectPoint(projection, model.VertexX[i], model.VertexY[i], model.VertexZ[i]);
        box = {std::min<int>(box.Left, p.X), std::min<int>(box.Top, p.Y),
               std::max<int>(box.Right, p.X), std::max<int>(box.Bottom, p.Y)};
    }
    return box;
}

TEST_F(FitTest, FillsTheScreenWithinTheMarginCentred) {
    const std::vector<std::vector<Vertex>> solids = {
        {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}},  // tiny at the bottom left
        {{-5000, 0, 0}, {5000, 10, 0}, {0, 0, 3}},           // far wider than the screen
        {{1000, 1000, 0}, {1000, 1001, 0}, {1000, 1000, 1}}, // far off, and small
    };
    for (const auto& solid : solids) {
        model = Model();
        model.VertexCount = static_cast<int8_t>(solid.size());
        for (size_t i = 0; i < solid.size(); ++i) {
            model.VertexX[i + 1] = Real(solid[i].X);
            model.VertexY[i + 1] = Real(solid[i].Y);
            model.VertexZ[i + 1] = Real(solid[i].Z);
        }
        view.Fit = false;
        projection = ProjectionOf(model, view);
        Box plain = ProjectedBox();
        view.Fit = true;
        projection = ProjectionOf(model, view);
        Box fitted = ProjectedBox();
        SCOPED_TRACE(testing::Message() << fitted.Left << " " << fitted.Top << " " << fitted.Right
                                        << " " << fitted.Bottom);
        EXPECT_GE(fitted.Left, 32);
        EXPECT_GE(fitted.Top, 32);
        EXPECT_LE(fitted.Right, 640 - 32);
        EXPECT_LE(fitted.Bottom, 480 - 32);
        // One axis spans the whole room, give or take the rounding of its ends.
        EXPECT_TRUE(fitted.Right - fitted.Left >= 575 || fitted.Bottom - fitted.Top >= 415);
        // Centred: the margins left and right (top and bottom) differ by a pixel at most.
        EXPECT_LE(std::abs((fitted.Left - 32) - (640 - 32 - fitted.Right)), 1);
        EXPECT_LE(std::abs((fitted.Top - 32) - (480 - 32 - fitted.Bottom)), 1);
        // The same shape: the proportions of the box kept, within the rounding.
        double plainRatio = double(plain.Right - plain.Left + 1) / (plain.Bottom - plain.Top + 1);
        double fittedRatio =
            double(fitted.Right - fitted.Left + 1) / (fitted.Bottom - fitted.Top + 1);
        if (plain.Right - plain.Left > 20 && plain.Bottom - plain.Top > 20) {
            EXPECT_NEAR(fittedRatio / plainRatio, 1.0, 0.1);
        }
    }
}

TEST_F(FitTest, AnExtentFarBelowAPixelIsDrawnAsAPointNotAnOverflow) {
    // 2^-126 and 2^-125: the standard projection draws them all at one pixel.
    const Real a = MakeReal(false, 3, 0), b = MakeReal(false, 4, 0);
    const Real solid[][3] = {
        {a, Real(0), Real(0)}, {b, Real(0), Real(0)}, {a, a, Real(0)}, {a, Real(0), a}};
    model.VertexCount = 4;
    for (int i = 0; i < 4; ++i) {
        model.VertexX[i + 1] = solid[i][0];
        model.VertexY[i + 1] = solid[i][1];
        model.VertexZ[i + 1] = solid[i][2];
    }
    view.Fit = true;
    ASSERT_NO_THROW(projection = ProjectionOf(model, view));
    Box fitted = ProjectedBox();
    EXPECT_EQ(fitted.Left, fitted.Right);
    EXPECT_EQ(fitted.Top, fitted.Bottom);
    EXPECT_EQ(fitted.Left, 320);
    EXPECT_EQ(fitted.Top, 240);
}

TEST_F(FitTest, OffLeavesTheProjectionAsItWas) {
    SetTetrahedron(model);
    view.Fit = true;
    projection = ProjectionOf(model, view);
    NewValues();
    EXPECT_FALSE(view.Fit);
    projection = ProjectionOf(model, view);
    ScreenPoint p = ProjectPoint(projection, Real(0), Real(0), Real(100));
    EXPECT_EQ(p.X, 200);
    EXPECT_EQ(p.Y, 280);
}

} // namespace
