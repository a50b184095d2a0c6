// The picture in a view from any bytes: the view (named, or angles and a turn) taken from the
// file's last bytes, hidden edges judged by the hull, the vertex numbers placed, then the
// picture turned and drawn again. A run-time error is an expected end; a crash, a hang or an
// access outside a table is a finding, and so is a hidden edge on a model the hull refused.
#include "fuzz_model.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "steps.h"
#include "view.h"

#include <cstring>

namespace {

const uint8_t* Bytes;
size_t Size;

void DrawInView(Run& run) {
    // The text of the last bytes as --view would take it, else a view by the last byte.
    char text[24] = {};
    const size_t tail = Size < sizeof text - 1 ? Size : sizeof text - 1;
    if (tail > 0) std::memcpy(text, Bytes + Size - tail, tail);
    ViewKind kind = ViewCabinet;
    double azimuth = 0, elevation = 0;
    if (!ParseView(text, kind, azimuth, elevation) && Size > 0) {
        kind = static_cast<ViewKind>(1 + Bytes[Size - 1] % 4);
        azimuth = Bytes[Size - 1] * 7.5 - 900;
        elevation = Size > 1 ? Bytes[Size - 2] * 0.7 - 89.5 : 0;
    }
    run.View.Kind = kind;
    run.View.Azimuth = azimuth;
    run.View.Elevation = elevation;
    run.Picture.Hidden.DashedOn = true;
    InitMemoryGraph();
    ReadAndDrawModel(run);
    DrawVertexLabels(run.Model, run.Projection);
    if (run.View.Kind != ViewStandard) {
        run.View.Azimuth += 15;
        run.View.Zoom = 1.25;
        RedrawModel(run, false);
    }
}

void CheckView(const Run& run, bool complete) {
    if (!complete) return;
    if (run.Picture.EdgeCount < 0 || run.Picture.EdgeCount > MaxVertices * MaxVertices)
        Finding("drawn edge count out of range");
    for (int e = 0; e < run.Picture.EdgeCount; ++e)
        if (run.Picture.Edges[e].Hidden && run.Picture.Hidden.Hull.Result.Fault != HullOk)
            Finding("a hidden edge on a model that is no convex polyhedron");
}

const FuzzTarget Views = {DrawInView, ExpectedRunError, "a run-time error no model file may cause",
                          CheckView};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes = data;
    Size = size;
    return RunFuzzTarget(Views, data, size);
}
