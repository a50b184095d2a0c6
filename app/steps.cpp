#include "steps.h"

#include "geometry.h"
#include "picture.h"
#include "reader.h"

void ReadAndDrawModel() {
    // The scale comes from the vertices alone, before the plane points are read; the
    // background changes only once every section point is known.
    ReadVertices();
    ComputeScale();
    ReadPlanePoints();
    ComputePlane();
    ReadEdgeMatrix();
    WalkEdges();
    BuildSectionPolygon();
    DrawSection();
    DrawWireframe();
}
