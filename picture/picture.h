// The picture: the section polygon and the polyhedron's edges over it.
#pragma once

#include "graph.h"
#include "model.h"

// The corners handed to FillPoly, 1 ... PolygonCount, set by BuildSectionPolygon.
extern ScreenPoint PolygonPoints[MaxSectionPoints + 1];
extern int16_t PolygonCount;
// Which section point each corner is, 1 ... SectionCount, set by BuildSectionPolygon.
extern int16_t PolygonCorners[MaxSectionPoints + 1];

// Reads SectionPoints, SectionCount, CuttingPlane, ScaleX, ScaleY; lowers SectionCount by one
// for each exact repeat of an earlier point, writes PolygonPoints, PolygonCorners and PolygonCount
// (at least 1), and sets the background to white. Raises 205 and 207 through ProjectPoint.
void BuildSectionPolygon();
// Reads SectionCount and PolygonPoints; draws the hatched, outlined polygon on the surface.
void DrawSection();
// Reads DrawMatrix, the vertices, ScaleX, ScaleY; draws each entry equal to 1 as a green line
// on the surface and clears its mirror entry. Raises 205 and 207 through ProjectPoint.
void DrawWireframe();
// Reads the vertices, ScaleX, ScaleY; draws each vertex's number beside its point.
// Raises 205 and 207 through ProjectPoint.
void DrawVertexLabels();
// Writes PolygonPoints, PolygonCorners and PolygonCount back to their state at the start of a run.
void ResetPicture();
