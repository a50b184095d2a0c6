/*
 * Tells a finished run as facts, in Russian text for people or as one JSON object for programs.
 * Both forms first ask WhyNoSection what the plane does to the solid, and the answer decides which
 * measures, names and reasons are written. In builds with POLYSECTION_EXACT, a section decided
 * exactly supplies its kind, measures and touching cases from Picture.Cut; otherwise the rounded
 * corners of the walk are measured. Exact radicals are added only when ExactWanted is set. A JSON
 * object ends in a brace and a line feed, and WithErrorJson depends on that ending to add its
 * fields.
 */
#include "facts.h"

#include "decimal.h"
#include "double_text.h"
#if POLYSECTION_EXACT
#include "book_frame.h"
#include "exact_corners.h"
#include "exact_section.h"
#include "given.h"
#endif
#include "model.h"
#include "picture.h"
#include "steps.h"
#include "utf8.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

enum NoSection { HasSection, NoPlane, PlaneMisses, FewCorners, TouchesVertex, TouchesEdge };

struct Vector3 {
    double X, Y, Z;
};

// n is the place in drawing order, from 1. Polygon.Corners turns it into an index of
// Section.Points, which has an order of its own.
Vector3 Corner(const Run& run, int n) {
    const ModelPoint& p = run.Section.Points[run.Picture.Polygon.Corners[n]];
    return {ToDouble(p.X), ToDouble(p.Y), ToDouble(p.Z)};
}

Vector3 Minus(Vector3 a, Vector3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

double Length(Vector3 v) {
    return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

// After BuildSectionPolygon the section's Count is the number of distinct corners.
int CornerCount(const Run& run) {
    return run.Section.Count;
}

#if POLYSECTION_EXACT
// One vertex without a name makes the whole model unnamed, and so does a model with no vertices.
bool Named(const Run& run) {
    const int count = UsedVertexCount(run.Model);
    for (int v = 1; v <= count; ++v)
        if (run.Model.VertexNames[v][0] == 0) return false;
    return count > 0;
}

// A vertex in the facts: its name as typed ("A1", where the picture draws "A₁"), and only when
// every vertex has one, so that an answer never mixes names and numbers.
std::string FactVertex(const Run& run, int v) {
    return Named(run) ? std::string(run.Model.VertexNames[v]) : std::to_string(v);
}

// Names can stand side by side, as in AB, but numbers need the dash: 1 and 12 would otherwise read
// as 112.
std::string EdgeLabel(const Run& run, int from, int to) {
    return Named(run) ? FactVertex(run, from) + FactVertex(run, to)
                      : FactVertex(run, from) + "–" + FactVertex(run, to);
}

// A pyramid's apex: its edges are told from it (SA, SB).
bool IsApex(const Run& run, int v) {
    // The whole name has to be S; S1 is an ordinary vertex.
    return Named(run) && std::strcmp(run.Model.VertexNames[v], "S") == 0;
}

std::string ToldEdgeLabel(const Run& run, int a, int b) {
    // The pair is turned only when the apex stands second, so other edges keep the order they came
    // in.
    return IsApex(run, b) && !IsApex(run, a) ? EdgeLabel(run, b, a) : EdgeLabel(run, a, b);
}

// The section was decided exactly: its kind, count and measures are the exact ones.
bool Decided(const Run& run) {
    // The corners, lists and measures of Picture.Cut are used here only where this holds, either
    // tested directly or through a reason that WhyNoSection gives just for decided sections.
    return run.Picture.Cut.Known;
}

// The vertex the plane only touches, or the edge it touches along: 0 when it does not.
int TouchedVertex(const Run& run) {
    const std::vector<ExactCorner>& corners = run.Picture.Cut.Drawn;
    // A single corner that is at no vertex also gives 0, and WhyNoSection then goes on to its
    // later cases.
    return corners.size() == 1 ? CornerVertex(corners[0]) : 0;
}

VertexPair TouchedEdge(const Run& run) {
    const std::vector<ExactCorner>& corners = run.Picture.Cut.Drawn;
    // Two corners at vertices are not enough: their pair must also be among the edges lying in the
    // plane. It is looked for both ways round and returned as stored; first is 0 when there is no
    // such edge.
    if (corners.size() != 2) return {0, 0};
    const int a = CornerVertex(corners[0]), b = CornerVertex(corners[1]);
    for (const VertexPair& e : run.Picture.Cut.Cut.Lying)
        if ((e.first == a && e.second == b) || (e.first == b && e.second == a)) return e;
    return {0, 0};
}
#endif

NoSection WhyNoSection(const Run& run) {
#if POLYSECTION_EXACT
    // When the section is decided, every path returns from this block, so the rounded plane below
    // cannot contradict the exact answer. The touching cases are asked before the corner count
    // because they have one or two corners and would otherwise all be FewCorners.
    if (Decided(run)) {
        if (run.Picture.Cut.Cut.Kind == CutNoPlane) return NoPlane;
        if (CornerCount(run) == 0) return PlaneMisses;
        if (TouchedVertex(run) != 0) return TouchesVertex;
        if (TouchedEdge(run).first != 0) return TouchesEdge;
        return CornerCount(run) < 3 ? FewCorners : HasSection;
    }
#endif
    const Plane& p = run.Plane;
    // A zero normal means that the three points give no plane. This is tested before the corner
    // count, as there would be no corners then and the reason would read as a miss.
    if (p.A == Real(0) && p.B == Real(0) && p.C == Real(0)) return NoPlane;
    if (CornerCount(run) == 0) return PlaneMisses;
    if (CornerCount(run) < 3) return FewCorners;
    return HasSection;
}

// Half the length of the sum of the corners' cross products: the area of a flat polygon in
// space, whatever plane it lies in.
double WalkArea(const Run& run) {
    Vector3 sum{0, 0, 0};
    // The polygon is fanned into triangles from corner 1. For a unit square the two triangles give
    // cross products of length 1 in the same direction, their sum has length 2, and half of it is
    // the area 1. The vectors are added before the length is taken, so that in a polygon with a
    // dent the opposite turns cancel.
    const Vector3 first = Corner(run, 1);
    for (int n = 2; n < CornerCount(run); ++n) {
        Vector3 a = Minus(Corner(run, n), first), b = Minus(Corner(run, n + 1), first);
        sum.X += a.Y * b.Z - a.Z * b.Y;
        sum.Y += a.Z * b.X - a.X * b.Z;
        sum.Z += a.X * b.Y - a.Y * b.X;
    }
    return Length(sum) / 2;
}

double WalkPerimeter(const Run& run) {
    double sum = 0;
    for (int n = 1; n <= CornerCount(run); ++n)
        sum += Length(Minus(Corner(run, n % CornerCount(run) + 1), Corner(run, n)));
    return sum;
}

// The exact section's measures when it was decided, rounded once; else the walk's corners'.
double Area(const Run& run) {
#if POLYSECTION_EXACT
    if (Decided(run)) return run.Picture.Cut.Measure.Area;
#endif
    return WalkArea(run);
}

double Perimeter(const Run& run) {
#if POLYSECTION_EXACT
    if (Decided(run)) return run.Picture.Cut.Measure.Perimeter;
#endif
    return WalkPerimeter(run);
}

std::string ShapeName(int corners) {
    static const char* const Names[] = {
        "", "точка", "отрезок", "треугольник", "четырёхугольник", "пятиугольник", "шестиугольник"};
    // The table is indexed by the number of corners and ends at 6; larger polygons are named by
    // number, as in 7-угольник. ShapeKey has the same limit.
    if (corners < 7) return Names[corners];
    return std::to_string(corners) + "-угольник";
}

#if POLYSECTION_EXACT
// The textbook's finer name of the shape and its key for programs, decided exactly; none
// when the section was not decided or is no such shape.
const char* const KindName[] = {"",
                                "правильный треугольник",
                                "прямоугольный равнобедренный треугольник",
                                "прямоугольный треугольник",
                                "равнобедренный треугольник",
                                "квадрат",
                                "прямоугольник",
                                "ромб",
                                "параллелограмм",
                                "равнобедренная трапеция",
                                "трапеция",
                                "правильный шестиугольник"};
const char* const KindKey[] = {"",
                               "equilateral_triangle",
                               "right_isosceles_triangle",
                               "right_triangle",
                               "isosceles_triangle",
                               "square",
                               "rectangle",
                               "rhombus",
                               "parallelogram",
                               "isosceles_trapezoid",
                               "trapezoid",
                               "regular_hexagon"};
// Both tables are indexed by ShapeKind, with the regular hexagon as the last entry. A string added
// or lost in either one stops the build here instead of shifting the names.
static_assert(sizeof KindName / sizeof KindName[0] == ShapeRegularHexagon + 1);
static_assert(sizeof KindKey / sizeof KindKey[0] == ShapeRegularHexagon + 1);

ShapeKind Kind(const Run& run) {
    // ShapePlain means that there is no finer name to give, and that covers undecided sections
    // too. Callers test for it before using the tables, whose first entry is empty.
    if (!Decided(run)) return ShapePlain;
    return DecideShape(run.Picture.Cut.Drawn.data(), int(run.Picture.Cut.Drawn.size()));
}
#endif

// The shape's name for programs, which stays as it is whatever the language of the words.
std::string ShapeKey(int corners) {
    static const char* const Keys[] = {"",         "point",  "segment", "triangle", "quadrilateral",
                                       "pentagon", "hexagon"};
    if (corners < 7) return Keys[corners];
    return std::to_string(corners) + "-gon";
}

// The walk's cut edges, in the order cut, repeats of a corner included: every entry it wrote.
int CutCount(const Run& run) {
    // Entries are counted from 1, and a first vertex of 0 ends the list. The bound is tested
    // before the entry is read, so a full list needs no end mark.
    int n = 0;
    while (n < MaxSectionPoints && run.Section.Edges[n + 1][0] != 0) ++n;
    return n;
}

// Ten significant digits without trailing zeros: 2.0 is written 2 and a third 0.3333333333.
// ExactAfter compares this very text with the exact one, so the format also decides when the exact
// value is repeated.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The two touching texts end in a blank because WhyText puts the vertex or the edge after them.
const char* const NoSectionText[] = {
    "",
    "три точки плоскости лежат на одной прямой, плоскость не задана",
    "плоскость не пересекает многогранник",
    "у сечения меньше трёх различных вершин",
    "плоскость касается многогранника в вершине ",
    "плоскость касается многогранника по ребру ",
};

const char* const NoSectionKey[] = {
    "", "collinear", "misses", "few_corners", "touches_vertex", "touches_edge"};

// run is used only in builds with the exact part, hence the attribute.
std::string WhyText([[maybe_unused]] const Run& run, NoSection why) {
    std::string text = NoSectionText[why];
#if POLYSECTION_EXACT
    if (why == TouchesVertex) text += FactVertex(run, TouchedVertex(run));
    if (why == TouchesEdge)
        text += ToldEdgeLabel(run, TouchedEdge(run).first, TouchedEdge(run).second);
#endif
    return text;
}

} // namespace

// A path need not be UTF-8, a JSON text must: a byte that is not becomes U+FFFD.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        // Length 0 marks a byte that does not start a valid sequence. It is replaced alone and
        // decoding resumes at the next byte, so valid text after it survives. Longer sequences are
        // copied unescaped, which JSON allows.
        const size_t length = DecodeUtf8(text.data() + i, text.size() - i).Size;
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const unsigned char c = text[i++];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

namespace {

#if POLYSECTION_EXACT
// The exact answers: only when asked for, from the run's ExactAnswer.

// The name of a plane point given by name that is exactly this corner, else "".
std::string CornerName(const Run& run, const ExactCorner& corner) {
    // The coordinates are compared as exact numbers, without a tolerance. Points without a name
    // are skipped, and if two named points coincide the first one gives the name.
    for (int k = 1; k <= 3; ++k)
        if (run.Model.PlanePointNames[k][0] != 0 && run.Exact.PlanePoints[k].X == corner.Point.X &&
            run.Exact.PlanePoints[k].Y == corner.Point.Y &&
            run.Exact.PlanePoints[k].Z == corner.Point.Z)
            return run.Model.PlanePointNames[k];
    return "";
}

int AtVertex(const ExactCorner& corner) {
    return CornerVertex(corner);
}

// The corner on its edge as the book tells it: along the segment its given point was
// defined on («M=SC:1:2»: from S), else a pyramid's lateral edge from its apex S, else from
// the lower vertex.
ExactCorner AsTold(const Run& run, const ExactCorner& corner) {
    // This is the default direction; a matching segment from the problem overrides it either way
    // below, even for an edge from the apex.
    bool turned = IsApex(run, corner.To) && !IsApex(run, corner.From);
    const std::string name = Named(run) ? CornerName(run, corner) : "";
    if (!name.empty() && run.Problem != nullptr) {
        const std::vector<GivenPoint>& points = run.Problem->Points;
        for (const GivenPoint& g : points) {
            if (g.Name != name || g.Kind != GivenOnSegment) continue;
            const GivenPoint &a = points[size_t(g.From)], &b = points[size_t(g.To)];
            // Only a segment between two vertices can be the edge itself. From and To of a given
            // point are indexes into the same list, and the vertex numbers are reached through
            // them.
            if (a.Kind != GivenVertex || b.Kind != GivenVertex) continue;
            if (a.Vertex == corner.To && b.Vertex == corner.From) turned = true;
            if (a.Vertex == corner.From && b.Vertex == corner.To) turned = false;
        }
    }
    if (!turned) return corner;
    // Swapping the ends takes 1 - T with it, so the point stays where it was: T = 1/3 from C to D
    // becomes T = 2/3 from D to C. Changing only one of the two would tell a different point.
    // Point itself needs no change.
    ExactCorner told = corner;
    std::swap(told.From, told.To);
    told.T = MakeSurd(1) - corner.T;
    return told;
}

std::string PointText(const SurdPoint& p) {
    std::string out(1, '(');
    out += SurdText(p.X);
    out += ", ";
    out += SurdText(p.Y);
    out += ", ";
    out += SurdText(p.Z);
    out += ')';
    return out;
}

// "на ребре CD, CK : KD = 1 : 2", "на ребре 3–4, в отношении 1 : 2, считая от вершины 3",
// "в вершине C".
std::string WhereText(const Run& run, const ExactCorner& corner) {
    // A corner at a vertex is settled first, so no ratio is asked for where one part would be
    // zero.
    if (int v = AtVertex(corner); v != 0) return "в вершине " + FactVertex(run, v);
    std::string first, second;
    RatioParts(corner.T, first, second);
    const std::string from = FactVertex(run, corner.From), to = FactVertex(run, corner.To);
    const std::string name = Named(run) ? CornerName(run, corner) : "";
    std::string out = "на ребре " + EdgeLabel(run, corner.From, corner.To) + ", ";
    // With a name the two parts are written as segments, each end joined to the point. Without
    // one, the text has to say from which end the ratio counts.
    if (!name.empty())
        return out + from + name + " : " + name + to + " = " + first + " : " + second;
    return out + "в отношении " + first + " : " + second + ", считая от " +
           (Named(run) ? from : "вершины " + from);
}

// Indexed by the answer's Outcome, as is ExactMissingKey below. The empty first entry holds the
// place of an outcome that needs no reason.
const char* const ExactMissingText[] = {
    "",
    "координаты не выражаются квадратными корнями из рациональных чисел",
    "в точной арифметике ребро вершины сечения не пересекает плоскость",
};

const char* const ExactMissingKey[] = {"", "not_radical", "off_edge"};

// " = 27√3" after the decimal; nothing when the exact value reads the same ("2").
std::string ExactAfter(const std::string& decimal, const RadicalSum& exact) {
    // Only equal texts are dropped, not equal values: 2 is written once, while a half is told as
    // 0.5 = 1/2.
    std::string text = RadicalText(exact);
    return text == decimal ? "" : " = " + text;
}

bool ExactShown(const Run& run) {
    return run.ExactWanted && run.ExactAnswer.Outcome == ExactGiven;
}

// Side n runs from corner n to the next, and the last one back to corner 1, in the exact list as
// in the walk. A decided section takes the exact length and rounds it once.
double SideLength(const Run& run, int n) {
    if (Decided(run)) return ToDouble(run.ExactAnswer.Sides[n]);
    return Length(Minus(Corner(run, n % CornerCount(run) + 1), Corner(run, n)));
}

// The exact texts hold only digits, "√", blanks, signs, "/" and parentheses: written into a
// JSON string as they are, into out, to spare a copy for each piece.
void AddQuoted(std::string& out, const std::string& text) {
    out += '"';
    out += text;
    out += '"';
}

// A solid's problem is told in the book's frame too, once its section is known exactly.
bool BookFrameShown(const Run& run, NoSection why) {
    // Collinear points have no plane equation to write, so NoPlane leaves the frame out even when
    // exact values are given.
    return ExactShown(run) && why != NoPlane && run.Problem != nullptr && run.Problem->HasSolid;
}

BookPlane PlaneOfProblem(const Run& run) {
    // The arrays count from 1, so the address of element 1 hands over the three points as a plain
    // array. Vertex 1 is the origin, and the corners must be moved by the same vertex to agree
    // with this plane.
    return PlaneInBookFrame(&run.Exact.PlanePoints[1], run.Exact.Vertices[1]);
}

std::string BookFrameText(const Run& run) {
    std::string out = "В системе задачи (начало в " + std::string(run.Model.VertexNames[1]) +
                      ", x вдоль " + run.Model.VertexNames[1] + run.Model.VertexNames[2] +
                      ", y поперёк основания, z вверх):\n  плоскость " +
                      BookPlaneText(PlaneOfProblem(run)) + "\n";
    // The numbers are those of the list under the heading «Точно», so corner 2 here is the same
    // point in other coordinates.
    for (int n = 1; n <= run.ExactAnswer.Count; ++n)
        out += "  " + std::to_string(n) + ". " +
               PointText(InBookFrame(run.ExactAnswer.Corners[n].Point, run.Exact.Vertices[1])) +
               "\n";
    return out;
}

std::string BookFrameJson(const Run& run) {
    const BookPlane plane = PlaneOfProblem(run);
    // The fragment starts with a comma and is one key, so it can only follow other keys inside an
    // open object.
    std::string out = ", \"book_frame\": {\"origin\": " + JsonString(run.Model.VertexNames[1]) +
                      ", \"plane\": {\"a\": ";
    AddQuoted(out, SurdText(plane.A));
    out += ", \"b\": ";
    AddQuoted(out, SurdText(plane.B));
    out += ", \"c\": ";
    AddQuoted(out, SurdText(plane.C));
    out += ", \"d\": ";
    AddQuoted(out, SurdText(plane.D));
    out += ", \"text\": ";
    AddQuoted(out, BookPlaneText(plane));
    out += "}, \"corners\": [";
    for (int n = 1; n <= run.ExactAnswer.Count; ++n) {
        const SurdPoint p = InBookFrame(run.ExactAnswer.Corners[n].Point, run.Exact.Vertices[1]);
        out += n == 1 ? "{\"x\": " : ", {\"x\": ";
        AddQuoted(out, SurdText(p.X));
        out += ", \"y\": ";
        AddQuoted(out, SurdText(p.Y));
        out += ", \"z\": ";
        AddQuoted(out, SurdText(p.Z));
        out += '}';
    }
    return out + "]}";
}

std::string ExactFactsText(const Run& run, NoSection why) {
    std::string out;
    const ExactSection& answer = run.ExactAnswer;
    if (answer.Outcome != ExactGiven) {
        // Only this outcome carries the number of the corner that failed; the others concern the
        // section as a whole.
        if (answer.Outcome == ExactOffEdge)
            return std::string("Точный вид не дан: ") + ExactMissingText[answer.Outcome] +
                   " (вершина " + std::to_string(answer.OffEdge) + ").\n";
        return std::string("Точный вид не дан: ") + ExactMissingText[answer.Outcome] + ".\n";
    }
    out += "Точно:\n";
    for (int n = 1; n <= answer.Count; ++n)
        out += "  " + std::to_string(n) + ". " + PointText(answer.Corners[n].Point) + ", " +
               WhereText(run, AsTold(run, answer.Corners[n])) + "\n";
    if (BookFrameShown(run, why)) out += BookFrameText(run);
    // A plane that only touches still has its corners listed above, but sides belong to a real
    // section.
    if (why != HasSection) return out;
    out += "Стороны:\n";
    for (int n = 1; n <= answer.Count; ++n)
        out += "  " + std::to_string(n) + "–" + std::to_string(n % answer.Count + 1) + ": " +
               Fixed(SideLength(run, n)) + ExactAfter(Fixed(SideLength(run, n)), answer.Sides[n]) +
               "\n";
    return out;
}

void AddNumberText(std::string& out, const Integer& value) {
    // Quoted because many JSON readers keep numbers as doubles, which hold every integer exactly
    // only up to 2^53.
    out += '"';
    out += IntegerText(value);
    out += '"';
}

// {"text": "27√3", "terms": [["27", "1", "3"]]}; terms null for a nested radical.
void AddExactValue(std::string& out, const RadicalSum& value) {
    out += "{\"text\": ";
    AddQuoted(out, RadicalText(value));
    out += ", \"terms\": ";
    // A root inside a root cannot be written as a list of coefficients and radicands, so programs
    // get only its text.
    if (!value.Nested.empty()) {
        out += "null}";
        return;
    }
    // Each term is numerator, denominator, radicand: five halves of √3 is ["5", "2", "3"].
    out += '[';
    for (size_t k = 0; k < value.Terms.size(); ++k) {
        const RadicalTerm& t = value.Terms[k];
        out += k == 0 ? "[" : ", [";
        AddNumberText(out, numerator(t.Coefficient));
        out += ", ";
        AddNumberText(out, denominator(t.Coefficient));
        out += ", ";
        AddNumberText(out, t.Radicand);
        out += ']';
    }
    out += "]}";
}

std::string ExactJson(const Run& run, NoSection why) {
    const ExactSection& answer = run.ExactAnswer;
    std::string out = ", \"names\": ";
    // Names follow the vertex numbers, so vertex v of an "edge" pair is at index v - 1 of this
    // list.
    if (Named(run)) {
        out += "[";
        for (int v = 1; v <= UsedVertexCount(run.Model); ++v) {
            if (v > 1) out += ", ";
            out += JsonString(run.Model.VertexNames[v]);
        }
        out += "]";
    } else {
        out += "null";
    }
    out += ", \"exact\": ";
    // A solid's problem has the book's frame, null when it is not known.
    const bool solid = run.Problem != nullptr && run.Problem->HasSolid;
    // There are three cases: the frame itself, null for a solid whose frame cannot be given, and
    // no key at all for other models. It is made before the first return because each return below
    // appends it.
    const std::string frame = BookFrameShown(run, why) ? BookFrameJson(run)
                              : solid                  ? ", \"book_frame\": null"
                                                       : "";
    if (answer.Outcome != ExactGiven)
        return out + "null, \"exact_missing\": " + JsonString(ExactMissingKey[answer.Outcome]) +
               frame;
    out += "{\"corners\": [";
    for (int n = 1; n <= answer.Count; ++n) {
        // The edge and the ratio must both come from this turned copy. Taking one of them from the
        // answer's own corner would count the ratio from the wrong end.
        const ExactCorner c = AsTold(run, answer.Corners[n]);
        const int at = AtVertex(c);
        out += n == 1 ? "{\"x\": " : ", {\"x\": ";
        AddQuoted(out, SurdText(c.Point.X));
        out += ", \"y\": ";
        AddQuoted(out, SurdText(c.Point.Y));
        out += ", \"z\": ";
        AddQuoted(out, SurdText(c.Point.Z));
        out += ", \"edge\": [";
        out += std::to_string(c.From);
        out += ", ";
        out += std::to_string(c.To);
        out += "], \"vertex\": ";
        out += at != 0 ? std::to_string(at) : "null";
        out += ", \"ratio\": ";
        // At a vertex the ratio is null, as one part would be zero; "edge" still names the edge
        // the corner was found on.
        if (at != 0) {
            out += "null";
        } else {
            std::string first, second;
            RatioParts(c.T, first, second);
            out += '[';
            AddQuoted(out, first);
            out += ", ";
            AddQuoted(out, second);
            out += ']';
        }
        out += ", \"name\": ";
        const std::string name = Named(run) ? CornerName(run, c) : "";
        out += name.empty() ? "null" : JsonString(name);
        out += '}';
    }
    out += "], \"sides\": ";
    // Without a section the corners are kept, the measures are null, and "exact_missing" is null
    // as well, because the exact answer itself was given.
    if (why != HasSection)
        return out + "null, \"perimeter\": null, \"area\": null}, \"exact_missing\": null" + frame;
    out += "[";
    for (int n = 1; n <= answer.Count; ++n) {
        if (n > 1) out += ", ";
        AddExactValue(out, answer.Sides[n]);
    }
    out += "], \"perimeter\": ";
    AddExactValue(out, answer.Perimeter);
    out += ", \"area\": ";
    AddExactValue(out, answer.Area);
    out += "}, \"exact_missing\": null";
    return out + frame;
}
#endif

#if POLYSECTION_EXACT
// The walk's cut edges say it all when the section is decided, the walk's, and no vertex lies
// on the plane; else the exact lists are told.
bool PlaneOnModel(const Run& run) {
    return Decided(run) && (run.Picture.Cut.Mended || !run.Picture.Cut.Cut.OnPlane.empty());
}

std::string PairsText(const Run& run, const std::vector<VertexPair>& pairs) {
    std::string out;
    // Each item brings its separator along, a blank before the first, so an empty result means
    // that there were no pairs.
    for (size_t n = 0; n < pairs.size(); ++n)
        out += (n == 0 ? " " : ", ") + ToldEdgeLabel(run, pairs[n].first, pairs[n].second);
    return out.empty() ? " нет" : out;
}

// Edges crossed inside, then the vertices on the plane and the edges lying in it, when any.
std::string ExactCutEdgesText(const Run& run) {
    const ExactCut& cut = run.Picture.Cut.Cut;
    std::string out = "Рассечённые рёбра:" + PairsText(run, cut.Crossed) + "\n";
    if (!cut.OnPlane.empty()) {
        out += "Вершины на плоскости:";
        for (size_t n = 0; n < cut.OnPlane.size(); ++n)
            out += (n == 0 ? " " : ", ") + FactVertex(run, cut.OnPlane[n]);
        out += "\n";
    }
    if (!cut.Lying.empty()) out += "Рёбра в плоскости:" + PairsText(run, cut.Lying) + "\n";
    return out;
}

// Pairs keep their stored direction and their numbers, unlike PairsText, which turns them towards
// the apex and uses names.
std::string PairsJson(const std::vector<VertexPair>& pairs) {
    std::string out = "[";
    for (size_t n = 0; n < pairs.size(); ++n)
        out += std::string(n == 0 ? "" : ", ") + "[" + std::to_string(pairs[n].first) + ", " +
               std::to_string(pairs[n].second) + "]";
    return out + "]";
}

std::string ExactCutEdgesJson(const Run& run) {
    const ExactCut& cut = run.Picture.Cut.Cut;
    // Both lists are written for every decided section, empty ones included, so a program can tell
    // an empty list from a section that was not decided, where the keys are absent.
    std::string out = ", \"vertices_on_plane\": [";
    for (size_t n = 0; n < cut.OnPlane.size(); ++n)
        out += (n == 0 ? "" : ", ") + std::to_string(cut.OnPlane[n]);
    out += "], \"edges_in_plane\": " + PairsJson(cut.Lying);
    return out;
}
#endif

} // namespace

std::string FactsText(const Run& run) {
    const Plane& p = run.Plane;
    std::string out = "Плоскость A·x + B·y + C·z + D = 0: A = " + ShortestDecimal(p.A) +
                      ", B = " + ShortestDecimal(p.B) + ", C = " + ShortestDecimal(p.C) +
                      ", D = " + ShortestDecimal(p.D) + "\n";
    const NoSection why = WhyNoSection(run);
    // Corners are listed even when there are too few for a section, so a touching plane still
    // shows where it touches.
    if (CornerCount(run) > 0) {
        out += "Вершины сечения в порядке рисования, в модели и на экране:\n";
        for (int n = 1; n <= CornerCount(run); ++n) {
            // The model point is reached through Corners, but Polygon.Points is already in drawing
            // order and takes n directly.
            const ModelPoint& c = run.Section.Points[run.Picture.Polygon.Corners[n]];
            out += "  " + std::to_string(n) + ". (" + ShortestDecimal(c.X) + ", " +
                   ShortestDecimal(c.Y) + ", " + ShortestDecimal(c.Z) + ") -> (" +
                   std::to_string(run.Picture.Polygon.Points[n].X) + ", " +
                   std::to_string(run.Picture.Polygon.Points[n].Y) + ")\n";
        }
        out += "Вершин: " + std::to_string(CornerCount(run)) + ", " + ShapeName(CornerCount(run)) +
               "\n";
    }
    if (why == HasSection) {
        out += "Площадь: " + Fixed(Area(run));
#if POLYSECTION_EXACT
        // The comparison is given the same ten digits that were just printed, so the exact value
        // appears exactly when it reads differently.
        if (ExactShown(run)) out += ExactAfter(Fixed(Area(run)), run.ExactAnswer.Area);
#endif
        out += "\nПериметр: " + Fixed(Perimeter(run));
#if POLYSECTION_EXACT
        if (ExactShown(run)) out += ExactAfter(Fixed(Perimeter(run)), run.ExactAnswer.Perimeter);
#endif
        out += "\n";
#if POLYSECTION_EXACT
        if (Kind(run) != ShapePlain) out += std::string("Вид: ") + KindName[Kind(run)] + "\n";
#endif
    } else {
        out += "Сечения нет: " + WhyText(run, why) + ".\n";
    }
#if POLYSECTION_EXACT
    if (run.ExactWanted) out += ExactFactsText(run, why);
#endif
#if POLYSECTION_EXACT
    // The exact lists replace the walk's list, and returning here keeps the heading from being
    // written twice.
    if (PlaneOnModel(run)) return out + ExactCutEdgesText(run);
#endif
    out += "Рассечённые рёбра:";
    const int cuts = CutCount(run);
    // The walk's edges are told by number even when the vertices have names.
    for (int n = 1; n <= cuts; ++n)
        out += (n == 1 ? " " : ", ") + std::to_string(run.Section.Edges[n][0]) + "–" +
               std::to_string(run.Section.Edges[n][1]);
    return out + (cuts == 0 ? " нет\n" : "\n");
}

std::string FactsJson(const Run& run, const std::string& model, bool edges) {
    const Plane& p = run.Plane;
    const NoSection why = WhyNoSection(run);
    std::string out =
        "{\"model\": " + JsonString(model) + ", \"plane\": {\"a\": " + ShortestDecimal(p.A) +
        ", \"b\": " + ShortestDecimal(p.B) + ", \"c\": " + ShortestDecimal(p.C) +
        ", \"d\": " + ShortestDecimal(p.D) +
        "}, \"section\": " + (why == HasSection ? "true" : "false") + ", \"reason\": " +
        (why == HasSection ? std::string("null") : JsonString(NoSectionKey[why]));
    out += ", \"corners\": [";
    for (int n = 1; n <= CornerCount(run); ++n) {
        const ModelPoint& c = run.Section.Points[run.Picture.Polygon.Corners[n]];
        out += std::string(n == 1 ? "" : ", ") + "{\"x\": " + ShortestDecimal(c.X) +
               ", \"y\": " + ShortestDecimal(c.Y) + ", \"z\": " + ShortestDecimal(c.Z) +
               ", \"screen\": [" + std::to_string(run.Picture.Polygon.Points[n].X) + ", " +
               std::to_string(run.Picture.Polygon.Points[n].Y) + "]}";
    }
    out += "], \"count\": " + std::to_string(CornerCount(run)) + ", \"shape\": ";
    // "count" may be 1 or 2 while the shape is null: a point or a segment is not called a section
    // here.
    out += why == HasSection ? JsonString(ShapeName(CornerCount(run))) : "null";
    out += ", \"shape_key\": ";
    out += why == HasSection ? JsonString(ShapeKey(CornerCount(run))) : "null";
#if POLYSECTION_EXACT
    // "kind" is absent when the section was not decided, and null when it was decided but has no
    // finer name or is no section.
    if (Decided(run)) {
        const ShapeKind kind = why == HasSection ? Kind(run) : ShapePlain;
        out += ", \"kind\": ";
        out += kind != ShapePlain ? JsonString(KindKey[kind]) : "null";
    }
#endif
    // Written with the shortest digits that read back as the same double, so a program loses
    // nothing; the ten digits of Fixed are for reading.
    out += ", \"area\": " + (why == HasSection ? DoubleText(Area(run)) : "null");
    out += ", \"perimeter\": " + (why == HasSection ? DoubleText(Perimeter(run)) : "null");
#if POLYSECTION_EXACT
    if (Decided(run)) out += ExactCutEdgesJson(run);
    // The else joins the block after the conditional part. In a build without exact arithmetic the
    // block stands alone and always runs.
    if (PlaneOnModel(run)) {
        out += ", \"cut_edges\": " + PairsJson(run.Picture.Cut.Cut.Crossed);
    } else
#endif
    {
        out += ", \"cut_edges\": [";
        const int cuts = CutCount(run);
        for (int n = 1; n <= cuts; ++n)
            out += std::string(n == 1 ? "" : ", ") + "[" + std::to_string(run.Section.Edges[n][0]) +
                   ", " + std::to_string(run.Section.Edges[n][1]) + "]";
        out += "]";
    }
    if (edges) {
        out += ", \"edges\": [";
        // The drawn edges count from 0, unlike the corners and the cut edges above.
        for (int e = 0; e < run.Picture.EdgeCount; ++e) {
            const DrawnEdge& d = run.Picture.Edges[e];
            out += std::string(e == 0 ? "" : ", ") + "{\"from\": " + std::to_string(d.From) +
                   ", \"to\": " + std::to_string(d.To) +
                   ", \"hidden\": " + (d.Hidden ? "true" : "false") + ", \"screen\": [[" +
                   std::to_string(d.A.X) + ", " + std::to_string(d.A.Y) + "], [" +
                   std::to_string(d.B.X) + ", " + std::to_string(d.B.Y) + "]]}";
        }
        out += "]";
    }
#if POLYSECTION_EXACT
    if (run.ExactWanted) out += ExactJson(run, why);
#endif
    // This ending is a contract: functions that add keys to a finished object cut off these two
    // bytes and write them again.
    return out + "}\n";
}

std::string ErrorFields(int code, const std::string& explanation) {
    // There are no braces and no comma at either end, so the same pair of keys fits into the
    // middle of both objects below.
    return "\"error\": " + std::to_string(code) + ", \"explanation\": " + JsonString(explanation);
}

std::string FailureJson(const std::string& model, int code, const std::string& explanation) {
    // A run that gave no facts still has "section", set to false, so a program can test that key
    // on every object it reads.
    return "{\"model\": " + JsonString(model) + ", " + ErrorFields(code, explanation) +
           ", \"section\": false}\n";
}

std::string WithErrorJson(const std::string& facts, int code, const std::string& explanation) {
    // The facts written before the error stay as they are and the error fields go last: {"a": 1}
    // becomes {"a": 1, "error": 5, "explanation": "..."}. The assert is gone when NDEBUG is
    // defined, so the caller has to pass a finished object.
    assert(facts.size() >= 2 && facts.compare(facts.size() - 2, 2, "}\n") == 0);
    return facts.substr(0, facts.size() - 2) + ", " + ErrorFields(code, explanation) + "}\n";
}
