// The picture: the section polygon and the polyhedron's edges over it.
#pragma once

#include "graph.h"
#include "model.h"

extern ScreenPoint PolygonPoints[MaxSectionPoints + 1];
extern int16_t PolygonCount;

void BuildSectionPolygon();
void DrawSection();
void DrawWireframe();
