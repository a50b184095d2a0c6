#include "statement_text.h"

#include "names.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

// How a textbook calls each solid: the opening «Дан куб» (its gender in «Дан»/«Дана») and
// the solid in the genitive, «сечение куба».
struct SolidWords {
    const char* Given;
    const char* Genitive;
};

SolidWords WordsOf(const SolidShape& solid) {
    switch (solid.Kind) {
    case SolidCube:
        return {"Дан куб", "куба"};
    case SolidBox:
        return {"Дан прямоугольный параллелепипед", "параллелепипеда"};
    case SolidPrism:
        return {"Дана правильная @ призма", "призмы"};
    case SolidPyramid:
        return {"Дана правильная @ пирамида", "пирамиды"};
    case SolidTetrahedron:
        return {"Дан правильный тетраэдр", "тетраэдра"};
    case SolidOctahedron:
        return {"Дан правильный октаэдр", "октаэдра"};
    }
    return {"", ""};
}

// The base's adjective in the feminine, 3 ... 9 sides.
const char* const BaseWords[] = {"треугольная",   "четырёхугольная", "пятиугольная",
                                 "шестиугольная", "семиугольная",    "восьмиугольная",
                                 "девятиугольная"};

// "X", "X и Y", "X, Y и Z".
std::string ListText(const std::vector<std::string>& items) {
    std::string out;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += k + 1 == items.size() ? " и " : ", ";
        out += items[k];
    }
    return out;
}

std::string PointName(const Statement& problem, int index) {
    return BookName(problem.Points[size_t(index)].Name);
}

// The solid's name as a book writes it: its vertices together, a pyramid's apex first
// (SABCD).
std::string SolidName(const SolidShape& solid) {
    std::vector<std::string> names = SolidNames(solid);
    if (solid.Kind == SolidPyramid) {
        names.insert(names.begin(), names.back());
        names.pop_back();
    }
    std::string out;
    for (const std::string& name : names) out += BookName(name);
    return out;
}

// The base as a noun: «квадрат», «правильный шестиугольник»; a base by corners «треугольник».
std::string BaseNoun(int sides, bool regular) {
    static const char* const Nouns[] = {"треугольник",   "четырёхугольник", "пятиугольник",
                                        "шестиугольник", "семиугольник",    "восьмиугольник",
                                        "девятиугольник"};
    if (!regular) return Nouns[sides - 3];
    return sides == 4 ? "квадрат" : std::string("правильный ") + Nouns[sides - 3];
}

std::string PlaneCorner(const std::array<Rational, 2>& corner) {
    return "(" + BookNumber(corner[0]) + "; " + BookNumber(corner[1]) + ")";
}

// A prism or a pyramid that is not regular: its base, its height, where its apex stands.
std::string IrregularSentence(const SolidShape& solid) {
    const bool prism = solid.Kind == SolidPrism;
    const std::vector<std::string> names = SolidNames(solid);
    std::string base;
    for (int k = 0; k < solid.Sides; ++k) base += BookName(names[size_t(k)]);
    std::string out = std::string(prism ? "Дана прямая призма " : "Дана пирамида ") +
                      SolidName(solid) + ", в основании которой лежит ";
    if (solid.Corners.empty()) {
        // The regular base, the apex above its vertex: that lateral edge is the height.
        const std::string edge = "S" + BookName(names[size_t(solid.ApexOver)]);
        return out + BaseNoun(solid.Sides, true) + " " + base + " со стороной " +
               BookNumber(solid.Sizes[0]) + ", а ребро " + edge +
               " перпендикулярно плоскости основания и равно " + BookNumber(solid.Sizes[1]) + ".";
    }
    // By corners: the height first, the corners in the base's own plane.
    std::vector<std::string> corners;
    for (int k = 0; k < solid.Sides; ++k)
        corners.push_back(BookName(names[size_t(k)]) + PlaneCorner(solid.Corners[size_t(k)]));
    out = std::string(prism ? "Дана прямая призма " : "Дана пирамида ") + SolidName(solid) +
          " с высотой " + BookNumber(solid.Sizes[1]) + ", в основании которой лежит " +
          BaseNoun(solid.Sides, false) + " " + base + " с вершинами " + ListText(corners);
    if (!prism)
        out += solid.HasApexPoint ? "; вершина S проектируется в точку " +
                                        PlaneCorner({solid.ApexPoint[0], solid.ApexPoint[1]})
                                  : "; вершина S проектируется в центр основания";
    return out + ".";
}

std::string SolidSentence(const SolidShape& solid) {
    if (!solid.Corners.empty() || solid.ApexOver >= 0) return IrregularSentence(solid);
    std::string given = WordsOf(solid).Given;
    if (const size_t at = given.find('@'); at != std::string::npos)
        given.replace(at, 1, BaseWords[solid.Sides - 3]);
    std::string out = given + " " + SolidName(solid);
    const Rational* size = solid.Sizes;
    switch (solid.Kind) {
    case SolidBox:
        out += " с рёбрами AB = " + BookNumber(size[0]) + ", AD = " + BookNumber(size[1]) +
               " и AA₁ = " + BookNumber(size[2]);
        break;
    case SolidPrism:
    case SolidPyramid:
        out += " со стороной основания " + BookNumber(size[0]) +
               (solid.ByEdge ? " и боковым ребром " : " и высотой ") + BookNumber(size[1]);
        break;
    default:
        out += " с ребром " + BookNumber(size[0]);
        break;
    }
    return out + ".";
}

std::string CoordinatesText(const Rational* coords) {
    return "(" + BookNumber(coords[0]) + "; " + BookNumber(coords[1]) + "; " +
           BookNumber(coords[2]) + ")";
}

// A point as the plane's list names it: its name, or its coordinates when it has none.
std::string PlacedName(const Statement& problem, int index) {
    const GivenPoint& point = problem.Points[size_t(index)];
    return point.Name.empty() ? CoordinatesText(point.Coords) : BookName(point.Name);
}

// What the segment between two points is on the solid: one of its edges or not.
bool OnEdge(const Statement& problem, int from, int to) {
    const GivenPoint &a = problem.Points[size_t(from)], &b = problem.Points[size_t(to)];
    return a.Kind == GivenVertex && b.Kind == GivenVertex &&
           IsSolidEdge(problem.Solid, a.Vertex, b.Vertex);
}

// «с вершиной A₁» or «с точкой M»: the point another one is the same as.
std::string SameAs(const Statement& problem, int index) {
    const bool vertex = problem.Points[size_t(index)].Kind == GivenVertex;
    return (vertex ? "с вершиной " : "с точкой ") + PointName(problem, index);
}

// Whether the points, in order, are the vertices of one face: each next to the one after it
// along an edge, round to the first (an octahedron's middle square is no face).
bool IsFace(const Statement& problem, const std::vector<int>& of) {
    if (problem.Solid.Kind == SolidOctahedron) return false;
    for (size_t k = 0; k < of.size(); ++k)
        if (!OnEdge(problem, of[k], of[(k + 1) % of.size()])) return false;
    return true;
}

// m : n in the least whole numbers, both non-negative.
void WholeRatio(const Rational& m, const Rational& n, Integer& a, Integer& b) {
    const Integer common = lcm(denominator(m), denominator(n));
    a = numerator(m) * (common / denominator(m));
    b = numerator(n) * (common / denominator(n));
    const Integer divisor = gcd(a, b);
    assert(divisor != 0);
    a /= divisor;
    b /= divisor;
}

// What is said of one point. Points of one Group said one after another share a sentence:
// «Точки M, N и K — середины рёбер AA₁, BC и CD.»; a point of no group has a sentence of
// its own (Alone, after «Точка M »).
enum Group { GroupNone, GroupEdgeMiddle, GroupSegmentMiddle };

struct Clause {
    Group Kind = GroupNone;
    std::string Object; // of a group: the edge or segment, «AA₁»
    std::string Alone; // else: the rest of the sentence, «делит ребро CD в отношении 1 : 2, …»
};

Clause ClauseOf(const Statement& problem, const GivenPoint& point) {
    Clause clause;
    switch (point.Kind) {
    case GivenVertex:
        break;
    case GivenAlias:
        clause.Alone = "совпадает " + SameAs(problem, point.From);
        break;
    case GivenOnSegment: {
        const bool edge = OnEdge(problem, point.From, point.To);
        const std::string from = PointName(problem, point.From);
        const std::string segment = from + PointName(problem, point.To);
        const std::string name = BookName(point.Name), to = PointName(problem, point.To);
        if (sign(point.M) * sign(point.N) < 0) {
            // On the line past the end the larger part reaches: XK : KY in lengths.
            Integer a, b;
            WholeRatio(abs(point.M), abs(point.N), a, b);
            const bool pastTo = abs(point.M) > abs(point.N);
            clause.Alone = std::string("лежит на продолжении ") + (edge ? "ребра " : "отрезка ") +
                           segment + " за точку " + (pastTo ? to : from) + ", " + from + name +
                           " : " + name + to + " = " + IntegerText(a) + " : " + IntegerText(b);
        } else if (sign(point.M) == 0 || sign(point.N) == 0) {
            clause.Alone =
                "совпадает " + SameAs(problem, sign(point.M) == 0 ? point.From : point.To);
        } else if (point.M == point.N) {
            clause.Kind = edge ? GroupEdgeMiddle : GroupSegmentMiddle;
            clause.Object = segment;
        } else {
            Integer a, b;
            WholeRatio(abs(point.M), abs(point.N), a, b);
            clause.Alone = std::string("делит ") + (edge ? "ребро " : "отрезок ") + segment +
                           " в отношении " + IntegerText(a) + " : " + IntegerText(b) +
                           ", считая от " + from;
        }
        break;
    }
    case GivenCoordinates:
        clause.Alone = "имеет координаты " + CoordinatesText(point.Coords);
        break;
    case GivenCentroid: {
        std::string points;
        for (int of : point.Of) points += PointName(problem, of);
        if (point.Of.size() == 2) {
            clause.Kind =
                OnEdge(problem, point.Of[0], point.Of[1]) ? GroupEdgeMiddle : GroupSegmentMiddle;
            clause.Object = points;
        } else if (point.Of.size() == 3) {
            clause.Alone = "— точка пересечения медиан треугольника " + points;
        } else {
            clause.Alone = std::string("— центр ") +
                           (IsFace(problem, point.Of) ? "грани " : "многоугольника ") + points;
        }
        break;
    }
    case GivenMeet:
        clause.Alone = "— точка пересечения прямых " + PointName(problem, point.Of[0]) +
                       PointName(problem, point.Of[1]) + " и " + PointName(problem, point.Of[2]) +
                       PointName(problem, point.Of[3]);
        break;
    }
    return clause;
}

// The group's sentence for its points, one or several.
std::string GroupSentence(Group kind, const std::vector<std::string>& points,
                          const std::vector<std::string>& objects) {
    const bool one = points.size() == 1;
    const char* const noun =
        kind == GroupEdgeMiddle ? (one ? "ребра" : "рёбер") : (one ? "отрезка" : "отрезков");
    return std::string(one ? "Точка " : "Точки ") + ListText(points) +
           (one ? " — середина " : " — середины ") + noun + " " + ListText(objects) + ".";
}

// The sentences of the named points, in their order.
std::string PointSentences(const Statement& problem) {
    std::string out;
    Group open = GroupNone;
    std::vector<std::string> points, objects;
    auto close = [&]() {
        if (open != GroupNone) out += " " + GroupSentence(open, points, objects);
        open = GroupNone;
        points.clear();
        objects.clear();
    };
    for (size_t i = 0; i < problem.Points.size(); ++i) {
        const GivenPoint& point = problem.Points[i];
        // The solid's vertices are named by the solid, the plane's nameless points by it.
        if (point.Kind == GivenVertex || point.Name.empty()) continue;
        const Clause clause = ClauseOf(problem, point);
        if (clause.Kind != open) close();
        if (clause.Kind == GroupNone) {
            out += " Точка " + BookName(point.Name) + " " + clause.Alone + ".";
            continue;
        }
        open = clause.Kind;
        points.push_back(BookName(point.Name));
        objects.push_back(clause.Object);
    }
    close();
    return out;
}

std::string PlaneSentence(const Statement& problem) {
    const std::string solid = WordsOf(problem.Solid).Genitive;
    bool named = true;
    std::vector<std::string> points;
    for (int index : problem.Plane) {
        named = named && !problem.Points[size_t(index)].Name.empty();
        points.push_back(PlacedName(problem, index));
    }
    if (problem.Way != PlaneThrough) {
        std::string through, along;
        for (int index : problem.Through) through += PointName(problem, index);
        for (int index : problem.Along) along += PointName(problem, index);
        const bool toLine = problem.Along.size() == 2;
        const bool edge = toLine && OnEdge(problem, problem.Along[0], problem.Along[1]);
        return " Постройте сечение " + solid + " плоскостью, проходящей через " +
               (problem.Through.size() == 1 ? "точку " : "прямую ") + through +
               (problem.Way == PlaneParallel ? " параллельно " : " перпендикулярно ") +
               (toLine ? (edge ? "ребру " : "прямой ") : "плоскости ") + along +
               ", и найдите его площадь.";
    }
    std::string plane = " плоскостью ";
    if (named)
        plane += points[0] + points[1] + points[2];
    else
        plane = " плоскостью, проходящей через точки " + ListText(points) + ",";
    return " Постройте сечение " + solid + plane + " и найдите его площадь.";
}

} // namespace

std::string BookNumber(const Rational& value) {
    const std::string minus = sign(value) < 0 ? "−" : "";
    const Rational size = abs(value);
    // A denominator of twos and fives only is a finite decimal, written with a comma.
    Integer rest = denominator(size);
    int twos = 0, fives = 0;
    while (rest % 2 == 0) rest /= 2, ++twos;
    while (rest % 5 == 0) rest /= 5, ++fives;
    if (rest != 1) return minus + RationalText(size);
    const int places = std::max(twos, fives);
    const Integer scale = pow(Integer(10), unsigned(places));
    const Integer digits = numerator(size) * (scale / denominator(size));
    std::string text = IntegerText(digits);
    if (places == 0) return minus + text;
    if (text.size() <= size_t(places)) text.insert(0, size_t(places) + 1 - text.size(), '0');
    text.insert(text.size() - size_t(places), ",");
    return minus + text;
}

bool IsSolidEdge(const SolidShape& solid, int from, int to) {
    if (from > to) std::swap(from, to);
    const int n = solid.Sides;
    // On a ring of count vertices from first: neighbours, the last one next to the first.
    auto ring = [](int first, int count, int a, int b) {
        return a >= first && b < first + count && (b - a == 1 || b - a == count - 1);
    };
    switch (solid.Kind) {
    case SolidCube:
    case SolidBox:
    case SolidPrism:
        return ring(1, n, from, to) || ring(n + 1, n, from, to) || (to - from == n && from <= n);
    case SolidPyramid:
        return ring(1, n, from, to) || (to == n + 1 && from <= n);
    case SolidTetrahedron:
        return from != to && to <= 4;
    case SolidOctahedron:
        return ring(1, 4, from, to) || (from <= 4 && (to == 5 || to == 6));
    }
    return false;
}

std::string StatementText(const Statement& problem) {
    if (!problem.HasSolid) return "";
    std::string out = SolidSentence(problem.Solid) + PointSentences(problem);
    if (problem.HasPlane) out += PlaneSentence(problem);
    return out;
}
