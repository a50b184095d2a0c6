// The section decided in exact numbers from the model alone: which vertices lie on the plane,
// which edges it crosses or holds, the corners in the convex polygon's order and what the
// section is (nothing, a touch at a vertex or along an edge, a segment, a polygon).
#pragma once

#include "exact_model.h"

#include <cstdint>
#include <utility>
#include <vector>

struct ExactCorner {
    SurdPoint Point;
    // The edge From–To the corner lies on, From < To, and where: Point = From + T·(To − From),
    // 0 ≤ T ≤ 1 (T = 0: at vertex From, T = 1: at vertex To). A vertex on the plane is told on
    // its edge to the lowest vertex it is joined to.
    uint8_t From = 0, To = 0;
    Surd T;
};

// 0 when the corner is inside its edge, else the vertex it is at.
int CornerVertex(const ExactCorner& corner);

enum CutKind : uint8_t {
    CutNoPlane, // the three plane points lie in one line
    CutMisses,  // no vertex of an edge on the plane, no edge crossed
    CutPoint,   // one corner
    CutSegment, // two
    CutPolygon, // three or more (a face in the plane is one)
};

using VertexPair = std::pair<uint8_t, uint8_t>; // i < j

struct ExactCut {
    CutKind Kind = CutMisses;
    // Every corner lies on the outline of the polygon, as in a convex polyhedron; false when
    // some lie inside it, and then Corners is only the outline.
    bool Convex = true;
    // The polygon's corners in its order, from the first found (vertices and edges taken by
    // their numbers), towards the earlier found of its two neighbours; a corner inside a side
    // is left out, so that the count names the shape.
    std::vector<ExactCorner> Corners;
    int8_t Side[MaxVertices + 1] = {}; // each vertex: 1 above the plane, -1 below, 0 on it
    std::vector<uint8_t> OnPlane;      // the vertices on the plane that belong to an edge
    std::vector<VertexPair> Crossed;   // edges whose ends lie strictly on either side
    std::vector<VertexPair> Lying;     // edges with both ends on the plane
};

// vertices[1 ... count]; an edge i–j is an entry matrix[i][j] or matrix[j][i] equal to 1,
// i ≠ j; plane[1 ... 3] the points that fix the plane.
ExactCut DecideSection(const SurdPoint* vertices, int count,
                       const uint8_t (*matrix)[MaxVertices + 1], const SurdPoint* plane);

// The area and the perimeter of the polygon corners[0 ... count-1] taken in that order, each
// worked exactly and rounded to a double at its end; 0 with fewer than three corners.
struct CutMeasure {
    double Area = 0, Perimeter = 0;
};
CutMeasure MeasureCut(const ExactCorner* corners, int count);

// The polygon's kind as a textbook names it, decided exactly from corners[0 ... count-1] in
// order; ShapePlain when it is none of these.
enum ShapeKind : uint8_t {
    ShapePlain,
    ShapeEquilateral, // правильный треугольник
    ShapeRightIsosceles, // прямоугольный равнобедренный треугольник
    ShapeRight,          // прямоугольный треугольник
    ShapeIsosceles, // равнобедренный треугольник
    ShapeSquare,
    ShapeRectangle,
    ShapeRhombus,
    ShapeParallelogram,
    ShapeIsoscelesTrapezoid,
    ShapeTrapezoid,
    ShapeRegularHexagon,
};
ShapeKind DecideShape(const ExactCorner* corners, int count);
