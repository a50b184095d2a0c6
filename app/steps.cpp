#include "steps.h"

#include "geometry.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "reader.h"
#if POLYSECTION_EXACT
#include "exact_model.h"
#include "given.h"
#endif
#include "view.h"

#include <cmath>
#include <cstdio>

namespace {

struct Step {
    void (*ReadFirst)(); // the part of the file the step needs, read just before it
    void (*Run)();
};

// One entry per PictureStep, in its order. The scale comes from the vertices alone, before the
// plane points are read; the background changes only once every section point is known.
const Step Steps[] = {
    {ReadVertices, ComputeScale},    // StepScale
    {ReadPlanePoints, ComputePlane}, // StepPlane
    {ReadEdgeMatrix, WalkEdges},     // StepWalk
    {nullptr, BuildSectionPolygon},  // StepPolygon
    {nullptr, DrawSection},          // StepSection
    {nullptr, DrawWireframe},        // StepEdges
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
// The angles the view started with, for the key 0.
double StartAzimuth, StartElevation;

std::string Degrees(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", degrees);
    return text;
}

} // namespace

void ReadAndDrawModel(ModelSource source, [[maybe_unused]] TrailerTake* trailer) {
    for (const Step& step : Steps) {
        if (step.ReadFirst != nullptr && source == ModelFromFile) step.ReadFirst();
#if POLYSECTION_EXACT
        if (&step == &Steps[StepWalk] && trailer != nullptr && source == ModelFromFile)
            trailer->Note = ReadModelTrailer(trailer->Names, trailer->Exact);
#endif
#if POLYSECTION_EXACT
        // A problem's own plane replaces the model's plane points, once those are read. The
        // web page, built without exact numbers, takes no problem.
        if (&step == &Steps[StepPlane] && GivenProblem != nullptr && GivenProblem->HasPlane)
            PlaceGivenPlane();
#endif
        step.Run();
    }
}

void DrawModel(PictureStep last) {
    for (int s = StepScale; s <= last; ++s) Steps[s].Run();
}

void RedrawModel() {
    ClearDevice();
    ComputeView();
    ProjectPolygonAgain();
    DrawSection();
    DrawWireframe();
}

void ResetRun() {
    ResetModel();
#if POLYSECTION_EXACT
    ResetExactModel();
#endif
    ResetReader();
    ResetGeometry();
    ResetPicture();
    ResetGraphics();
}

void ChooseView(ViewKind view, double azimuth, double elevation, HiddenStyle hidden) {
    CurrentView = view;
    ViewAzimuth = StartAzimuth = azimuth;
    ViewElevation = StartElevation = elevation;
    HiddenDashedOn = hidden == HiddenDashed || (hidden == HiddenByView && view != ViewStandard);
}

std::string HiddenEdgesNote() {
    if (!HiddenDashedOn || HiddenHull.Fault == HullOk) return "";
    return "все рёбра сплошные: модель не выпуклый многогранник с рёбрами своей оболочки (" +
           HullFaultText(HiddenHull) + ")";
}

bool TurnView(char key) {
    switch (key) {
    case 'L':
    case 'R': {
        // Kept within -180 ... 180, which --view takes for the same view.
        double azimuth = ViewAzimuth + (key == 'R' ? TurnStep : -TurnStep);
        if (azimuth > 180) azimuth -= 360;
        if (azimuth <= -180) azimuth += 360;
        ViewAzimuth = azimuth;
        return true;
    }
    case 'U':
    case 'D':
        ViewElevation =
            std::fmax(-90, std::fmin(90, ViewElevation + (key == 'U' ? TurnStep : -TurnStep)));
        return true;
    case '+':
    case '=':
        ViewZoom *= ZoomStep;
        return true;
    case '-':
        ViewZoom /= ZoomStep;
        return true;
    case '0':
        ViewAzimuth = StartAzimuth;
        ViewElevation = StartElevation;
        ViewZoom = 1;
        return true;
    default:
        return false;
    }
}

std::string ViewAnglesText() {
    return Degrees(ViewAzimuth) + "," + Degrees(ViewElevation);
}
