// One run of a model as one value, and the steps of its picture, kept in one place so that the
// program, the web page, the tests, the benchmark and the fuzz targets read, compute and draw
// exactly what the program does.
#pragma once

#include "geometry.h"
#include "model.h"
#include "model_trailer.h"
#include "picture.h"
#include "view.h"
#if POLYSECTION_EXACT
#include "exact_section.h"
#endif

#include <cstdint>
#include <string>
#include <vector>

struct Statement;

// How hidden edges are drawn: dashed in every view but the standard one, or as chosen.
enum HiddenStyle : uint8_t { HiddenByView, HiddenDashed, HiddenSolid };

// Everything one model's run reads, computes and draws, beside the surface (graphics/) and the
// open model file (input/). A new run is a new value: `run = Run()`.
struct Run {
    ::Model Model;
#if POLYSECTION_EXACT
    // Whether the exact answers are given (Request's Exact); the model's exact values, which a
    // build with exact numbers always keeps, and the section worked in them for the answers.
    bool ExactWanted = false;
    ExactModel Exact;
    ExactSection ExactAnswer;
    // The exact places of the model's ProblemPoints, in their order.
    std::vector<SurdPoint> NamedExact;
#endif
    // The problem of the run (--solid, --names, --point, --plane), or null.
    const Statement* Problem = nullptr;
    // The view asked for, as it turns; the angles it started with, for the key 0.
    ::View View;
    double StartAzimuth = 0, StartElevation = 0;
    ::Projection Projection;
    ::Plane Plane;
    ::Section Section;
    ::Picture Picture;
    // What the run found worth a line beside the picture, in the order RunModel writes them:
    // why what followed the model file's matrix (names, exact coordinates) was not taken and
    // why hidden edges are drawn solid though dashed ones were asked for, before the picture's
    // wait; that the data ended before the model's last value, after it.
    std::string TrailerNote, HiddenNote, EarlyEnd;
};

// What one run is asked for; the caller chooses the output.
struct Request {
    // The model file, "" the standard input; or, with Problem->HasSolid, no file at all.
    std::string Path;
    // A problem (--solid, --names, --point, --plane), or null.
    const Statement* Problem = nullptr;
    // The model's own name, for the model writer ("cube", the file's name).
    std::string Name;
    ::View View;
    HiddenStyle Hidden = HiddenByView;
    bool Labels = false;
    // Give the exact answers: the section worked in exact numbers, radicals and all (a build
    // with exact numbers keeps the exact values and decides the section in them always).
    bool Exact = false;
    // Take back what a model file written from a problem carries after its matrix: its names
    // (unless the problem names the vertices) and exact coordinates (when exact answers are
    // wanted and the problem places no plane of its own).
    bool ReadTrailer = false;
    // Turns the graphics on once the vertex count is known: the display, or the surface in
    // memory (with the recording, for a vector picture); null, the surface stays off when
    // nothing shows the picture.
    void (*StartGraphics)() = nullptr;
};

// The run of request from the model file (or solid) to the picture with its labels: opens the
// file and reads the count, puts the names and a problem's plane in place, starts the
// graphics, reads the rest with the steps between the reads, draws the labels, closes the file,
// and works the exact section. Writes run (new) and its notes; raises what the reader and
// the steps raise, QuietExit{ExitUsage} for a problem that does not fit the model.
void DrawRequest(Run& run, const Request& request);

// The computing and drawing steps of a picture, in the run's order.
enum PictureStep {
    StepScale,   // the projection
    StepPlane,   // the plane
    StepWalk,    // the section, by the walk with its cuts
    StepPolygon, // BuildSectionPolygon
    StepSection, // DrawSection
    StepEdges,   // DrawWireframe
};

enum ModelSource {
    ModelFromFile,   // the model file, open with its vertex count read
    ModelFromTables, // the model as it is (a solid built by name)
};

// Reads the rest of the model (vertices, plane points, matrix) with the steps between the
// reads, in the run's order: the scale before the plane points are read, the plane before the
// matrix. With problem's plane, that plane replaces the plane points just after they are read.
// Draws while the surface is on; with it off (nothing shows the picture) each step still
// computes, projects and raises all the same. With trailer, what follows the matrix is read as
// soon as the matrix is (ReadModelTrailer), before the section is worked out. Raises what the
// reader and every step raise.
void ReadAndDrawModel(Run& run, ModelSource source = ModelFromFile,
                      const Statement* problem = nullptr, TrailerTake* trailer = nullptr);

// The steps StepScale ... last on the run's model as it is (tests, benchmark).
void DrawModel(Run& run, PictureStep last = StepEdges);

// The view and the hidden edges of the run's picture, before it is drawn.
void ChooseView(Run& run, const View& view, HiddenStyle hidden);

// A key of a view one can turn: L and R (the arrows) turn the azimuth by 15 degrees, kept in
// -180 ... 180, U and D the elevation, kept in -90 ... 90; + (or =) and - zoom by a quarter;
// 0 goes back to the angles ChooseView set, at zoom 1. Writes run.View; false, changing
// nothing, for any other key. RedrawModel then shows the change.
bool TurnView(Run& run, char key);
// The view's angles as the option --view takes them: "AZ,EL".
std::string ViewAnglesText(const Run& run);

// After the picture: why the edges are all drawn solid though hidden ones were to be dashed
// (the model is not a convex polyhedron with its hull's edges), or "" when they are not.
std::string HiddenEdgesNote(const Run& run);

// After the whole picture, in a view other than the standard one: the picture again in the
// view as run.View stands now, on a cleared framebuffer; the same drawing calls as a run
// started in that view, the labels too when labels. Raises 205 and 207 like the first.
void RedrawModel(Run& run, bool labels);

// The process's state of a run beside the Run itself, back to its state at process start: the
// model file (closed) and the number site, the step under way, the surface (its display
// closed, its recording off). With `run = Run()`, for runs one after another in one process:
// the program's models, tests, fuzz targets, benchmark.
void ResetRunState();
