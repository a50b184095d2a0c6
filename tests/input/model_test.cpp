// Whole model files through the four reading steps.
#include "model_bytes.h"

#include <cstring>

namespace {

using ModelTest = ModelFileTest;

// The steps follow the order of the file: each reads on from where the one before stopped, and the
// vertex count has to be known before the vertices and the matrix.
void ReadWholeModel(Model& model) {
    ReadVertexCount(model);
    ReadVertices(model);
    ReadPlanePoints(model);
    ReadEdgeMatrix(model);
}

std::string Tetrahedron(const std::string& lineEnd) {
    std::string text;
    for (const char* line :
         {"4 tetrahedron", "0 0 0", "100 0 0", "0 100 0", "0 0 100", "50 0 0   0 50 0   0 0 50",
          "0 1 1 1", "1 0 1 1", "1 1 0 1", "1 1 1 0"})
        text += std::string(line) + lineEnd;
    return text;
}

// The tables are used from index 1, so element 0 of the arrays below is only a filler.
void ExpectTetrahedron(const Model& model) {
    ASSERT_EQ(model.VertexCount, 4);
    const double x[] = {0, 0, 100, 0, 0}, y[] = {0, 0, 0, 100, 0}, z[] = {0, 0, 0, 0, 100};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(ToDouble(model.VertexX[i]), x[i]) << i;
        EXPECT_EQ(ToDouble(model.VertexY[i]), y[i]) << i;
        EXPECT_EQ(ToDouble(model.VertexZ[i]), z[i]) << i;
    }
    // The first entry past the count still has the zero exponent of a fresh Model.
    EXPECT_EQ(model.VertexX[5].Exp, 0);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(ToDouble(model.PlanePoints[p].X), p == 1 ? 50 : 0);
        EXPECT_EQ(ToDouble(model.PlanePoints[p].Y), p == 2 ? 50 : 0);
        EXPECT_EQ(ToDouble(model.PlanePoints[p].Z), p == 3 ? 50 : 0);
    }
    // Walks the whole table, row and column 0 and everything past 4 included, so that an entry
    // stored in the wrong place shows up too.
    for (int i = 0; i <= MaxVertices; ++i)
        for (int j = 0; j <= MaxVertices; ++j) {
            int expected = i >= 1 && i <= 4 && j >= 1 && j <= 4 && i != j ? 1 : 0;
            EXPECT_EQ(model.EdgeMatrix[i][j], expected) << i << "," << j;
        }
}

TEST_F(ModelTest, ExampleFileFillsTheTables) {
    OpenModelFile(EXAMPLES_DIR "/tetrahedron.txt");
    ReadWholeModel(model);
    ExpectTetrahedron(model);
}

TEST_F(ModelTest, AnyLineEndReadsTheSame) {
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        // A fresh model for each line end, or values left by the previous round could hide a
        // failed read.
        model = Model();
        OpenBytes(Tetrahedron(lineEnd));
        ReadWholeModel(model);
        ExpectTetrahedron(model);
        CloseModelFile();
    }
}

TEST_F(ModelTest, NothingAfterTheLastEntryIsRead) {
    // The tail holds items that would be malformed as numbers, so reading even one past the
    // sixteenth matrix entry would raise an error.
    OpenBytes(Tetrahedron("\r\n") + "1,5 garbage \x80\xff 4.0.0");
    ReadWholeModel(model);
    ExpectTetrahedron(model);
}

TEST_F(ModelTest, FreeLayoutAndBlankLines) {
    // The words and the 7 8 after the count are skipped with the rest of that line. Then line ends
    // no longer matter: vertices 1 2 3 and 4 5 6, plane points 7 8 9, 1 2 3 and 4 5 6, and the
    // matrix 257 -1 $14 0.
    OpenBytes("\r\n\r\n   \t2 two vertices 7 8\r\n\r\n1\r\n2 3 4 5\r\n\r\n6  7 8 9 1 2 3\r\n4 5 "
              "6\r\n257 -1\r\n$14 0 trailing");
    ReadWholeModel(model);
    ASSERT_EQ(model.VertexCount, 2);
    EXPECT_EQ(ToDouble(model.VertexX[1]), 1);
    EXPECT_EQ(ToDouble(model.VertexZ[1]), 3);
    EXPECT_EQ(ToDouble(model.VertexX[2]), 4);
    EXPECT_EQ(ToDouble(model.VertexZ[2]), 6);
    EXPECT_EQ(ToDouble(model.PlanePoints[1].X), 7);
    EXPECT_EQ(ToDouble(model.PlanePoints[3].Z), 6);
    // The low 8 bits of every entry, in both matrices.
    const uint8_t expected[3][3] = {{0, 0, 0}, {0, 1, 255}, {0, 20, 0}};
    // Entries are bytes: 257 is kept as 1, -1 as 255 and $14 as 20. The comparison starts at
    // column 1 and covers two columns.
    EXPECT_EQ(std::memcmp(model.EdgeMatrix[1] + 1, expected[1] + 1, 2), 0);
    EXPECT_EQ(std::memcmp(model.EdgeMatrix[2] + 1, expected[2] + 1, 2), 0);
}

TEST_F(ModelTest, ShortFileLeavesTheRestZero) {
    // The file ends after the x of vertex 2. Numbers asked for beyond the end come back as zero
    // without an error, so all three steps still run through.
    OpenBytes("3\r\n1 2 3 4.5");
    ReadWholeModel(model);
    EXPECT_EQ(model.VertexCount, 3);
    EXPECT_EQ(ToDouble(model.VertexZ[1]), 3);
    EXPECT_EQ(ToDouble(model.VertexX[2]), 4.5);
    EXPECT_EQ(model.VertexY[2].Exp, 0);
    EXPECT_EQ(model.VertexZ[3].Exp, 0);
    EXPECT_EQ(model.PlanePoints[1].X.Exp, 0);
    EXPECT_EQ(model.EdgeMatrix[1][2], 0);
}

TEST_F(ModelTest, EmptyFileIsAnEmptyModel) {
    OpenBytes("");
    ReadWholeModel(model);
    EXPECT_EQ(model.VertexCount, 0);
    EXPECT_EQ(model.PlanePoints[3].Z.Exp, 0);
}

TEST_F(ModelTest, ZeroCountStillReadsThePlane) {
    // With no vertices the plane points come straight after the count line and take nine values;
    // the matrix then takes none.
    OpenBytes("0 none\r\n1 2 3 4 5 6 7 8 9 10");
    ReadWholeModel(model);
    EXPECT_EQ(model.VertexCount, 0);
    EXPECT_EQ(ToDouble(model.PlanePoints[1].X), 1);
    EXPECT_EQ(ToDouble(model.PlanePoints[3].Z), 9);
    EXPECT_EQ(model.VertexX[1].Exp, 0);
    EXPECT_EQ(model.EdgeMatrix[1][1], 0);
    // The tenth value is left unread.
    EXPECT_EQ(ReadInteger(), 10);
}

TEST_F(ModelTest, VertexCountIsTheLowByteWithinTheTables) {
    // The low byte is taken as signed and must lie in 0 to 20: 276 is 256 + 20 and gives 20, 256
    // gives 0, while 200 becomes -56 and is refused.
    struct Case {
        const char* Text;
        int Code; // -1: accepted
        int Count;
    } cases[] = {
        {"276", -1, 20}, {"$114", -1, 20},  {"20", -1, 20},  {"0", -1, 0},       {"256", -1, 0},
        {"21", 201, 21}, {"200", 201, -56}, {"-1", 201, -1}, {"128", 201, -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        OpenBytes(std::string(c.Text) + " x\r\n7");
        RuntimeError error = CaughtRunError([&] { ReadVertexCount(model); });
        EXPECT_EQ(error.Code, c.Code);
        if (c.Code != -1) {
            EXPECT_EQ(error.Site, SiteVertexCount);
        }
        // Checked for refused counts as well: the value is stored before the error is raised, so
        // 21 is found in the model.
        EXPECT_EQ(model.VertexCount, c.Count);
        CloseModelFile();
    }
}

TEST_F(ModelTest, MalformedItemsNameTheirSite) {
    OpenBytes("4tetrahedron\r\n");
    EXPECT_RUN_ERROR(ReadVertexCount(model), 106, SiteCountNumber);
    CloseModelFile();

    // Count, vertices and plane are well formed, so the failure falls on the second matrix entry,
    // where 1.0 is no integer. The entry before it stays stored.
    OpenBytes("2\r\n1 2 3 4 5 6\r\n1 2 3 4 5 6 7 8 9\r\n1 1.0");
    ReadVertexCount(model);
    ReadVertices(model);
    ReadPlanePoints(model);
    EXPECT_RUN_ERROR(ReadEdgeMatrix(model), 106, SiteMatrixNumber);
    EXPECT_EQ(model.EdgeMatrix[1][1], 1);
    CloseModelFile();

    OpenBytes("1\r\n1 2,5 3");
    ReadVertexCount(model);
    EXPECT_RUN_ERROR(ReadVertices(model), 106, SiteVertexNumber);
    EXPECT_EQ(ToDouble(model.VertexX[1]), 1);
    CloseModelFile();

    // The ninth plane value has an exponent letter with no digits after it.
    OpenBytes("0\r\n1 2 3 4 5 6 7 8 9e");
    ReadVertexCount(model);
    EXPECT_RUN_ERROR(ReadPlanePoints(model), 106, SitePlaneNumber);
}

} // namespace
