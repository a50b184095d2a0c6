// A problem's texts from the command line, from any bytes: the first line as --solid (or, when
// it is no solid, as --names), each further line but the last as --point, the last as --plane;
// then the solid built and the plane put in place. A refused text must say where it went wrong
// within the text; an accepted one must give a model the tables hold.
#include "exact_model.h"
#include "fuzz_model.h"
#include "given.h"
#include "model.h"
#include "names.h"
#include "runerror.h"
#include "solid.h"
#include "statement.h"
#include "steps.h"

#include <string>
#include <vector>

namespace {

void CheckFault(const std::string& text, const TextFault& fault) {
    // Places count from 1, and one past the end is allowed for a text that stops too early: for a
    // text of 3 bytes 1 to 4 pass, for an empty one only 1.
    if (fault.At < 1 || fault.At > text.size() + 1) Finding("a fault placed outside its text");
    if (fault.Why.empty()) Finding("a fault without a reason");
}

// Each point may refer only to points before it in the list, which rules out cycles and lets the
// points be worked out in one pass from the front.
void CheckPoints(const Statement& problem) {
    for (size_t i = 0; i < problem.Points.size(); ++i) {
        const GivenPoint& p = problem.Points[i];
        const bool refers = p.Kind == GivenAlias || p.Kind == GivenOnSegment;
        if (refers && (p.From < 0 || size_t(p.From) >= i)) Finding("a point refers forward");
        if (p.Kind == GivenOnSegment && (p.To < 0 || size_t(p.To) >= i))
            Finding("a segment's end refers forward");
        // The parts of the ratio may not cancel: M = 1 with N = -1 sums to 0 and leaves no finite
        // point.
        if (p.Kind == GivenOnSegment && sign(p.M + p.N) == 0) Finding("a point at infinity");
        for (int of : p.Of)
            if (of < 0 || size_t(of) >= i) Finding("a centre or a meeting refers forward");
        if ((p.Kind == GivenCentroid && p.Of.size() < 2) ||
            (p.Kind == GivenMeet && p.Of.size() != 4))
            Finding("a centre or a meeting of too few points");
    }
    const auto inside = [&](int point) {
        return point >= 0 && size_t(point) < problem.Points.size();
    };
    if (problem.HasPlane && problem.Way == PlaneThrough)
        for (int point : problem.Plane)
            if (!inside(point)) Finding("a plane point outside the points");
    if (problem.HasPlane && problem.Way != PlaneThrough) {
        // Any way other than PlaneThrough takes one or two points in Through and two or three in
        // Along.
        if (problem.Through.empty() || problem.Through.size() > 2 || problem.Along.size() < 2 ||
            problem.Along.size() > 3)
            Finding("a plane by a way with the wrong number of points");
        for (const std::vector<int>* points : {&problem.Through, &problem.Along})
            for (int point : *points)
                if (!inside(point)) Finding("a plane's point outside the points");
    }
}

// Builds the solid first, since the plane's points are placed on its vertices. A solid that
// BuildSolid refuses ends the check quietly, and without a plane only the vertex count and names
// are checked.
void Place(Statement& problem) {
    ResetRun();
    ResetExactModel();
    ExactWanted = true;
    if (!BuildSolid(problem.Solid)) return;
    if (VertexCount < 1 || VertexCount > MaxVertices) Finding("a solid outside the tables");
    for (int i = 1; i <= VertexCount; ++i)
        if (NameLength(VertexNames[i], 0) == 0) Finding("a vertex without a name");
    if (!problem.HasPlane) return;
    // The global borrows the caller's local statement. It is cleared below, also after a
    // RuntimeError, so that no pointer to a dead object is left for the next input.
    GivenProblem = &problem;
    try {
        PlaceGivenPoints();
    } catch (const RuntimeError& error) {
        if (error.Code != 205) Finding("a plane point ended with a code other than 205");
    }
    GivenProblem = nullptr;
    CheckValues();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starting with one empty line keeps lines[0] and lines.back() valid for empty input. A final
    // newline adds an empty last line: "a\nb\n" gives "a", "b" and "", so "b" is read as a point
    // and "" as the plane.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += char(data[i]);
    }
    Statement problem;
    TextFault fault;
    std::vector<std::string> names;
    if (ParseSolid(lines[0], problem.Solid, fault)) {
        problem.HasSolid = true;
        names = SolidNames(problem.Solid);
    } else {
        CheckFault(lines[0], fault);
        if (!ParseNames(lines[0], names, fault)) CheckFault(lines[0], fault);
    }
    // The names become the first points, so this comes before the point lines that may refer to
    // them.
    AddVertexPoints(problem, names);
    // A refused line is checked for its fault and the loop goes on, so later lines meet a
    // statement without that point.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        if (!ParsePoint(lines[i], problem, fault)) CheckFault(lines[i], fault);
    if (lines.size() > 1 && !ParsePlane(lines.back(), problem, fault))
        CheckFault(lines.back(), fault);
    // Runs after refusals too, so whatever the parsers left in the statement must still hold
    // together.
    CheckPoints(problem);
    if (problem.HasSolid) Place(problem);
    return 0;
}
