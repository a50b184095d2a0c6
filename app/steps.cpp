#include "steps.h"

#include "geometry.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "reader.h"
#include "view.h"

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

} // namespace

void ReadAndDrawModel() {
    for (const Step& step : Steps) {
        if (step.ReadFirst != nullptr) step.ReadFirst();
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
    ResetReader();
    ResetGeometry();
    ResetPicture();
    ResetGraphics();
}
