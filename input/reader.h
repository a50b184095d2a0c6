// Reading the model file: the vertex count, the vertices, the plane points and the matrix,
// in four calls with other work between them, the file only ever read forward. A failed read
// raises the run-time error of its cause (161 for an I/O error) at SiteReadModel.
#pragma once

#include "real.h"

#include <cstdint>
#include <string>

// Opens path ("" is the standard input) as ModelFile; writes NumberSite (0). Raises the
// file's error number (2 not found, 3 no such path, 5 access denied, ...) at SiteOpenModel.
void OpenModelFile(const std::string& path);
// Reads the count and the rest of its line; writes VertexCount. Raises 106 at
// SiteCountNumber, 201 at SiteVertexCount for a count outside 0 ... 20.
void ReadVertexCount();
// Reads VertexCount and 3 numbers per vertex; writes VertexX, VertexY, VertexZ 1 ... count.
// Raises 106 at SiteVertexNumber.
void ReadVertices();
// Reads 9 numbers; writes PlanePoints 1 ... 3. Raises 106 at SitePlaneNumber.
void ReadPlanePoints();
// Reads VertexCount and count * count integers, row by row; writes each entry's low byte into
// EdgeMatrix and DrawMatrix. Raises 106 at SiteMatrixNumber.
void ReadEdgeMatrix();
// Closes ModelFile (the standard input stays open); afterwards every read finds the end.
void CloseModelFile();
// Writes ModelFile (closed) and NumberSite (0) back to their state at the start of a run.
void ResetReader();

// The lexical layer on the open model file. Each reads the next item (0 at the data end) and
// raises 106 for a malformed one, at NumberSite or, when that is 0, at its own site.
int32_t ReadInteger();
Real ReadReal();
// Reads up to the end of the line (CR, CR LF or LF), byte 26 or the end of the file.
void SkipLine();
