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
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(firstLine.substr(firstLine.find(' ') + 1), GetParam());
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at byte " << at;
    EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST_P(Examples, SectionAndSolidLieOnScreen) {
    std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam() + ".txt";
    OpenModelFile(path);
    ReadVertexCount();
    ReadAndDrawModel();
    CloseModelFile();

    ASSERT_GE(SectionCount, 3);
    EXPECT_TRUE(IsSimple(&PolygonPoints[1], SectionCount));
    for (int n = 1; n <= SectionCount; ++n)
        EXPECT_TRUE(OnScreen(PolygonPoints[n]))
            << "corner " << n << " at " << PolygonPoints[n].X << "," << PolygonPoints[n].Y;
    for (int i = 1; i <= VertexCount; ++i) {
        ScreenPoint p = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
        EXPECT_TRUE(OnScreen(p)) << "vertex " << i << " at " << p.X << "," << p.Y;
    }
    // Every vertex ends some drawn edge.
    for (int i = 1; i <= VertexCount; ++i) {
        ScreenPoint p = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
        EXPECT_EQ(GetPixel(p.X, p.Y), Green) << "vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Solids, Examples,
                         ::testing::Values("cube", "pyramid", "prism", "octahedron"));

} // namespace
