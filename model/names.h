// The names of a model's vertices and of its three plane points, as a textbook writes them: a
// Latin capital and optional digits ("A", "B1", "S"). An empty name is no name: a model file
// read without --names has none.
#pragma once

#include "model.h"

#include <string>
#include <vector>

// The longest name and its terminating zero: a letter and up to six digits.
constexpr int NameSize = 8;

// Vertex i's name, 1 ... VertexCount.
extern char VertexNames[MaxVertices + 1][NameSize];
// The name of plane point 1 ... 3 when it was given by name (--plane MNK), else empty.
extern char PlanePointNames[4][NameSize];

// A point the problem names (--point) that is not a vertex, where it lies: drawn with the
// letters as a dot under its name, with or without a plane.
struct ProblemPoint {
    char Name[NameSize];
    ModelPoint At;
};
extern std::vector<ProblemPoint> ProblemPoints;

// The model's own name, written after the count in a model file: the solid's kind ("cube")
// or the model file's name without its folder and extension.
extern std::string ModelName;

// Writes every name back to empty (part of ResetModel).
void ResetNames();

// A name as a book prints it: its digits as subscripts ("A1" is "A₁"), in UTF-8.
std::string BookName(const std::string& name);
