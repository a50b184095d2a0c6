// The steps of the run between the start of the graphics and the final wait, kept in one place
// so that the tests, the benchmark and the fuzz targets compute and draw exactly what the
// program does.
#pragma once

// The computing and drawing steps of a picture, in the run's order.
enum PictureStep {
    StepScale,   // ComputeScale
    StepPlane,   // ComputePlane
    StepWalk,    // WalkEdges, with the cuts
    StepPolygon, // BuildSectionPolygon
    StepSection, // DrawSection
    StepEdges,   // DrawWireframe
};

// Reads the rest of the model (vertices, plane points, matrix) with the steps between the
// reads, in the run's order: the scale before the plane points are read, the plane before the
// matrix. Needs the model file open with its vertex count read, and the graphics on. Writes
// what the reader and every step write; raises what they raise.
void ReadAndDrawModel();

// The steps StepScale ... last on the model tables as they are (tests, benchmark).
void DrawModel(PictureStep last = StepEdges);

// After the whole picture, in a view other than the standard one: the picture again in the
// view as CurrentView, the angles and the zoom stand now, on a cleared framebuffer; the same
// drawing calls as a run started in that view. Raises 205 and 207 like the first.
void RedrawModel();

// Writes every piece of run state outside model/ back to its state at process start, and
// the model's own tables with ResetModel: the model file (closed) and the number site
// (ResetReader); the scale, the fit and the walk trace (ResetGeometry); the polygon tables
// (ResetPicture); the surface, its display closed and its recording off (ResetGraphics). For
// runs one after another in one process: the program's models, tests, fuzz targets, benchmark.
void ResetRun();
