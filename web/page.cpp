// The web page's side of the program: one run of the program's own steps on the model text the
// page left in the in-memory file system, into the 640 x 480 frame the page paints on its
// canvas, with the facts --info prints, or the report line and explanation of a failure.
#include "explain.h"
#include "facts.h"
#include "geometry.h"
#include "graph.h"
#include "picture.h"
#include "reader.h"
#include "runerror.h"
#include "steps.h"

#include <cstdint>
#include <cstring>
#include <emscripten/emscripten.h>
#include <string>

namespace {

// What the last run left for the page to read.
struct PageResult {
    std::string Facts, Report, Explanation;
    uint8_t Frame[ScreenHeight * ScreenWidth];
    uint8_t Palette[16 * 3];
};
PageResult Result;

void KeepFrame() {
    std::memcpy(Result.Frame, Framebuffer(), sizeof Result.Frame);
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        Result.Palette[3 * i] = c.R;
        Result.Palette[3 * i + 1] = c.G;
        Result.Palette[3 * i + 2] = c.B;
    }
}

} // namespace

extern "C" {

// Draws the model file at path as `polysection [--labels] [--fit] --info path` would: 0, or the
// run-time error code, with no picture then.
EMSCRIPTEN_KEEPALIVE int PageDraw(const char* path, int labels, int fit) {
    Result.Facts.clear();
    Result.Report.clear();
    Result.Explanation.clear();
    int code = 0;
    try {
        ResetRun();
        FitOn = fit != 0;
        OpenModelFile(path);
        ReadVertexCount();
        InitMemoryGraph();
        ReadAndDrawModel();
        if (labels != 0) DrawVertexLabels();
        CloseModelFile();
        KeepFrame();
        Result.Facts = FactsText();
    } catch (const RuntimeError& error) {
        code = error.Code & 0xFF;
        Result.Report = FormatRunError(error);
        while (!Result.Report.empty() &&
               (Result.Report.back() == '\n' || Result.Report.back() == '\r'))
            Result.Report.pop_back();
        Result.Explanation = RunErrorExplanation(error);
    }
    ResetRun();
    return code;
}

EMSCRIPTEN_KEEPALIVE const char* PageFacts() {
    return Result.Facts.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* PageReport() {
    return Result.Report.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* PageExplanation() {
    return Result.Explanation.c_str();
}
// Colour indices, row-major, 640 x 480.
EMSCRIPTEN_KEEPALIVE const uint8_t* PageFrame() {
    return Result.Frame;
}
// What each index shows, 16 x (R, G, B).
EMSCRIPTEN_KEEPALIVE const uint8_t* PagePalette() {
    return Result.Palette;
}
}
