// The picture: the section polygon and the polyhedron's edges over it.
#pragma once

#include "graph.h"
#include "hull.h"
#include "model.h"

#include <string>

// The corners handed to FillPoly, 1 ... PolygonCount, set by BuildSectionPolygon.
extern ScreenPoint PolygonPoints[MaxSectionPoints + 1];
extern int16_t PolygonCount;
// Which section point each corner is, 1 ... SectionCount, set by BuildSectionPolygon.
extern int16_t PolygonCorners[MaxSectionPoints + 1];

// Reads SectionPoints, SectionCount, CuttingPlane, ScaleX, ScaleY; lowers SectionCount by one
// for each exact repeat of an earlier point, writes PolygonPoints, PolygonCorners and PolygonCount
// (at least 1), and sets the background to white. Raises 205 and 207 through ProjectPoint.
void BuildSectionPolygon();
// Reads PolygonCorners and PolygonCount; projects the corners into PolygonPoints again, as
// BuildSectionPolygon did, for a view that has turned. Raises 205 and 207 through ProjectPoint.
void ProjectPolygonAgain();
// Reads SectionCount and PolygonPoints; draws the hatched, outlined polygon on the surface.
void DrawSection();
// Reads DrawMatrix, the vertices, ScaleX, ScaleY; draws each entry equal to 1 as a green line
// on the surface and clears its mirror entry. Raises 205 and 207 through ProjectPoint.
void DrawWireframe();
// Reads the vertices, their names, ProblemPoints, the plane points and theirs, ScaleX,
// ScaleY; draws each vertex's name (its number when it has none) beside its point, and each
// of the problem's points and each other named plane point as a dot with its name; in a view outside the solid, clear of each other where it can.
// Raises 205 and 207 through ProjectPoint for a vertex; a plane point off the picture is
// left out.
void DrawVertexLabels();
// A name as the picture writes it: its digits as subscripts ("A1" is "A₁"), in UTF-8.
std::string DrawnName(const char* name);
// Vertex i's label: its drawn name, or its number when it has no name.
std::string VertexLabel(int i);
// Set before the drawing steps: the edges and the section's sides that the viewer cannot see
// are drawn dashed, when the model is a convex polyhedron with its hull's edges.
extern bool HiddenDashedOn;
// With HiddenDashedOn, what DrawSection found the model to be (HullOk: the edges were judged).
extern HullResult HiddenHull;
// Every edge DrawWireframe drew, in the order of the matrix: vertex numbers, whether dashed,
// and the screen points of its ends.
struct DrawnEdge {
    uint8_t From, To;
    bool Hidden;
    ScreenPoint A, B;
};
extern DrawnEdge DrawnEdges[MaxVertices * MaxVertices];
extern int DrawnEdgeCount;
// Writes PolygonPoints, PolygonCorners and PolygonCount back to their state at the start of a
// run, and the hidden edges' state and DrawnEdges.
void ResetPicture();
