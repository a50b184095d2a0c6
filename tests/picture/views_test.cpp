// Pictures in a view: the numbers placed outside the solid and clear of each other, and a
// turned picture drawn again the same as one started in the view it turned to.
#include "geometry.h"
#include "graph.h"
#include "memory_surface.h"
#include "model.h"
#include "picture.h"
#include "record.h"
#include "solids.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The pixel rectangle a drawn number covers. All four edges are inclusive, so a text of width W at
// X ends at X + W - 1, and the comparisons below use <= and >=.
struct Label {
    int Vertex, Left, Top, Right, Bottom;
};

// Loads one of three solids into the shared run. It must follow StartMemoryRun, which replaces the
// run; an index outside 0 to 2 leaves the model as it was.
void SetSolid(int which) {
    if (which == 0) SetBox(run.Model, 100, 100, 100);
    if (which == 1) SetSquarePyramid(run.Model);
    if (which == 2) SetTetrahedron(run.Model);
}

TEST(ViewLabels, OutsideTheSolidAwayFromItsMiddleAndClearOfEachOther) {
    for (int solid = 0; solid < 3; ++solid) {
        for (ViewKind view : {ViewCabinet, ViewIsometric, ViewDimetric}) {
            SCOPED_TRACE(testing::Message() << "solid " << solid << " view " << int(view));
            StartMemoryRun();
            SetSolid(solid);
            run.View.Kind = view;
            DrawModel(run);
            // Recording begins only after DrawModel, so the record holds the label calls alone;
            // the check that each call is a text depends on this order.
            StartRecording();
            DrawVertexLabels(run.Model, run.Projection);
            const int count = UsedVertexCount(run.Model);
            double cx = 0, cy = 0;
            // Vertices are numbered from 1, so slot 0 stays unused and a label's number indexes
            // this vector directly.
            std::vector<ScreenPoint> at(count + 1);
            for (int i = 1; i <= count; ++i) {
                at[i] = ProjectPoint(run.Projection, run.Model.VertexX[i], run.Model.VertexY[i],
                                     run.Model.VertexZ[i]);
                // Each vertex adds its share of the mean, so (cx, cy) is the middle of the
                // projected vertices only once this loop has ended.
                cx += at[i].X / double(count);
                cy += at[i].Y / double(count);
            }
            std::vector<Label> labels;
            const Recording& record = Recorded();
            for (int n = 0; n < record.CallCount; ++n) {
                const RecordedCall& call = record.Calls[n];
                ASSERT_EQ(call.Kind, RecordedText);
                const PointType p = record.Points[call.First];
                // The text is turned back into its vertex number, which works only while the
                // labels are numbers: std::stoi throws on a name. A text 8 pixels wide at X = 10
                // gives Left 10 and Right 17.
                labels.push_back({std::stoi(call.Text), p.X, p.Y, p.X + TextWidth(call.Text) - 1,
                                  p.Y + TextHeight - 1});
            }
            ASSERT_EQ(int(labels.size()), count);
            for (const Label& a : labels) {
                const ScreenPoint v = at[a.Vertex];
                EXPECT_FALSE(v.X >= a.Left && v.X <= a.Right && v.Y >= a.Top && v.Y <= a.Bottom)
                    << a.Vertex << " covers its own point";
                const double mx = (a.Left + a.Right) / 2.0, my = (a.Top + a.Bottom) / 2.0;
                // Outside means that the label's middle is farther from the picture's middle than
                // the vertex is. With the middle at (100, 100) and a vertex at (140, 130), 50
                // away, a label centred on (148, 136) is 60 away and passes.
                EXPECT_GT(std::hypot(mx - cx, my - cy), std::hypot(v.X - cx, v.Y - cy))
                    << a.Vertex << " is not outside its point";
                EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Right < ScreenWidth &&
                            a.Bottom < ScreenHeight);
                for (const Label& b : labels) {
                    // Takes each pair once and keeps a label from being compared with itself.
                    if (a.Vertex >= b.Vertex) continue;
                    // Two rectangles overlap only if their ranges meet on both axes. Columns
                    // 10..17 and 17..24 share column 17 and count as meeting; 10..17 and 18..25 do
                    // not.
                    EXPECT_FALSE(a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom &&
                                 b.Top <= a.Bottom)
                        << a.Vertex << " and " << b.Vertex << " overlap";
                }
            }
            StopRecording();
        }
    }
}

// Each digit is converted separately, so S12 gets two subscript characters. VertexLabel applies
// the same form to a stored name and falls back on the plain number when the name is empty, as
// vertex 6 shows beside vertex 5.
TEST(NamedLabels, DigitsAreSubscriptsAndAnUnnamedVertexKeepsItsNumber) {
    const struct {
        const char* Name;
        const char* Drawn;
    } cases[] = {{"A", "A"}, {"A1", "A\u2081"}, {"S12", "S\u2081\u2082"}, {"B0", "B\u2080"}};
    for (const auto& c : cases) EXPECT_EQ(DrawnName(c.Name), c.Drawn) << c.Name;
    StartMemoryRun();
    SetBox(run.Model, 100, 100, 100);
    std::strcpy(run.Model.VertexNames[5], "A1");
    EXPECT_EQ(VertexLabel(run.Model, 5), "A\u2081");
    EXPECT_EQ(VertexLabel(run.Model, 6), "6");
}

TEST(NamedLabels, TheVerticesNamesAndTheNamedPlanePointsWithTheirDots) {
    // The empty first entry lines the table up with vertex numbers, which start at 1.
    const char* const names[] = {"", "A", "B", "C", "D", "A1", "B1", "C1", "D1"};
    for (ViewKind view : {ViewStandard, ViewCabinet}) {
        SCOPED_TRACE(int(view));
        StartMemoryRun();
        SetBox(run.Model, 100, 100, 100);
        for (int i = 1; i <= 8; ++i) std::strcpy(run.Model.VertexNames[i], names[i]);
        run.View.Kind = view;
        DrawModel(run);
        // M inside the box, N far outside the picture, the third point unnamed.
        Real half;
        ASSERT_TRUE(NearestReal(50, half));
        // The plane points are set after DrawModel, so the labels are drawn with the projection
        // made before N had its huge coordinates.
        run.Model.PlanePoints[1] = {half, half, half};
        run.Model.PlanePoints[2] = {MaxReal(), MaxReal(), MaxReal()};
        std::strcpy(run.Model.PlanePointNames[1], "M");
        std::strcpy(run.Model.PlanePointNames[2], "N");
        StartRecording();
        DrawVertexLabels(run.Model, run.Projection);
        std::vector<std::string> texts;
        int lines = 0;
        const Recording& record = Recorded();
        for (int n = 0; n < record.CallCount; ++n) {
            if (record.Calls[n].Kind == RecordedText) texts.push_back(record.Calls[n].Text);
            if (record.Calls[n].Kind == RecordedLine) ++lines;
        }
        // The order matters too: vertex names by number first, then the plane point. N has a name
        // but no text because it lies outside the picture.
        EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "D", "A\u2081", "B\u2081",
                                                   "C\u2081", "D\u2081", "M"}));
        EXPECT_EQ(lines, 3) << "one dot of three rows, for M alone";
        StopRecording();
    }
}

// Copies the frame, one byte a pixel, because the next drawing overwrites the framebuffer itself.
std::vector<uint8_t> Frame() {
    return std::vector<uint8_t>(Framebuffer(), Framebuffer() + ScreenWidth * ScreenHeight);
}

TEST(TurnedView, DrawnAgainAsAPictureStartedThere) {
    auto start = [](double azimuth, double elevation) {
        StartMemoryRun();
        SetBox(run.Model, 120, 80, 50);
        SetPlanePoints(run.Model, {60, 0, 0}, {120, 40, 0}, {0, 80, 50});
        run.View.Kind = ViewAngles;
        run.View.Azimuth = azimuth;
        run.View.Elevation = elevation;
        run.Picture.Hidden.DashedOn = true;
        DrawModel(run);
    };
    // The reference picture comes first, since each start replaces the shared run and the one to
    // be turned must be the last started.
    start(-40, 70);
    const std::vector<uint8_t> fresh = Frame();
    start(30, 20);
    const std::vector<uint8_t> first = Frame();
    run.View.Azimuth = -40;
    run.View.Elevation = 70;
    // Only the angles have changed since the last start. The false leaves the labels out, as start
    // draws none, so the frames can match exactly.
    RedrawModel(run, false);
    EXPECT_EQ(Frame(), fresh);
    // Without this, two views that happened to draw alike would let the comparison above pass even
    // if the redraw did nothing.
    EXPECT_NE(Frame(), first);
    CloseGraph();
}

} // namespace
