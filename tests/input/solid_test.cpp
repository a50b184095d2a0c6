// Solids by name: where each vertex lies, worked out by hand from the placement rule (y up, z
// into the picture, the base on y = 0 with AB the front edge along +x and A on the left, the
// base on round towards the back, the smallest x, y, z moved to 0), the names, the edges.
#include "exact_model.h"
#include "model.h"
#include "names.h"
#include "solid.h"
#include "statement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// q + r2·√2 + r3·√3 + r6·√6
Surd S(Rational q, Rational r2 = 0, Rational r3 = 0, Rational r6 = 0) {
    return {q, r2, r3, r6};
}

struct Place {
    const char* Name;
    Surd X, Y, Z;
};

struct SolidCase {
    const char* Text;
    std::vector<std::string> Names;
    std::vector<Place> Vertices; // some of them
    int Edges;
};

const Rational Half(1, 2);

const SolidCase Cases[] = {
    {"cube:6",
     {"A", "B", "C", "D", "A1", "B1", "C1", "D1"},
     {{"A", S(0), S(0), S(0)},
      {"B", S(6), S(0), S(0)},
      {"C", S(6), S(0), S(6)},
      {"D", S(0), S(0), S(6)},
      {"A1", S(0), S(6), S(0)},
      {"C1", S(6), S(6), S(6)}},
     12},
    {"box:3,4,5/2",
     {"A", "B", "C", "D", "A1", "B1", "C1", "D1"},
     {{"B", S(3), S(0), S(0)},
      {"C", S(3), S(0), S(4)},
      {"D", S(0), S(0), S(4)},
      {"A1", S(0), S(Rational(5, 2)), S(0)},
      {"C1", S(3), S(Rational(5, 2)), S(4)}},
     12},
    // The equilateral base: C half-way along AB and √3/2 of the edge behind it.
    {"prism:3,2,1",
     {"A", "B", "C", "A1", "B1", "C1"},
     {{"A", S(0), S(0), S(0)},
      {"B", S(2), S(0), S(0)},
      {"C", S(1), S(0), S(0, 0, 1)},
      {"C1", S(1), S(1), S(0, 0, 1)}},
     9},
    {"prism:4,3,2",
     {"A", "B", "C", "D", "A1", "B1", "C1", "D1"},
     {{"C", S(3), S(0), S(3)}, {"D", S(0), S(0), S(3)}, {"A1", S(0), S(2), S(0)}},
     12},
    // The hexagon of edge 2: F, the leftmost vertex, one edge's cosine of 60° left of A.
    {"prism:6,2,5",
     {"A", "B", "C", "D", "E", "F", "A1", "B1", "C1", "D1", "E1", "F1"},
     {{"A", S(1), S(0), S(0)},
      {"B", S(3), S(0), S(0)},
      {"C", S(4), S(0), S(0, 0, 1)},
      {"D", S(3), S(0), S(0, 0, 2)},
      {"E", S(1), S(0), S(0, 0, 2)},
      {"F", S(0), S(0), S(0, 0, 1)},
      {"F1", S(0), S(5), S(0, 0, 1)}},
     18},
    // The octagon of edge 1: each slanted edge runs √2/2 along both axes.
    {"prism:8,1,1",
     {"A", "B", "C", "D", "E", "F", "G", "H", "A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"},
     {{"A", S(0, Half), S(0), S(0)},
      {"B", S(1, Half), S(0), S(0)},
      {"C", S(1, 1), S(0), S(0, Half)},
      {"D", S(1, 1), S(0), S(1, Half)},
      {"E", S(1, Half), S(0), S(1, 1)},
      {"F", S(0, Half), S(0), S(1, 1)},
      {"G", S(0), S(0), S(1, Half)},
      {"H", S(0), S(0), S(0, Half)},
      {"H1", S(0), S(1), S(0, Half)}},
     24},
    // The apex above the centre of the base.
    {"pyramid:3,6,4",
     {"A", "B", "C", "S"},
     {{"C", S(3), S(0), S(0, 0, 3)}, {"S", S(3), S(4), S(0, 0, 1)}},
     6},
    {"pyramid:4,6,4", {"A", "B", "C", "D", "S"}, {{"S", S(3), S(4), S(3)}}, 8},
    {"pyramid:6,2,3",
     {"A", "B", "C", "D", "E", "F", "S"},
     {{"A", S(1), S(0), S(0)}, {"S", S(2), S(3), S(0, 0, 1)}},
     12},
    // The apex D above the base's centre (3, 0, √3) at the height 6·√(2/3) = 2√6.
    {"tetrahedron:6",
     {"A", "B", "C", "D"},
     {{"A", S(0), S(0), S(0)},
      {"B", S(6), S(0), S(0)},
      {"C", S(3), S(0), S(0, 0, 3)},
      {"D", S(3), S(0, 0, 0, 2), S(0, 0, 1)}},
     6},
    // By the lateral edge: the square of side 2 has R = √2, so equal edges of 2 give the
    // height √(4 - 2) = √2; the octagon of edge 1 has R² = 1 + √2/2, and the edge 7/4 the
    // height √(33/16 - √2/2) = √2 - 1/4 (squared: 2 - √2/2 + 1/16).
    {"pyramid:4,2,edge=2", {"A", "B", "C", "D", "S"}, {{"S", S(1), S(0, 1), S(1)}}, 8},
    {"pyramid:8,1,edge=7/4",
     {"A", "B", "C", "D", "E", "F", "G", "H", "S"},
     {{"S", S(Half, Half), S(-Rational(1, 4), 1), S(Half, Half)}},
     16},
    // The apex above the base vertex C.
    {"pyramid:4,2,3,apex=C", {"A", "B", "C", "D", "S"}, {{"S", S(2), S(3), S(2)}}, 8},
    // Bases by their corners, x = u and z = v, moved so that the smallest are 0.
    {"prism:base=0,0;4,0;0,3;h=5",
     {"A", "B", "C", "A1", "B1", "C1"},
     {{"B", S(4), S(0), S(0)}, {"C", S(0), S(0), S(3)}, {"C1", S(0), S(5), S(3)}},
     9},
    {"pyramid:base=-1,2;3,2;1,5;h=2",
     {"A", "B", "C", "S"},
     {{"A", S(0), S(0), S(0)}, {"C", S(2), S(0), S(3)}, {"S", S(2), S(2), S(1)}},
     6},
    {"pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=1,-2",
     {"A", "B", "C", "D", "S"},
     {{"A", S(0), S(0), S(2)}, {"C", S(4), S(0), S(6)}, {"S", S(1), S(3), S(0)}},
     8},
    // The square at the height of half its diagonal, √2; E twice as high, F on the floor.
    {"octahedron:2",
     {"A", "B", "C", "D", "E", "F"},
     {{"A", S(0), S(0, 1), S(0)},
      {"B", S(2), S(0, 1), S(0)},
      {"C", S(2), S(0, 1), S(2)},
      {"D", S(0), S(0, 1), S(2)},
      {"E", S(1), S(0, 2), S(1)},
      {"F", S(1), S(0), S(1)}},
     12},
};

SolidShape Parsed(const char* text) {
    SolidShape solid;
    TextFault fault;
    EXPECT_TRUE(ParseSolid(text, solid, fault)) << text << ": " << fault.Why;
    return solid;
}

int Named(const char* name) {
    for (int i = 1; i <= VertexCount; ++i)
        if (std::string(VertexNames[i]) == name) return i;
    ADD_FAILURE() << "no vertex " << name;
    return 1;
}

int EdgeCount() {
    int count = 0;
    for (int i = 1; i <= VertexCount; ++i)
        for (int j = i + 1; j <= VertexCount; ++j) {
            EXPECT_EQ(EdgeMatrix[i][j], EdgeMatrix[j][i]);
            EXPECT_EQ(ModelMatrix[i][j], EdgeMatrix[i][j]);
            EXPECT_EQ(DrawMatrix[i][j], EdgeMatrix[i][j]);
            count += EdgeMatrix[i][j];
        }
    return count;
}

TEST(Solid, ExactPlacesNamesAndEdges) {
    for (const SolidCase& c : Cases) {
        SCOPED_TRACE(c.Text);
        ResetModel();
        ResetExactModel();
        ASSERT_TRUE(BuildSolid(Parsed(c.Text)));
        ASSERT_EQ(VertexCount, int(c.Names.size()));
        for (size_t k = 0; k < c.Names.size(); ++k) EXPECT_EQ(VertexNames[k + 1], c.Names[k]);
        ASSERT_TRUE(ExactKnown);
        for (const Place& p : c.Vertices) {
            SCOPED_TRACE(p.Name);
            const int i = Named(p.Name);
            EXPECT_TRUE(ExactVertices[i].X == p.X) << SurdText(ExactVertices[i].X);
            EXPECT_TRUE(ExactVertices[i].Y == p.Y) << SurdText(ExactVertices[i].Y);
            EXPECT_TRUE(ExactVertices[i].Z == p.Z) << SurdText(ExactVertices[i].Z);
            // The Real tables hold each exact value's nearest.
            EXPECT_TRUE(VertexX[i] == RoundToReal(p.X));
            EXPECT_TRUE(VertexY[i] == RoundToReal(p.Y));
            EXPECT_TRUE(VertexZ[i] == RoundToReal(p.Z));
        }
        EXPECT_EQ(EdgeCount(), c.Edges);
    }
}

// Every base the prism and the pyramid take: AB along +x at the front, every base edge of
// the size given, the base on y = 0 and the smallest coordinates 0.
TEST(Solid, EveryBasePlacedByTheRule) {
    for (int sides = 3; sides <= 9; ++sides) {
        for (const char* kind : {"prism", "pyramid"}) {
            const std::string text = std::string(kind) + ":" + std::to_string(sides) + ",2,3";
            SCOPED_TRACE(text);
            ResetModel();
            ResetExactModel();
            ASSERT_TRUE(BuildSolid(Parsed(text.c_str())));
            EXPECT_EQ(ExactKnown, sides == 3 || sides == 4 || sides == 6 || sides == 8);
            double low[3] = {1e9, 1e9, 1e9};
            for (int i = 1; i <= VertexCount; ++i) {
                const double p[3] = {ToDouble(VertexX[i]), ToDouble(VertexY[i]),
                                     ToDouble(VertexZ[i])};
                for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], p[c]);
            }
            EXPECT_EQ(low[0], 0.0);
            EXPECT_EQ(low[1], 0.0);
            EXPECT_EQ(low[2], 0.0);
            EXPECT_TRUE(VertexZ[1] == Real(0) && VertexZ[2] == Real(0));
            EXPECT_NEAR(ToDouble(VertexX[2]) - ToDouble(VertexX[1]), 2, 1e-11);
            for (int k = 1; k <= sides; ++k) {
                const int next = k % sides + 1;
                EXPECT_TRUE(VertexY[k] == Real(0));
                EXPECT_NEAR(std::hypot(ToDouble(VertexX[next]) - ToDouble(VertexX[k]),
                                       ToDouble(VertexZ[next]) - ToDouble(VertexZ[k])),
                            2, 1e-11);
                // Round towards the back: from AB on, each edge turns towards +z.
                const int before = (k + sides - 2) % sides + 1;
                const double dx1 = ToDouble(VertexX[k]) - ToDouble(VertexX[before]);
                const double dz1 = ToDouble(VertexZ[k]) - ToDouble(VertexZ[before]);
                const double dx2 = ToDouble(VertexX[next]) - ToDouble(VertexX[k]);
                const double dz2 = ToDouble(VertexZ[next]) - ToDouble(VertexZ[k]);
                EXPECT_GT(dx1 * dz2 - dz1 * dx2, 0) << "at vertex " << k;
            }
            EXPECT_EQ(EdgeCount(), std::string(kind) == "prism" ? 3 * sides : 2 * sides);
        }
    }
}

// The pentagon of edge 2: E, the leftmost vertex, lies 2 + 2·cos 72° + 4·cos 144° =
// (1 − √5)/2 left of A, so A's x is (√5 − 1)/2 and its Real the nearest to that.
TEST(Solid, ABaseWithoutExactCoordinatesRoundsOnce) {
    ResetModel();
    ResetExactModel();
    ASSERT_TRUE(BuildSolid(Parsed("pyramid:5,2,3")));
    EXPECT_FALSE(ExactKnown);
    Real expected;
    ASSERT_TRUE(NearestReal((std::sqrt(5.0L) - 1) / 2, expected));
    EXPECT_TRUE(VertexX[1] == expected) << ToDouble(VertexX[1]);
    EXPECT_TRUE(VertexX[5] == Real(0));
}

} // namespace
