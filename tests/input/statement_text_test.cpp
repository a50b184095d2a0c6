// A problem's statement as a textbook writes it: each text below is written by hand, as a
// teacher would pose the problem, and the program's must be the same to the letter.
#include "model.h"
#include "solid.h"
#include "statement.h"
#include "statement_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One problem as typed and as it must be printed. Solid, Points and Plane hold the strings handed
// to ParseSolid, ParsePoint and ParsePlane; Text is the complete expected statement.
struct TextCase {
    const char* Solid;
    // Parsed in this order, so a point may be built on an earlier one: "N=MB1:1:1" and "L=M" both
    // need M to come first.
    std::vector<const char*> Points;
    const char* Plane; // null: none
    // Typography is part of the comparison: A1 in the input becomes A₁, the decimal point a comma,
    // and the minus is the sign −, not a hyphen.
    const char* Text;
};

// The request to construct the section and find its area appears only in rows with a Plane; rows
// with null end after the last point. A pyramid is named from its apex, SABCD, although S is the
// last of its vertices in the model.
const TextCase Cases[] = {
    {"cube:4",
     {"M=AA1:1:1", "N=BC:1:1", "K=CD:1:1"},
     "MNK",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точки M, N и K — середины рёбер AA₁, BC и CD. "
     "Постройте сечение куба плоскостью MNK и найдите его площадь."},
    {"cube:6",
     {"M=AA1:1:1", "N=B1C1:1:1", "K=CD:1:2"},
     "MNK",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 6. Точки M и N — середины рёбер AA₁ и B₁C₁. Точка K делит "
     "ребро CD в отношении 1 : 2, считая от C. Постройте сечение куба плоскостью MNK и найдите "
     "его площадь."},
    {"box:3,4,5/2",
     {},
     "A1BD",
     "Дан прямоугольный параллелепипед ABCDA₁B₁C₁D₁ с рёбрами AB = 3, AD = 4 и AA₁ = 2,5. "
     "Постройте сечение параллелепипеда плоскостью A₁BD и найдите его площадь."},
    {"prism:6,2,5",
     {},
     "ACC1",
     "Дана правильная шестиугольная призма ABCDEFA₁B₁C₁D₁E₁F₁ со стороной основания 2 и "
     "высотой 5. Постройте сечение призмы плоскостью ACC₁ и найдите его площадь."},
    {"pyramid:4,2,3",
     {"M=SA:1:1"},
     "MBC",
     "Дана правильная четырёхугольная пирамида SABCD со стороной основания 2 и высотой 3. "
     "Точка M — середина ребра SA. Постройте сечение пирамиды плоскостью MBC и найдите его "
     "площадь."},
    // Ratios in the least whole numbers, each point its own sentence.
    {"tetrahedron:1/3",
     {"M=AB:0.5:1", "N=CD:2:2", "K=AD:3:1"},
     "MNK",
     "Дан правильный тетраэдр ABCD с ребром 1/3. Точка M делит ребро AB в отношении 1 : 2, "
     "считая от A. Точка N — середина ребра CD. Точка K делит ребро AD в отношении 3 : 1, "
     "считая от A. Постройте сечение тетраэдра плоскостью MNK и найдите его площадь."},
    // A diagonal is a segment, not an edge; without a plane only what is given.
    {"octahedron:2",
     {"M=A", "N=1,0,-0.5", "P=AC:1:1", "Q=EF:1:1"},
     nullptr,
     "Дан правильный октаэдр ABCDEF с ребром 2. Точка M совпадает с вершиной A. Точка N имеет "
     "координаты (1; 0; −0,5). Точки P и Q — середины отрезков AC и EF."},
    {"cube:4",
     {},
     "1,0,0 0,1,0 0,0,1",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Постройте сечение куба плоскостью, проходящей через "
     "точки (1; 0; 0), (0; 1; 0) и (0; 0; 1), и найдите его площадь."},
    // A segment from a named point; a share of 0 is the end itself.
    {"prism:3,2,4",
     {"M=AA1:1:1", "N=MB1:1:1", "K=AB:0:1", "L=M"},
     "MNC",
     "Дана правильная треугольная призма ABCA₁B₁C₁ со стороной основания 2 и высотой 4. "
     "Точка M — середина ребра AA₁. Точка N — середина отрезка MB₁. Точка K совпадает с "
     "вершиной A. Точка L совпадает с точкой M. Постройте сечение призмы плоскостью MNC и "
     "найдите его площадь."},
    // Midpoints of edges and of a segment are told apart.
    {"pyramid:5,1.25,2",
     {"M=SA:1:1", "N=BS:1:1", "L=AC:1:1", "P=SC:1:3"},
     "MNL",
     "Дана правильная пятиугольная пирамида SABCDE со стороной основания 1,25 и высотой 2. "
     "Точки M и N — середины рёбер SA и BS. Точка L — середина отрезка AC. Точка P делит "
     "ребро SC в отношении 1 : 3, считая от S. Постройте сечение пирамиды плоскостью MNL и "
     "найдите его площадь."},
    // A pyramid by its lateral edge, or with its apex above a base vertex.
    {"pyramid:4,2,edge=2",
     {"M=SC:1:1"},
     "ABM",
     "Дана правильная четырёхугольная пирамида SABCD со стороной основания 2 и боковым ребром "
     "2. Точка M — середина ребра SC. Постройте сечение пирамиды плоскостью ABM и найдите его "
     "площадь."},
    {"pyramid:4,2,3,apex=A",
     {},
     "SBD",
     "Дана пирамида SABCD, в основании которой лежит квадрат ABCD со стороной 2, а ребро SA "
     "перпендикулярно плоскости основания и равно 3. Постройте сечение пирамиды плоскостью SBD "
     "и найдите его площадь."},
    // Bases by their corners in the base's plane.
    {"prism:base=0,0;4,0;0,3;h=5",
     {},
     "AB1C",
     "Дана прямая призма ABCA₁B₁C₁ с высотой 5, в основании которой лежит треугольник ABC с "
     "вершинами A(0; 0), B(4; 0) и C(0; 3). Постройте сечение призмы плоскостью AB₁C и найдите "
     "его площадь."},
    {"pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=0,0",
     {},
     "SBD",
     "Дана пирамида SABCD с высотой 3, в основании которой лежит четырёхугольник ABCD с "
     "вершинами A(0; 0), B(4; 0), C(4; 4) и D(0; 4); вершина S проектируется в точку (0; 0). "
     "Постройте сечение пирамиды плоскостью SBD и найдите его площадь."},
    // Points past an end of an edge, centres and meetings of lines.
    {"cube:4",
     {"K=BC:2:-1", "L=AB:-1:3", "O=mid:AC", "P=mid:ABCD", "Q=mid:ABC1", "R=AC*BD"},
     nullptr,
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точка K лежит на продолжении ребра BC за точку C, "
     "BK : KC = 2 : 1. Точка L лежит на продолжении ребра AB за точку A, AL : LB = 1 : 3. "
     "Точка O — середина отрезка AC. Точка P — центр грани ABCD. Точка Q — точка пересечения "
     "медиан треугольника ABC₁. Точка R — точка пересечения прямых AC и BD."},
    // Planes parallel or perpendicular to a line or a plane.
    {"cube:4",
     {"M=AA1:1:1"},
     "M||A1BD",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точка M — середина ребра AA₁. Постройте сечение куба "
     "плоскостью, проходящей через точку M параллельно плоскости A₁BD, и найдите его площадь."},
    {"cube:4",
     {"M=AA1:1:1", "N=CC1:1:1"},
     "MN||BD1",
     "Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точки M и N — середины рёбер AA₁ и CC₁. Постройте "
     "сечение куба плоскостью, проходящей через прямую MN параллельно прямой BD₁, и найдите его "
     "площадь."},
    {"pyramid:4,2,edge=2",
     {"M=SA:1:1"},
     "M perp SC",
     "Дана правильная четырёхугольная пирамида SABCD со стороной основания 2 и боковым ребром "
     "2. Точка M — середина ребра SA. Постройте сечение пирамиды плоскостью, проходящей через "
     "точку M перпендикулярно ребру SC, и найдите его площадь."},
};

// Builds the Statement for one row in the order its parts depend on each other: solid, vertices,
// points, plane. The checks are EXPECT, which a function returning a value can use, so a failed
// parse is reported and the partly filled statement is still returned and compared.
Statement Parse(const TextCase& c) {
    Statement problem;
    TextFault fault;
    EXPECT_TRUE(ParseSolid(c.Solid, problem.Solid, fault)) << c.Solid << ": " << fault.Why;
    // ParseSolid receives only the Solid member, so the flag that the statement has a solid must
    // be set here.
    problem.HasSolid = true;
    // The vertices have to be points of the problem before anything refers to them: "M=AA1:1:1"
    // needs A and A1, and the plane "A1BD" uses vertices alone.
    AddVertexPoints(problem, SolidNames(problem.Solid));
    for (const char* point : c.Points) {
        EXPECT_TRUE(ParsePoint(point, problem, fault)) << point << ": " << fault.Why;
    }
    // ParsePlane comes last because a plane such as "MNK" names points that the loop above has
    // just added.
    if (c.Plane != nullptr) {
        EXPECT_TRUE(ParsePlane(c.Plane, problem, fault)) << c.Plane << ": " << fault.Why;
    }
    return problem;
}

TEST(StatementText, ReadsAsTheTextbookWritesIt) {
    for (const TextCase& c : Cases) {
        // Several rows share a solid, cube:4 among them, so the label alone may not tell which row
        // failed; the two texts printed with it do.
        EXPECT_EQ(StatementText(Parse(c)), c.Text) << c.Solid;
    }
}

// The points and the plane are given as usual, but HasSolid is not set and no solid is parsed. The
// empty result therefore comes from the lack of a solid, not from having nothing to ask.
TEST(StatementText, AModelFileHasNoStatement) {
    Statement problem;
    AddVertexPoints(problem, {"A", "B", "C", "D"});
    TextFault fault;
    ASSERT_TRUE(ParsePlane("ABC", problem, fault));
    EXPECT_EQ(StatementText(problem), "");
}

// A value with a finite decimal is written as one, with a comma: 5/2 gives 2,5 and 1/80 gives
// 0,0125. Thirds have none and stay fractions, in lowest terms, so -2/6 gives −1/3. Whole numbers,
// zero included, get neither comma nor denominator.
TEST(StatementText, NumbersAsABookWritesThem) {
    const std::pair<Rational, const char*> numbers[] = {
        {Rational(4), "4"},         {Rational(5, 2), "2,5"},     {Rational(1, 3), "1/3"},
        {Rational(-7, 4), "−1,75"}, {Rational(1, 80), "0,0125"}, {Rational(0), "0"},
        {Rational(-2, 6), "−1/3"},
    };
    for (const auto& [value, text] : numbers) EXPECT_EQ(BookNumber(value), text);
}

// «ребро» or «отрезок» is the solid's own edges: the same as the ones it is built with.
TEST(StatementText, EdgesAreTheSolidsOwn) {
    // The sizes are arbitrary, since only which vertices are joined matters here. With the loop
    // below, the list holds every kind of solid named in the table above.
    std::vector<std::string> solids = {"cube:1", "box:1,2,3", "tetrahedron:1", "octahedron:1"};
    // n is the number of base sides. Both families are tried for each n, because a prism joins two
    // bases while a pyramid joins one base to an apex.
    for (int n = 3; n <= 9; ++n) {
        solids.push_back("prism:" + std::to_string(n) + ",1,1");
        solids.push_back("pyramid:" + std::to_string(n) + ",1,1");
    }
    for (const std::string& text : solids) {
        SolidShape solid;
        TextFault fault;
        ASSERT_TRUE(ParseSolid(text, solid, fault));
        // BuildSolid writes to the global model tables, which still hold the previous solid;
        // clearing them keeps its edges from being compared with this one's.
        ResetModel();
        ASSERT_TRUE(BuildSolid(solid));
        // IsSolidEdge answers from the parsed shape and EdgeMatrix from the built model, so both
        // must number the vertices alike, from 1. Running j over the full range instead of from i
        // + 1 checks each pair in both orders, and also a vertex paired with itself. A triangular
        // prism gives 6 × 6 = 36 comparisons for its 9 edges.
        for (int i = 1; i <= VertexCount; ++i)
            for (int j = 1; j <= VertexCount; ++j)
                EXPECT_EQ(IsSolidEdge(solid, i, j), EdgeMatrix[i][j] == 1)
                    << text << " " << i << "-" << j;
    }
}

} // namespace
