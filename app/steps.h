// The steps of the run between the start of the graphics and the final wait, kept in one place
// so that the tests, the benchmark and the fuzz targets compute and draw exactly what the
// program does.
#pragma once

#include "model_trailer.h"
#include "view.h"

#include <cstdint>
#include <string>

// The computing and drawing steps of a picture, in the run's order.
enum PictureStep {
    StepScale,   // ComputeScale
    StepPlane,   // ComputePlane
    StepWalk,    // WalkEdges, with the cuts
    StepPolygon, // BuildSectionPolygon
    StepSection, // DrawSection
    StepEdges,   // DrawWireframe
};

enum ModelSource {
    ModelFromFile,   // the model file, open with its vertex count read
    ModelFromTables, // the model tables as they are (a solid built by name)
};

// Reads the rest of the model (vertices, plane points, matrix) with the steps between the
// reads, in the run's order: the scale before the plane points are read, the plane before the
// matrix. With GivenProblem's plane, that plane replaces the plane points just after they are
// read (PlaceGivenPlane). Draws while the surface is on; with it off (nothing shows the
// picture) each step still computes, projects and raises all the same. Writes what the reader
// and every step write; raises what they raise. With trailer, what follows the matrix is read
// as soon as the matrix is (ReadModelTrailer), before the section is worked out.
void ReadAndDrawModel(ModelSource source = ModelFromFile, TrailerTake* trailer = nullptr);

// The steps StepScale ... last on the model tables as they are (tests, benchmark).
void DrawModel(PictureStep last = StepEdges);

// How hidden edges are drawn: dashed in every view but the standard one, or as chosen.
enum HiddenStyle : uint8_t { HiddenByView, HiddenDashed, HiddenSolid };

// The view and the hidden edges of the next ReadAndDrawModel: writes CurrentView,
// ViewAzimuth, ViewElevation (used with ViewAngles) and HiddenDashedOn.
void ChooseView(ViewKind view, double azimuth, double elevation, HiddenStyle hidden);

// A key of a view one can turn: L and R (the arrows) turn the azimuth by 15 degrees, kept in
// -180 ... 180, U and D the elevation, kept in -90 ... 90; + (or =) and - zoom by a quarter;
// 0 goes back to the angles ChooseView set, at zoom 1. Writes ViewAzimuth, ViewElevation,
// ViewZoom; false, changing nothing, for any other key. RedrawModel then shows the change.
bool TurnView(char key);
// The view's angles as the option --view takes them: "AZ,EL".
std::string ViewAnglesText();

// After ReadAndDrawModel: why the edges are all drawn solid though hidden ones were to be
// dashed (the model is not a convex polyhedron with its hull's edges), or "" when they are not.
std::string HiddenEdgesNote();

// After the whole picture, in a view other than the standard one: the picture again in the
// view as CurrentView, the angles and the zoom stand now, on a cleared framebuffer; the same
// drawing calls as a run started in that view. Raises 205 and 207 like the first.
void RedrawModel();

// Writes every piece of run state outside model/ back to its state at process start, and
// the model's own tables with ResetModel and their exact values with ResetExactModel
// (ExactWanted stays): the model file (closed) and the number site
// (ResetReader); the scale, the fit and the walk trace (ResetGeometry); the polygon tables
// (ResetPicture); the surface, its display closed and its recording off (ResetGraphics). For
// runs one after another in one process: the program's models, tests, fuzz targets, benchmark.
void ResetRun();
