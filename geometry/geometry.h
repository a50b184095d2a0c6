// Scale and projection, cutting plane, edge-plane intersection and the edge walk.
#pragma once

#include "graph.h"
#include "real.h"

extern Real ScaleX;
extern Real ScaleY;

void ComputeScale();
ScreenPoint ProjectPoint(Real x, Real y, Real z);
void ComputePlane();
void IntersectEdge(int i, int j);
bool AllEdgesUsed();
void WalkEdges();
