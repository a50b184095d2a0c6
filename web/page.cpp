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
#include "view.h"

#include <cstdint>
#include <cstring>
#include <emscripten/emscripten.h>
#include <string>

namespace {

// What the last run left for the page to read, and the run itself, kept for PageTurn: the
// page's process state, as the one model it shows between its calls.
struct PageResult {
    Run Shown;
    std::string Facts, Report, Explanation, Note, Angles;
    bool Labels;
    uint8_t Frame[ScreenHeight * ScreenWidth];
    uint8_t Palette[16 * 3];
};
PageResult Result;

void KeepPicture() {
    std::memcpy(Result.Frame, Framebuffer(), sizeof Result.Frame);
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        Result.Palette[3 * i] = c.R;
        Result.Palette[3 * i + 1] = c.G;
        Result.Palette[3 * i + 2] = c.B;
    }
    Result.Facts = FactsText(Result.Shown);
}

// The report line and the explanation of the error that ended the run; its code.
int Failed(const RuntimeError& error) {
    Result.Facts.clear();
    Result.Report = FormatRunError(error);
    while (!Result.Report.empty() && (Result.Report.back() == '\n' || Result.Report.back() == '\r'))
        Result.Report.pop_back();
    Result.Explanation = RunErrorExplanation(error, Result.Shown.Model);
    Result.Shown = Run();
    ResetRunState();
    return error.Code & 0xFF;
}

} // namespace

extern "C" {

// The view text's kind as --view reads it ("standard", "cabinet", "isometric", "dimetric" or
// "AZ,EL"), or -1 when --view would refuse it.
EMSCRIPTEN_KEEPALIVE int PageViewKind(const char* text) {
    ViewKind kind;
    double azimuth, elevation;
    return ParseView(text, kind, azimuth, elevation) ? kind : -1;
}

// Draws the model file at path as `polysection --info [--labels] [--fit] --view=VIEW
// [--hidden=...] path` would (hidden: 0 as the view has it, 1 dashed, 2 solid): 0, or the
// run-time error code, with no picture then. The run stays for PageTurn.
EMSCRIPTEN_KEEPALIVE int PageDraw(const char* path, int labels, int fit, const char* view,
                                  int hidden) {
    Result.Facts.clear();
    Result.Report.clear();
    Result.Explanation.clear();
    Result.Note.clear();
    Result.Labels = labels != 0;
    ViewKind kind = ViewStandard;
    double azimuth = 0, elevation = 0;
    if (!ParseView(view, kind, azimuth, elevation)) return -1;
    Request request;
    request.Path = path;
    request.View = {kind, azimuth, elevation, 1, fit != 0};
    request.Hidden = static_cast<HiddenStyle>(hidden);
    request.Labels = Result.Labels;
    request.StartGraphics = InitMemoryGraph;
    try {
        ResetRunState();
        DrawRequest(Result.Shown, request);
        Result.Note = Result.Shown.HiddenNote;
        // The program's line on a file that ended before its last number, after the note.
        if (const std::string& ended = Result.Shown.EarlyEnd; !ended.empty())
            Result.Note += (Result.Note.empty() ? "" : "\n") + std::string("polysection: ") + ended;
        KeepPicture();
    } catch (const RuntimeError& error) {
        return Failed(error);
    }
    return 0;
}

// With an AZ,EL view drawn: turns it by a key as the program's window does (L, R, U, D for the
// arrows, +, -, 0) and draws it again. 1 when it was turned, 0 when the key or the view turns
// nothing, or the run-time error code the new picture ended with.
EMSCRIPTEN_KEEPALIVE int PageTurn(int key) {
    Run& run = Result.Shown;
    if (!GraphActive() || run.View.Kind != ViewAngles || !TurnView(run, static_cast<char>(key)))
        return 0;
    try {
        RedrawModel(run, Result.Labels);
        KeepPicture();
    } catch (const RuntimeError& error) {
        return Failed(error);
    }
    return 1;
}

// The angles of the view as --view takes them.
EMSCRIPTEN_KEEPALIVE const char* PageAngles() {
    Result.Angles = ViewAnglesText(Result.Shown);
    return Result.Angles.c_str();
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
// What the program writes on the standard error beside a picture: why hidden edges are solid.
EMSCRIPTEN_KEEPALIVE const char* PageNote() {
    return Result.Note.c_str();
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
