// Scale and projection, cutting plane, edge-plane intersection and the edge walk. Every value
// is a Real worked in the order written; an overflowing step raises run-time error 205.
#pragma once

#include "real.h"
#include "screen.h"

// Model units per pixel on each axis, set by ComputeScale.
extern Real ScaleX;
extern Real ScaleY;

// Set before ComputeScale to fit the picture to the screen: the same projection, then scaled
// and moved so that the vertices fill the screen within a margin. Off at the start of a run.
extern bool FitOn;

// Reads the vertices 1 ... UsedVertexCount(); writes ScaleX, ScaleY, and with FitOn the fit.
// Raises 205.
void ComputeScale();

// Reads ScaleX, ScaleY and the fit; writes nothing. Raises 205, and 207 (at SiteProjectX, then
// SiteProjectY) when a coordinate cannot be rounded to 32 bits.
ScreenPoint ProjectPoint(Real x, Real y, Real z);

// Reads PlanePoints; writes CuttingPlane. Raises 205.
void ComputePlane();

// Reads vertices i and j, CuttingPlane, SectionCount; when the edge i-j meets the plane,
// appends the meeting point to SectionPoints and raises SectionCount. Vertex numbers outside
// 1 ... 20 and a full table change nothing. Raises 205.
void IntersectEdge(int i, int j);

// Reads EdgeMatrix within UsedVertexCount(); writes nothing. The entries not yet cleared,
// whatever their value: the walk stops when none is left.
int EdgesLeft();
// EdgesLeft() == 0.
bool AllEdgesUsed();

// Reads EdgeMatrix, the vertices and CuttingPlane; clears each EdgeMatrix entry it takes,
// writes SectionPoints and SectionCount (from 0) through IntersectEdge, and the walk trace
// while it is on. Raises 205.
void WalkEdges();

// Writes ScaleX, ScaleY, FitOn and the fit, and the walk trace back to their state at the start of
// a run.
void ResetGeometry();
// Writes FitOn and the fit back to their state at the start of a run (part of ResetGeometry).
void ResetFit();
