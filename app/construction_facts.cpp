/*
 * Turns the run's exact solid and its three plane points into a construction problem, has
 * Construct solve it, and renders the resulting steps either as numbered text or as a JSON list
 * spliced into a facts object. Both public functions go through OfTheRun, so for one run they tell
 * the same steps or the same reason for having none. Nothing is kept between calls: the
 * construction is built anew each time.
 */
#include "construction_facts.h"

#include "construction.h"
#include "double_text.h"
#include "exact_model.h"
#include "facts.h"
#include "names.h"
#include "steps.h"

#include <cassert>

namespace {

// Both refusals come back as a Construction with Found false and the reason in Why, so a caller
// tests one flag whether the problem was never posed or Construct itself gave up.
Construction OfTheRun(const Run& run, const Statement& problem) {
    if (!run.Exact.Known) return {false, "точные координаты вершин тела неизвестны", {}};
    if (problem.Way != PlaneThrough)
        return {false, "плоскость задана не тремя точками, а строится только такая", {}};
    ConstructionProblem given;
    // The run counts vertices and plane points from 1, the problem from 0, so vertex 1 lands at
    // index 0. Vertices and Names grow together and must keep the same index.
    for (int v = 1; v <= run.Model.VertexCount; ++v) {
        given.Vertices.push_back(run.Exact.Vertices[v]);
        given.Names.push_back(run.Model.VertexNames[v]);
    }
    given.Faces = SolidFaces(problem.Solid);
    for (int k = 0; k < 3; ++k) {
        given.Plane[k] = run.Exact.PlanePoints[k + 1];
        given.PlaneNames[k] = run.Model.PlanePointNames[k + 1];
    }
    for (const GivenPoint& point : problem.Points) given.Taken.push_back(point.Name);
    return Construct(given);
}

std::string Names(const std::string& a, const std::string& b) {
    return "[" + JsonString(a) + ", " + JsonString(b) + "]";
}

std::string At(const SurdPoint& p) {
    return "[" + DoubleText(ToDouble(p.X)) + ", " + DoubleText(ToDouble(p.Y)) + ", " +
           DoubleText(ToDouble(p.Z)) + "]";
}

std::string StepJson(const ConstructionStep& step) {
    std::string out = "{\"text\": " + JsonString(step.Text) + ", \"kind\": ";
    switch (step.Kind) {
    case ConstructSide:
        return out + "\"side\", \"from\": " + JsonString(step.A) +
               ", \"to\": " + JsonString(step.B) + ", \"face\": " + JsonString(step.Face) + "}";
    case ConstructLine:
        return out + "\"line\", \"through\": " + Names(step.A, step.B) +
               ", \"plane\": " + JsonString(step.Face) + "}";
    case ConstructPoint:
        return out + "\"point\", \"name\": " + JsonString(step.Name) + ", \"lines\": [" +
               Names(step.Lines[0][0], step.Lines[0][1]) + ", " +
               Names(step.Lines[1][0], step.Lines[1][1]) +
               "], \"plane\": " + JsonString(step.Face) +
               ", \"new\": " + (step.New ? "true" : "false") +
               ", \"trace\": " + (step.Trace ? "true" : "false") + ", \"at\": " + At(step.At) + "}";
    case ConstructParallel:
        out += "\"parallel\", \"through\": " + JsonString(step.A) +
               ", \"parallel_to\": " + Names(step.ParallelTo[0], step.ParallelTo[1]) +
               ", \"face\": " + JsonString(step.Face) + ", \"to\": " + JsonString(step.B);
        // "at" is left out, not set to null, when the parallel ends in a point that is not new.
        return out + (step.New ? ", \"at\": " + At(step.At) : std::string()) + "}";
    case ConstructClosed: {
        out += "\"section\", \"corners\": [";
        for (size_t k = 0; k < step.Corners.size(); ++k)
            out += (k == 0 ? "" : ", ") + JsonString(step.Corners[k]);
        return out + "]}";
    }
    }
    // A kind outside the switch still closes its object, with "kind": null.
    return out + "null}";
}

} // namespace

std::string ConstructionText(const Run& run, const Statement& problem) {
    const Construction built = OfTheRun(run, problem);
    if (!built.Found) return "Построение не найдено: " + built.Why + ".\n";
    std::string out = "Построение:\n";
    for (size_t n = 0; n < built.Steps.size(); ++n)
        out += "  " + std::to_string(n + 1) + ". " + built.Steps[n].Text + "\n";
    return out;
}

std::string WithConstructionJson(const Run& run, const std::string& facts,
                                 const Statement& problem) {
    // The last two bytes are cut off below and written again after the new keys, so facts must end
    // in exactly these.
    assert(facts.size() >= 2 && facts.compare(facts.size() - 2, 2, "}\n") == 0);
    const Construction built = OfTheRun(run, problem);
    std::string steps;
    if (!built.Found) {
        // This follows "steps": in the splice, so the one string supplies both the null and the
        // second key.
        steps = "null, \"steps_missing\": " + JsonString(built.Why);
    } else {
        steps = "[";
        for (size_t n = 0; n < built.Steps.size(); ++n)
            steps += (n == 0 ? "" : ", ") + StepJson(built.Steps[n]);
        steps += "]";
    }
    return facts.substr(0, facts.size() - 2) + ", \"steps\": " + steps + "}\n";
}
