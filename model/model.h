// The model of one run and what the walk finds on it, as values: a Model read from the file
// or built by name, the Plane through its plane points, the Section where its edges meet that
// plane. Every table is 1-based (slot 0 unused), fixed in size, and zero in a new value.
#pragma once

#include "real.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxVertices = 20;
// The walk removes at most 190 vertex pairs and 20 diagonal entries, each giving at most
// one section point.
constexpr int MaxSectionPoints = MaxVertices * (MaxVertices - 1) / 2 + MaxVertices;

// The longest name of a vertex or plane point and its terminating zero: a Latin capital and
// up to six digits ("A", "B1", "S"), as a textbook writes them. An empty name is no name: a
// model file read without --names has none.
constexpr int NameSize = 8;

struct ModelPoint {
    Real X, Y, Z;
};

// A point the problem names (--point) that is not a vertex, where it lies: drawn with the
// letters as a dot under its name, with or without a plane.
struct ProblemPoint {
    char Name[NameSize];
    ModelPoint At;
};

// The polyhedron and the three points that fix the cutting plane.
struct Model {
    int8_t VertexCount = 0;
    Real VertexX[MaxVertices + 1] = {};
    Real VertexY[MaxVertices + 1] = {};
    Real VertexZ[MaxVertices + 1] = {};
    // The adjacency matrix as the model gave it, each entry's low byte: the walk and the
    // drawing read it and never change it, and the model writer writes it back.
    uint8_t EdgeMatrix[MaxVertices + 1][MaxVertices + 1] = {};
    // 1 ... 3.
    ModelPoint PlanePoints[4] = {};
    // Vertex i's name, 1 ... VertexCount.
    char VertexNames[MaxVertices + 1][NameSize] = {};
    // The name of plane point 1 ... 3 when it was given by name (--plane MNK), else empty.
    char PlanePointNames[4][NameSize] = {};
    // The model's own name, written after the count in a model file: the solid's kind
    // ("cube") or the model file's name without its folder and extension.
    std::string Name;
    // The problem's named points that are not vertices, in the problem's order.
    std::vector<ProblemPoint> ProblemPoints;
};

// A*x + B*y + C*z + D = 0
struct Plane {
    Real A, B, C, D;
};

// Meeting points of edges and plane, in the order found, 1 ... Count.
struct Section {
    ModelPoint Points[MaxSectionPoints + 1] = {};
    int16_t Count = 0;
    // The edge i-j each point lies on: [n][0] = i, [n][1] = j, 1 ... Count as the walk left it.
    uint8_t Edges[MaxSectionPoints + 1][2] = {};
    // The matrix entries the walk did not take (entries other than 0 and 1, edges it could
    // not reach); all zero when it took every edge.
    uint8_t Left[MaxVertices + 1][MaxVertices + 1] = {};
};

// The rows and columns of the tables that belong to the model, 0 ... 20: a count the reader
// would refuse names none (below 0) or all of them (above 20).
int UsedVertexCount(const Model& model);
