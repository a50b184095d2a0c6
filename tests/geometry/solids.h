// Small solids for the geometry and picture tests, written straight into a model.
#pragma once

#include "model.h"

#include <initializer_list>
#include <utility>

struct Vertex {
    int X, Y, Z;
};

inline void SetVertices(Model& model, std::initializer_list<Vertex> vertices) {
    model.VertexCount = static_cast<int8_t>(vertices.size());
    int i = 1;
    for (const Vertex& v : vertices) {
        model.VertexX[i] = Real(v.X);
        model.VertexY[i] = Real(v.Y);
        model.VertexZ[i] = Real(v.Z);
        ++i;
    }
}

// Symmetric entries, as the reader leaves a well-formed file.
inline void SetEdges(Model& model, std::initializer_list<std::pair<int, int>> edges) {
    for (auto [i, j] : edges) model.EdgeMatrix[i][j] = model.EdgeMatrix[j][i] = 1;
}

inline void SetPlanePoints(Model& model, Vertex p1, Vertex p2, Vertex p3) {
    model.PlanePoints[1] = {Real(p1.X), Real(p1.Y), Real(p1.Z)};
    model.PlanePoints[2] = {Real(p2.X), Real(p2.Y), Real(p2.Z)};
    model.PlanePoints[3] = {Real(p3.X), Real(p3.Y), Real(p3.Z)};
}

// The tetrahedron of examples/tetrahedron.txt, cut by x + y + z = 50.
inline void SetTetrahedron(Model& model) {
    SetVertices(model, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}});
    SetEdges(model, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}});
    SetPlanePoints(model, {50, 0, 0}, {0, 50, 0}, {0, 0, 50});
}

// Square pyramid: base 1-2-3-4, apex 5 above the base's centre.
inline void SetSquarePyramid(Model& model) {
    SetVertices(model, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 100}});
    SetEdges(model, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
}

// Box numbered 1-2-3-4 round the bottom (z = 0) and 5-6-7-8 above them (z = depth).
inline void SetBox(Model& model, int width, int height, int depth) {
    SetVertices(model, {{0, 0, 0},
                        {width, 0, 0},
                        {width, height, 0},
                        {0, height, 0},
                        {0, 0, depth},
                        {width, 0, depth},
                        {width, height, depth},
                        {0, height, depth}});
    SetEdges(model, {{1, 2},
                     {2, 3},
                     {3, 4},
                     {4, 1},
                     {5, 6},
                     {6, 7},
                     {7, 8},
                     {8, 5},
                     {1, 5},
                     {2, 6},
                     {3, 7},
                     {4, 8}});
}
