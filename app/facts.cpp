#include "facts.h"

#include "decimal.h"
#include "double_text.h"
#include "model.h"
#include "picture.h"
#include "utf8.h"

#include <charconv>
#include <cmath>

namespace {

enum NoSection { HasSection, NoPlane, PlaneMisses, FewCorners };

struct Vector3 {
    double X, Y, Z;
};

Vector3 Corner(int n) {
    const ModelPoint& p = SectionPoints[PolygonCorners[n]];
    return {ToDouble(p.X), ToDouble(p.Y), ToDouble(p.Z)};
}

Vector3 Minus(Vector3 a, Vector3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

double Length(Vector3 v) {
    return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

// After BuildSectionPolygon SectionCount is the number of distinct corners.
int CornerCount() {
    return SectionCount;
}

NoSection WhyNoSection() {
    const PlaneCoefficients& p = CuttingPlane;
    if (p.A == Real(0) && p.B == Real(0) && p.C == Real(0)) return NoPlane;
    if (CornerCount() == 0) return PlaneMisses;
    if (CornerCount() < 3) return FewCorners;
    return HasSection;
}

// Half the length of the sum of the corners' cross products: the area of a flat polygon in
// space, whatever plane it lies in.
double Area() {
    Vector3 sum{0, 0, 0};
    const Vector3 first = Corner(1);
    for (int n = 2; n < CornerCount(); ++n) {
        Vector3 a = Minus(Corner(n), first), b = Minus(Corner(n + 1), first);
        sum.X += a.Y * b.Z - a.Z * b.Y;
        sum.Y += a.Z * b.X - a.X * b.Z;
        sum.Z += a.X * b.Y - a.Y * b.X;
    }
    return Length(sum) / 2;
}

double Perimeter() {
    double sum = 0;
    for (int n = 1; n <= CornerCount(); ++n)
        sum += Length(Minus(Corner(n % CornerCount() + 1), Corner(n)));
    return sum;
}

std::string ShapeName(int corners) {
    static const char* const Names[] = {
        "", "точка", "отрезок", "треугольник", "четырёхугольник", "пятиугольник", "шестиугольник"};
    if (corners < 7) return Names[corners];
    return std::to_string(corners) + "-угольник";
}

// The walk's cut edges, in the order cut, repeats of a corner included: every entry it wrote.
int CutCount() {
    int n = 0;
    while (n < MaxSectionPoints && SectionEdges[n + 1][0] != 0) ++n;
    return n;
}


std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

const char* const NoSectionText[] = {
    "",
    "три точки плоскости лежат на одной прямой, плоскость не задана",
    "плоскость не пересекает многогранник",
    "у сечения меньше трёх различных вершин",
};

const char* const NoSectionKey[] = {"", "collinear", "misses", "few_corners"};

// A path need not be UTF-8, a JSON text must: a byte that is not becomes U+FFFD.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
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

} // namespace

std::string FactsText() {
    const PlaneCoefficients& p = CuttingPlane;
    std::string out = "Плоскость A·x + B·y + C·z + D = 0: A = " + ShortestDecimal(p.A) +
                      ", B = " + ShortestDecimal(p.B) + ", C = " + ShortestDecimal(p.C) +
                      ", D = " + ShortestDecimal(p.D) + "\n";
    const NoSection why = WhyNoSection();
    if (CornerCount() > 0) {
        out += "Вершины сечения в порядке рисования, в модели и на экране:\n";
        for (int n = 1; n <= CornerCount(); ++n) {
            const ModelPoint& c = SectionPoints[PolygonCorners[n]];
            out += "  " + std::to_string(n) + ". (" + ShortestDecimal(c.X) + ", " +
                   ShortestDecimal(c.Y) + ", " + ShortestDecimal(c.Z) + ") -> (" +
                   std::to_string(PolygonPoints[n].X) + ", " + std::to_string(PolygonPoints[n].Y) +
                   ")\n";
        }
        out += "Вершин: " + std::to_string(CornerCount()) + ", " + ShapeName(CornerCount()) + "\n";
    }
    if (why == HasSection) {
        out += "Площадь: " + Fixed(Area()) + "\n";
        out += "Периметр: " + Fixed(Perimeter()) + "\n";
    } else {
        out += std::string("Сечения нет: ") + NoSectionText[why] + ".\n";
    }
    out += "Рассечённые рёбра:";
    const int cuts = CutCount();
    for (int n = 1; n <= cuts; ++n)
        out += (n == 1 ? " " : ", ") + std::to_string(SectionEdges[n][0]) + "–" +
               std::to_string(SectionEdges[n][1]);
    return out + (cuts == 0 ? " нет\n" : "\n");
}

std::string FactsJson(const std::string& model, bool edges) {
    const PlaneCoefficients& p = CuttingPlane;
    const NoSection why = WhyNoSection();
    std::string out =
        "{\"model\": " + JsonString(model) + ", \"plane\": {\"a\": " + ShortestDecimal(p.A) +
        ", \"b\": " + ShortestDecimal(p.B) + ", \"c\": " + ShortestDecimal(p.C) +
        ", \"d\": " + ShortestDecimal(p.D) +
        "}, \"section\": " + (why == HasSection ? "true" : "false") + ", \"reason\": " +
        (why == HasSection ? std::string("null") : JsonString(NoSectionKey[why]));
    out += ", \"corners\": [";
    for (int n = 1; n <= CornerCount(); ++n) {
        const ModelPoint& c = SectionPoints[PolygonCorners[n]];
        out += std::string(n == 1 ? "" : ", ") + "{\"x\": " + ShortestDecimal(c.X) +
               ", \"y\": " + ShortestDecimal(c.Y) + ", \"z\": " + ShortestDecimal(c.Z) +
               ", \"screen\": [" + std::to_string(PolygonPoints[n].X) + ", " +
               std::to_string(PolygonPoints[n].Y) + "]}";
    }
    out += "], \"count\": " + std::to_string(CornerCount()) + ", \"shape\": ";
    out += why == HasSection ? JsonString(ShapeName(CornerCount())) : "null";
    out += ", \"area\": " + (why == HasSection ? DoubleText(Area()) : "null");
    out += ", \"perimeter\": " + (why == HasSection ? DoubleText(Perimeter()) : "null");
    out += ", \"cut_edges\": [";
    const int cuts = CutCount();
    for (int n = 1; n <= cuts; ++n)
        out += std::string(n == 1 ? "" : ", ") + "[" + std::to_string(SectionEdges[n][0]) + ", " +
               std::to_string(SectionEdges[n][1]) + "]";
    out += "]";
    if (edges) {
        out += ", \"edges\": [";
        for (int e = 0; e < DrawnEdgeCount; ++e) {
            const DrawnEdge& d = DrawnEdges[e];
            out += std::string(e == 0 ? "" : ", ") + "{\"from\": " + std::to_string(d.From) +
                   ", \"to\": " + std::to_string(d.To) +
                   ", \"hidden\": " + (d.Hidden ? "true" : "false") + ", \"screen\": [[" +
                   std::to_string(d.A.X) + ", " + std::to_string(d.A.Y) + "], [" +
                   std::to_string(d.B.X) + ", " + std::to_string(d.B.Y) + "]]}";
        }
        out += "]";
    }
    return out + "}\n";
}
