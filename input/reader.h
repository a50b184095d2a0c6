// Reading the model file: the vertex count, the vertices, the plane points and the matrix,
// in four calls with other work between them, the file only ever read forward. A failed read
// raises the run-time error of its cause (161 for an I/O error) at SiteReadModel.
#pragma once

#include "files.h"
#include "number_text.h"
#include "real.h"

#include <cstdint>
#include <string>

// Opens path ("" is the standard input) as ModelFile; writes NumberSite (0). Raises the
// file's error number (2 not found, 3 no such path, 5 access denied, ...) at SiteOpenModel.
void OpenModelFile(const std::string& path);
// Reads the count and the rest of its line; writes VertexCount. Raises 106 at
// SiteCountNumber, 201 at SiteVertexCount for a count outside 0 ... 20.
void ReadVertexCount();
// Reads VertexCount and 3 numbers per vertex; writes VertexX, VertexY, VertexZ 1 ... count,
// and in a build with exact numbers ExactVertices too. Raises 106 at SiteVertexNumber.
void ReadVertices();
// Reads 9 numbers; writes PlanePoints 1 ... 3, and in a build with exact numbers
// ExactPlanePoints and ExactKnown (true). Raises 106 at SitePlaneNumber.
void ReadPlanePoints();
// Reads VertexCount and count * count integers, row by row; writes each entry's low byte into
// EdgeMatrix, DrawMatrix and ModelMatrix. Raises 106 at SiteMatrixNumber.
void ReadEdgeMatrix();
// Closes ModelFile (the standard input stays open); afterwards every read finds the end.
void CloseModelFile();
// Writes ModelFile (closed) and NumberSite (0) back to their state at the start of a run.
void ResetReader();

// The lexical layer on the open model file. Each reads the next item (0 at the data end) and
// raises 106 for a malformed one, at NumberSite or, when that is 0, at its own site.
int32_t ReadInteger();
Real ReadReal();
// ReadReal, and the exact value of the text it read (0 at the data end).
Real ReadExactReal(ExactDecimal& decimal);
// Reads up to the end of the line (CR, CR LF or LF), byte 26 or the end of the file.
void SkipLine();

// What the reader knew when a number failed, kept for the explanation of the error.
struct BadNumberRecord {
    uint16_t Part = 0; // SiteCountNumber, SiteVertexNumber, ... or 0 outside the four parts
    int Index = 0;     // which value of its part, from 0
    bool IsReal = false;
    NumberFault Fault = NumberOk;
    uint8_t Text[64] = {};
    size_t Length = 0;
    size_t Limit = 0;      // the longest item of its kind
    bool Cut = false;      // the item went on past Limit: Text is only its start
    bool AtOrigin = false; // the item is the first bytes of the file
    bool Placed = false;   // Place is known
    TextPlace Place;
};
extern BadNumberRecord LastBadNumber;

// Where the data ended when it ended before the model's last value (the file's end, or a
// Ctrl-Z byte): how many values were read before it, and the place of the end.
struct DataEndRecord {
    bool Ended = false;
    int ValuesRead = 0; // values read so far, up to the end once it was met
    bool Placed = false;
    TextPlace Place;
};
extern DataEndRecord DataEnd;

// The path given to OpenModelFile (empty: the standard input), and the vertex count as read,
// before it was cut to 8 bits.
extern std::string ModelFilePath;
extern int32_t CountAsRead;
