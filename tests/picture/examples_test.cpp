/*
 * Checks the example models both as raw bytes and as finished drawings. Each test runs once for
 * every name in the list at the end and builds its path under EXAMPLES_DIR from that name. The
 * drawing test reads the model into the shared `run`, draws it, and then judges the polygon,
 * projection and pixels left behind.
 */
#include "geometry.h"
#include "graph.h"
#include "memory_surface.h"
#include "model.h"
#include "picture.h"
#include "polygon_check.h"
#include "reader.h"
#include "steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

class Examples : public MemorySurface, public ::testing::WithParamInterface<const char*> {};

bool OnScreen(PointType p) {
    return p.X >= 0 && p.X < ScreenWidth && p.Y >= 0 && p.Y < ScreenHeight;
}

TEST_P(Examples, FileIsCrLfTextNamedOnItsFirstLine) {
    std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam() + ".txt";
    // Binary mode keeps the bytes as stored; text mode on Windows would turn CR LF into LF and
    // hide what is checked below.
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string firstLine = text.substr(0, text.find("\r\n"));
    // Compares what follows the first space. Without a space, find gives npos, npos + 1 wraps to
    // 0, and the whole line is compared.
    EXPECT_EQ(firstLine.substr(firstLine.find(' ') + 1), GetParam());
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at byte " << at;
    EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST_P(Examples, SectionAndSolidLieOnScreen) {
    std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam() + ".txt";
    OpenModelFile(path);
    ReadVertexCount(run.Model);
    ReadAndDrawModel(run);
    CloseModelFile();

    ASSERT_GE(run.Section.Count, 3);
    // Polygon points count from 1 and IsSimple counts from 0, hence the address of element 1.
    EXPECT_TRUE(IsSimple(&run.Picture.Polygon.Points[1], run.Section.Count));
    for (int n = 1; n <= run.Section.Count; ++n)
        EXPECT_TRUE(OnScreen(run.Picture.Polygon.Points[n]))
            << "corner " << n << " at " << run.Picture.Polygon.Points[n].X << ","
            << run.Picture.Polygon.Points[n].Y;
    for (int i = 1; i <= run.Model.VertexCount; ++i) {
        ScreenPoint p = ProjectPoint(run.Projection, run.Model.VertexX[i], run.Model.VertexY[i],
                                     run.Model.VertexZ[i]);
        EXPECT_TRUE(OnScreen(p)) << "vertex " << i << " at " << p.X << "," << p.Y;
    }
    // Every vertex ends some drawn edge.
    for (int i = 1; i <= run.Model.VertexCount; ++i) {
        ScreenPoint p = ProjectPoint(run.Projection, run.Model.VertexX[i], run.Model.VertexY[i],
                                     run.Model.VertexZ[i]);
        EXPECT_EQ(GetPixel(p.X, p.Y), Green) << "vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Solids, Examples,
                         ::testing::Values("cube", "pyramid", "prism", "octahedron"));

} // namespace
