/*
 * Lists a posed problem's statement, vertices and named points, as plain text or as one JSON
 * object. Vertices and Points gather the model's global tables into Place records of ready
 * strings, and PlacesText and PlacesJson only lay these out, so both forms show the same names and
 * numbers. The tables must be filled before either is called.
 */
#include "task_facts.h"

#include "decimal.h"
#include "exact_model.h"
#include "model.h"
#include "names.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

// A statement, a name or an exact number holds no quote, backslash or control character:
// each goes into a JSON string as it is.
std::string Quoted(const std::string& text) {
    // Taking the byte as unsigned char matters: UTF-8 bytes of Russian text would be negative in a
    // signed char and pass for control characters. Nothing is escaped here, and NDEBUG removes the
    // check.
    assert(std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }));
    return "\"" + text + "\"";
}

// The coordinate exactly where the model's values are exact, else the Real drawn.
std::string Coordinate(const Surd& exact, Real near) {
    // One flag decides for the whole model, so exact and decimal coordinates are not mixed in a
    // list.
    return ExactKnown ? SurdText(exact) : ShortestDecimal(near);
}

struct Place {
    std::string Name; // as the book writes it, A₁
    std::string X, Y, Z;
};

std::vector<Place> Vertices() {
    std::vector<Place> places;
    // The vertex tables are read from index 1 to VertexCount inclusive, unlike ProblemPoints,
    // which starts at 0.
    for (int v = 1; v <= VertexCount; ++v) {
        const SurdPoint& e = ExactVertices[v];
        places.push_back({BookName(VertexNames[v]), Coordinate(e.X, VertexX[v]),
                          Coordinate(e.Y, VertexY[v]), Coordinate(e.Z, VertexZ[v])});
    }
    return places;
}

// exact must have an entry for each of ProblemPoints, in the same order; with no points it is not
// touched.
std::vector<Place> Points(const SurdPoint* exact) {
    std::vector<Place> places;
    for (size_t k = 0; k < ProblemPoints.size(); ++k) {
        const ModelPoint& at = ProblemPoints[k].At;
        places.push_back({BookName(ProblemPoints[k].Name), Coordinate(exact[k].X, at.X),
                          Coordinate(exact[k].Y, at.Y), Coordinate(exact[k].Z, at.Z)});
    }
    return places;
}

std::string PlacesText(const char* title, const std::vector<Place>& places) {
    std::string out = std::string(title) + ":\n";
    for (const Place& p : places)
        out += "  " + p.Name + " (" + p.X + ", " + p.Y + ", " + p.Z + ")\n";
    return out;
}

std::string PlacesJson(const std::vector<Place>& places) {
    std::string out = "[";
    for (size_t k = 0; k < places.size(); ++k) {
        const Place& p = places[k];
        out += std::string(k == 0 ? "" : ", ") + "{\"name\": " + Quoted(p.Name) +
               ", \"x\": " + Quoted(p.X) + ", \"y\": " + Quoted(p.Y) + ", \"z\": " + Quoted(p.Z) +
               "}";
    }
    return out + "]";
}

} // namespace

std::string TaskFactsText(const std::string& statement, const SurdPoint* exact) {
    std::string out = statement + "\n" + PlacesText("Вершины", Vertices());
    // Without named points the heading is left out, while the JSON form keeps "points" as [].
    if (!ProblemPoints.empty()) out += PlacesText("Точки", Points(exact));
    return out;
}

std::string TaskFactsJson(const std::string& model, const std::string& statement,
                          const SurdPoint* exact) {
    return "{\"model\": " + Quoted(model) + ", \"statement\": " + Quoted(statement) +
           ", \"task\": true, \"vertices\": " + PlacesJson(Vertices()) +
           ", \"points\": " + PlacesJson(Points(exact)) + "}\n";
}

std::string WithStatementJson(const std::string& facts, const std::string& statement) {
    assert(facts.size() >= 2 && facts.compare(facts.size() - 2, 2, "}\n") == 0);
    // The closing brace and line feed are cut off and put back after the new member: {"a": 1}
    // becomes {"a": 1, "statement": null}. The added text starts with a comma, so facts must
    // already have a member.
    return facts.substr(0, facts.size() - 2) +
           ", \"statement\": " + (statement.empty() ? "null" : Quoted(statement)) + "}\n";
}
