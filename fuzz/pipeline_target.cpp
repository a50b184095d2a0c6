// The whole picture from any bytes: reading, scale, plane, walk, section polygon and drawing
// into the memory surface, in the order of a run. A run-time error is an expected end; a crash,
// a hang, an access outside a table or any other way out is a finding.
#include "fuzz_model.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "steps.h"

namespace {

void DrawInMemory(Run& run) {
    InitMemoryGraph();
    ReadAndDrawModel(run);
}

void CheckPicture(const Run& run, bool complete) {
    if (!complete) return;
    if (run.Picture.Polygon.Count < 0 || run.Picture.Polygon.Count > MaxSectionPoints)
        Finding("polygon count out of range");
    if (run.Section.Count != run.Picture.Polygon.Count &&
        !(run.Section.Count == 0 && run.Picture.Polygon.Count == 1))
        Finding("section count and polygon corners disagree");
    const uint8_t* pixels = Framebuffer();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        if (pixels[i] > 15) Finding("a pixel outside the 16 colours");
}

const FuzzTarget Pipeline = {DrawInMemory, ExpectedRunError,
                             "a run-time error no model file may cause", CheckPicture};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzTarget(Pipeline, data, size);
}
