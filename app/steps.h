// The steps of the run between the start of the graphics and the final wait.
#pragma once

// Reads the rest of the model (vertices, plane points, matrix) with the computations between
// the reads, in the run's order, then draws the section and the edges. The model file must be
// open with its vertex count read, and the graphics on. Kept in one place so that the tests
// and the fuzz targets draw exactly what the program draws.
void ReadAndDrawModel();
