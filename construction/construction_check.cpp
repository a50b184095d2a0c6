/*
 * Replays a construction step by step against the exact geometry and gives back the first fault as
 * Russian text, or an empty string. The vertices and the three plane points are known at the
 * start; a step that builds a point adds it to the same map, so a step can use only what earlier
 * ones made. Sides are gathered on the way and at the end matched with the section that
 * ProblemSection works out without looking at the steps.
 */
#include "construction.h"

#include "space.h"

#include <map>

namespace {

struct Checker {
    const ConstructionProblem& Problem;
    ExactPlane Section;
    // Grows as the steps run: a name missing here has not been built yet.
    std::map<std::string, SurdPoint> Points;
    // Keyed by FaceName, so a face stored as AA1B1B is not found as A1B1BA.
    std::map<std::string, int> Faces;
};

bool Find(const Checker& c, const std::string& name, SurdPoint& out) {
    const auto found = c.Points.find(name);
    if (found == c.Points.end()) return false;
    out = found->second;
    return true;
}

// Empty, or what is wrong with the point name on the face face of the section.
std::string OnFace(const Checker& c, const std::string& name, int face, bool inSolid) {
    SurdPoint p;
    if (!Find(c, name, p)) return "точка " + name + " не построена";
    if (Side(FacePlane(c.Problem, face), p) != 0) return name + " не в плоскости грани";
    if (Side(c.Section, p) != 0) return name + " не в плоскости сечения";
    // In the face's plane and within the solid together mean on the face itself, edges included.
    // Lines pass inSolid as false, since their points may be traces.
    if (inSolid && !InSolid(c.Problem, p)) return name + " вне тела";
    return "";
}

std::string Define(Checker& c, const std::string& name, const SurdPoint& at) {
    // A name is bound once: rebinding it would move a point that earlier steps were checked
    // against.
    if (c.Points.count(name) != 0) return "имя " + name + " уже занято";
    c.Points[name] = at;
    return "";
}

using Segment = std::pair<SurdPoint, SurdPoint>;

// A side has no direction, so AB and BA count as one.
bool SameSegment(const Segment& a, const Segment& b) {
    return (Same(a.first, b.first) && Same(a.second, b.second)) ||
           (Same(a.first, b.second) && Same(a.second, b.first));
}

std::string CheckStep(Checker& c, const ConstructionStep& step, std::vector<Segment>& sides) {
    const auto face = c.Faces.find(step.Face);
    if (step.Kind != ConstructClosed && face == c.Faces.end()) return "нет грани " + step.Face;
    const int f = step.Kind != ConstructClosed ? face->second : -1;
    std::string fault;
    SurdPoint a, b;
    switch (step.Kind) {
    case ConstructSide:
    case ConstructLine: {
        const bool side = step.Kind == ConstructSide;
        if (!(fault = OnFace(c, step.A, f, side)).empty() ||
            !(fault = OnFace(c, step.B, f, side)).empty())
            return fault;
        Find(c, step.A, a);
        Find(c, step.B, b);
        // Two names may stand for one point, as when a plane point sits on a vertex, and one point
        // fixes no line.
        if (Same(a, b)) return "концы совпадают";
        if (side) sides.push_back({a, b});
        return "";
    }
    case ConstructPoint: {
        SurdPoint p[2][2];
        const ExactPlane plane = FacePlane(c.Problem, f);
        for (int l = 0; l < 2; ++l)
            for (int e = 0; e < 2; ++e) {
                if (!Find(c, step.Lines[l][e], p[l][e]))
                    return "точка " + step.Lines[l][e] + " не построена";
                // The ends need only the face's plane, since one of the lines may be an edge's;
                // the section's plane is tested on the meeting point instead.
                if (Side(plane, p[l][e]) != 0) return step.Lines[l][e] + " не в плоскости грани";
            }
        SurdPoint meet;
        if (!Meet(p[0][0], p[0][1], p[1][0], p[1][1], meet)) return "прямые не пересекаются";
        if (!Same(meet, step.At)) return "прямые пересекаются не в " + step.Name;
        if (Side(c.Section, meet) != 0) return step.Name + " не в плоскости сечения";
        // Equal values mean the flag is wrong either way: a trace that is not outside the solid,
        // or a point outside it not marked as a trace.
        if (step.Trace == InSolid(c.Problem, meet)) return "след " + step.Name + " не вне тела";
        if (step.New) return Define(c, step.Name, meet);
        if (!Find(c, step.Name, a) || !Same(a, meet)) return step.Name + " не там";
        return "";
    }
    case ConstructParallel: {
        if (!(fault = OnFace(c, step.A, f, true)).empty()) return fault;
        // B is entered before it is tested because OnFace looks it up by name; the tests below
        // then apply to At.
        if (step.New && !(fault = Define(c, step.B, step.At)).empty()) return fault;
        if (!(fault = OnFace(c, step.B, f, true)).empty()) return fault;
        SurdPoint u, v;
        if (!Find(c, step.ParallelTo[0], u) || !Find(c, step.ParallelTo[1], v) || Same(u, v))
            return "нет прямой " + step.ParallelTo[0] + step.ParallelTo[1];
        Find(c, step.A, a);
        Find(c, step.B, b);
        // The cross product is zero for the same or the opposite direction, and also when A and B
        // coincide, so that case is refused first.
        if (Same(a, b) || !IsZero(Cross(Minus(b, a), Minus(v, u)))) return "стороны не параллельны";
        sides.push_back({a, b});
        return "";
    }
    // Corners can be compared only with the whole section, which CheckConstruction does after its
    // loop.
    case ConstructClosed:
        return "";
    }
    return "";
}

} // namespace

std::string CheckConstruction(const ConstructionProblem& problem,
                              const std::vector<ConstructionStep>& steps) {
    Checker c{problem, PlaneOfPoints(problem.Plane[0], problem.Plane[1], problem.Plane[2]), {}, {}};
    for (size_t v = 0; v < problem.Vertices.size(); ++v)
        c.Points[problem.Names[v]] = problem.Vertices[v];
    // Plain assignment rather than Define, as a plane point may bear the name of a vertex already
    // entered.
    for (int k = 0; k < 3; ++k) c.Points[problem.PlaneNames[k]] = problem.Plane[k];
    for (size_t f = 0; f < problem.Faces.size(); ++f) c.Faces[FaceName(problem, int(f))] = int(f);
    const ExactCut cut = ProblemSection(problem);
    if (cut.Kind != CutPolygon) return "сечение — не многоугольник";
    std::vector<Segment> sides;
    for (size_t n = 0; n < steps.size(); ++n) {
        const std::string fault = CheckStep(c, steps[n], sides);
        if (!fault.empty()) return "шаг " + std::to_string(n + 1) + ": " + fault;
        // Fails when just one side holds: a closing step before the end, or a last step of another
        // kind.
        if ((steps[n].Kind == ConstructClosed) != (n + 1 == steps.size()))
            return "сечение названо не последним шагом";
    }
    if (steps.empty()) return "нет шагов";
    // The sides drawn are the section's, each once.
    const std::vector<ExactCorner>& corners = cut.Corners;
    // Equal counts, with one match for each section side below, leave no room for a stray or
    // repeated side.
    if (sides.size() != corners.size()) return "сторон проведено не столько, сколько у сечения";
    for (size_t k = 0; k < corners.size(); ++k) {
        const Segment side{corners[k].Point, corners[(k + 1) % corners.size()].Point};
        int drawn = 0;
        for (const Segment& s : sides) drawn += SameSegment(s, side);
        if (drawn != 1) return "сторона сечения проведена не один раз";
    }
    // The section named: its corners in its order, either way round.
    const std::vector<std::string>& named = steps.back().Corners;
    if (named.size() != corners.size()) return "у сечения не те вершины";
    std::vector<SurdPoint> at;
    for (const std::string& name : named) {
        SurdPoint p;
        if (!Find(c, name, p)) return "точка " + name + " не построена";
        at.push_back(p);
    }
    const size_t n = corners.size();
    for (size_t shift = 0; shift < n; ++shift)
        for (int way : {1, -1}) {
            bool all = true;
            for (size_t k = 0; k < n && all; ++k)
                all = Same(at[(shift + n + way * int(k) % int(n)) % n], corners[k].Point);
            if (all) return "";
        }
    return "вершины сечения названы не по порядку";
}
