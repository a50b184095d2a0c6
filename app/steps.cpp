#include "steps.h"

#include "console.h"
#include "explain.h"
#include "geometry.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "reader.h"
#include "runerror.h"
#include "step.h"
#if POLYSECTION_EXACT
#include "exact_model.h"
#include "given.h"
#include "solid.h"
#endif
#include "view.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct Step {
    // The part of the file the step needs, read just before it (null: none).
    void (*ReadFirst)(Run& run, ExactModel* exact);
    void (*Do)(Run& run);
};

void ReadVertexTable(Run& run, ExactModel* exact) {
    ReadVertices(run.Model, exact);
}

void ReadPlaneTable(Run& run, ExactModel* exact) {
    ReadPlanePoints(run.Model, exact);
}

void ReadMatrixTable(Run& run, ExactModel*) {
    ReadEdgeMatrix(run.Model);
}

void ComputeScale(Run& run) {
    run.Projection = ProjectionOf(run.Model, run.View);
}

void ComputePlane(Run& run) {
    run.Plane = PlaneOf(run.Model);
}

void WalkEdges(Run& run) {
    run.Section = Cut(run.Model, run.Plane);
}

void BuildPolygon(Run& run) {
#if POLYSECTION_EXACT
    const ExactSide exact{run.Model, run.Exact, run.Picture.Cut};
    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection, &exact);
#else
    run.Picture.Polygon = BuildSectionPolygon(run.Section, run.Plane, run.Projection);
#endif
}

void DrawSectionStep(Run& run) {
    DrawSection(run.Picture, run.Model, run.Section, run.Projection);
}

void DrawEdges(Run& run) {
    DrawWireframe(run.Picture, run.Model, run.Projection);
}

// One entry per PictureStep, in its order. The scale comes from the vertices alone, before the
// plane points are read; the background changes only once every section point is known.
const Step Steps[] = {
    {ReadVertexTable, ComputeScale}, // StepScale
    {ReadPlaneTable, ComputePlane},  // StepPlane
    {ReadMatrixTable, WalkEdges},    // StepWalk
    {nullptr, BuildPolygon},         // StepPolygon
    {nullptr, DrawSectionStep},      // StepSection
    {nullptr, DrawEdges},            // StepEdges
};
static_assert(sizeof Steps / sizeof Steps[0] == StepEdges + 1);

// Why the hidden edges are not dashed, in a few words.
std::string HullFaultText(const HullResult& hull) {
    const std::string first = std::to_string(hull.First), second = std::to_string(hull.Second);
    switch (hull.Fault) {
    case HullFewVertices:
        return "вершин меньше четырёх";
    case HullSamePoints:
        return "вершины " + first + " и " + second + " совпадают";
    case HullFlat:
        return "все вершины лежат в одной плоскости";
    case HullInner:
        return "вершина " + first + " не угол выпуклого многогранника";
    case HullMissingEdge:
        return "нет ребра " + first + "–" + second + " выпуклой оболочки вершин";
    case HullExtraEdge:
        return "ребро " + first + "–" + second + " не ребро выпуклой оболочки вершин";
    case HullOk:
        break;
    }
    return "";
}

constexpr double TurnStep = 15;
constexpr double ZoomStep = 1.25;

std::string Degrees(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", degrees);
    return text;
}

#if POLYSECTION_EXACT
// The names of --names for a model file's vertices, one a vertex.
void GiveNames(Model& model, const Statement& problem, const std::string& path) {
    if (problem.Names.empty()) return;
    const size_t count = size_t(UsedVertexCount(model));
    if (problem.Names.size() != count) {
        WriteErrorLine("polysection: --names «" + problem.NamesText + "»: имён " +
                       std::to_string(problem.Names.size()) + ", а вершин в модели «" + path +
                       "» " + std::to_string(count));
        throw QuietExit{ExitUsage};
    }
    for (size_t i = 0; i < count; ++i)
        std::strcpy(model.VertexNames[i + 1], problem.Names[i].c_str());
}
#endif

bool HasSolid([[maybe_unused]] const Statement* problem) {
#if POLYSECTION_EXACT
    return problem != nullptr && problem->HasSolid;
#else
    return false;
#endif
}

} // namespace

void ReadAndDrawModel(Run& run, ModelSource source, [[maybe_unused]] const Statement* problem,
                      [[maybe_unused]] TrailerTake* trailer) {
    // In a build with exact numbers the reader keeps every number's exact value: the section is
    // decided in them.
    ExactModel* exactModel = nullptr;
#if POLYSECTION_EXACT
    exactModel = &run.Exact;
#endif
    for (const Step& step : Steps) {
        if (step.ReadFirst != nullptr && source == ModelFromFile) step.ReadFirst(run, exactModel);
#if POLYSECTION_EXACT
        if (&step == &Steps[StepWalk] && trailer != nullptr && source == ModelFromFile)
            trailer->Note =
                ReadModelTrailer(run.Model, trailer->Exact ? exactModel : nullptr, trailer->Names);
#endif
#if POLYSECTION_EXACT
        // A problem's own plane replaces the model's plane points, once those are read. The
        // web page, built without exact numbers, takes no problem.
        if (&step == &Steps[StepPlane] && problem != nullptr && problem->HasPlane)
            PlaceGivenPlane(*problem, run.Model, run.Exact);
#endif
        step.Do(run);
    }
}

void DrawRequest(Run& run, const Request& request) {
    run = Run();
    CurrentStep = {};
    ChooseView(run, request.View, request.Hidden);
    const Statement* problem = request.Problem;
#if POLYSECTION_EXACT
    if (HasSolid(problem)) {
        if (!BuildSolid(problem->Solid, run.Model, run.Exact)) {
            WriteErrorLine("polysection: --solid «" + problem->SolidText +
                           "»: координаты тела вне диапазона чисел программы");
            throw QuietExit{ExitUsage};
        }
        // A solid's points are known already: two on one spot end the run before a window
        // opens. The run's own placement below gives the same points again.
        if (problem->HasPlane) PlaceGivenPlane(*problem, run.Model, run.Exact);
        // Its named points too, drawn whether or not there is a plane: one that is nowhere
        // ends the run here as well.
        run.NamedExact = PlaceNamedPoints(*problem, run.Model, run.Exact);
    }
#endif
    if (!HasSolid(problem)) {
        OpenModelFile(request.Path);
        ReadVertexCount(run.Model);
#if POLYSECTION_EXACT
        if (problem != nullptr) GiveNames(run.Model, *problem, request.Path);
#endif
    }
    if (request.StartGraphics != nullptr) request.StartGraphics();
    run.Model.Name = request.Name;
    run.Problem = problem;
#if POLYSECTION_EXACT
    run.ExactWanted = request.Exact;
#endif
    // A model file written from a problem names its vertices and gives their exact values
    // after the matrix; the run's own --names win, and its own plane was placed from the
    // decimals already.
    TrailerTake trailer;
#if POLYSECTION_EXACT
    trailer.Names = problem == nullptr || problem->Names.empty();
    trailer.Exact = (problem == nullptr || !problem->HasPlane) && request.Exact;
#endif
    ReadAndDrawModel(run, HasSolid(problem) ? ModelFromTables : ModelFromFile, problem,
                     request.ReadTrailer ? &trailer : nullptr);
    run.TrailerNote = trailer.Note;
    run.HiddenNote = HiddenEdgesNote(run);
#if POLYSECTION_EXACT
    // A model file's points, once its vertices are read.
    if (problem != nullptr && !HasSolid(problem))
        run.NamedExact = PlaceNamedPoints(*problem, run.Model, run.Exact);
#endif
    if (request.Labels) DrawVertexLabels(run.Model, run.Projection);
    CloseModelFile();
    run.EarlyEnd = EarlyEndText(run.Model);
#if POLYSECTION_EXACT
    if (request.Exact) {
        const SettledCut& cut = run.Picture.Cut;
        if (cut.Known)
            ComputeExactSection(cut.Drawn.data(), int(cut.Drawn.size()), run.ExactAnswer);
        else
            ComputeExactSection(run.Model, run.Exact, run.Section, run.Picture.Polygon.Corners,
                                run.Section.Count, run.ExactAnswer);
    }
#endif
}

void DrawModel(Run& run, PictureStep last) {
    for (int s = StepScale; s <= last; ++s) Steps[s].Do(run);
}

void RedrawModel(Run& run, bool labels) {
    ClearDevice();
    ComputeView(run.Projection, run.Model, run.View);
    ProjectPolygonAgain(run.Picture.Polygon, run.Section, run.Projection);
    DrawSection(run.Picture, run.Model, run.Section, run.Projection);
    DrawWireframe(run.Picture, run.Model, run.Projection);
    if (labels) DrawVertexLabels(run.Model, run.Projection);
}

void ResetRunState() {
    CurrentStep = {};
    ResetReader();
    ResetGraphics();
}

void ChooseView(Run& run, const View& view, HiddenStyle hidden) {
    run.View = view;
    run.StartAzimuth = view.Azimuth;
    run.StartElevation = view.Elevation;
    run.Picture.Hidden.DashedOn =
        hidden == HiddenDashed || (hidden == HiddenByView && view.Kind != ViewStandard);
}

std::string HiddenEdgesNote(const Run& run) {
    const HiddenEdges& hidden = run.Picture.Hidden;
    if (!hidden.DashedOn || hidden.Hull.Result.Fault == HullOk) return "";
    return "все рёбра сплошные: модель не выпуклый многогранник с рёбрами своей оболочки (" +
           HullFaultText(hidden.Hull.Result) + ")";
}

bool TurnView(Run& run, char key) {
    View& view = run.View;
    switch (key) {
    case 'L':
    case 'R': {
        // Kept within -180 ... 180, which --view takes for the same view.
        double azimuth = view.Azimuth + (key == 'R' ? TurnStep : -TurnStep);
        if (azimuth > 180) azimuth -= 360;
        if (azimuth <= -180) azimuth += 360;
        view.Azimuth = azimuth;
        return true;
    }
    case 'U':
    case 'D':
        view.Elevation =
            std::fmax(-90, std::fmin(90, view.Elevation + (key == 'U' ? TurnStep : -TurnStep)));
        return true;
    case '+':
    case '=':
        view.Zoom *= ZoomStep;
        return true;
    case '-':
        view.Zoom /= ZoomStep;
        return true;
    case '0':
        view.Azimuth = run.StartAzimuth;
        view.Elevation = run.StartElevation;
        view.Zoom = 1;
        return true;
    default:
        return false;
    }
}

std::string ViewAnglesText(const Run& run) {
    return Degrees(run.View.Azimuth) + "," + Degrees(run.View.Elevation);
}
