// The picture: the section polygon and the polyhedron's edges over it, drawn on the surface
// from the model, its section and the projection, with what the drawing keeps between the
// first picture and a view turned after it.
#pragma once

#include "graph.h"
#include "hull.h"
#include "model.h"
#include "view.h"

#include <string>
#if POLYSECTION_EXACT
#include "exact_corners.h"
#endif

// The section's corners on the screen.
struct Polygon {
    // The corners handed to FillPoly, 1 ... Count (at least 1 once built).
    ScreenPoint Points[MaxSectionPoints + 1] = {};
    int16_t Count = 0;
    // Which section point each corner is, 1 ... the section's count.
    int16_t Corners[MaxSectionPoints + 1] = {};
};

// Which edges and sides of the section the viewer cannot see, for the dashed picture.
struct HiddenEdges {
    // Set before the drawing: the edges and the section's sides that the viewer cannot see are
    // drawn dashed, when the model is a convex polyhedron with its hull's edges.
    bool DashedOn = false;
    // The hull depends on the model alone: judged once, by the first picture. Its Result is
    // what the model was found to be (HullOk: the edges were judged).
    bool HullKnown = false;
    ::Hull Hull;
    // For the picture being drawn: whether the edges are judged, and the faces that turn
    // towards the viewer.
    bool Judged = false;
    uint64_t Front = 0;
};

// An edge the wireframe drew: vertex numbers, whether dashed, and the screen points of its
// ends.
struct DrawnEdge {
    uint8_t From, To;
    bool Hidden;
    ScreenPoint A, B;
};

struct Picture {
    ::Polygon Polygon;
    HiddenEdges Hidden;
    // Every edge the last DrawWireframe drew, in the order of the matrix.
    DrawnEdge Edges[MaxVertices * MaxVertices] = {};
    int EdgeCount = 0;
    // Whether the wireframe has been drawn once: a vertex's own matrix entry is a dot of the
    // first picture only.
    bool WireframeDrawn = false;
#if POLYSECTION_EXACT
    // The section decided in exact numbers, against which the polygon's corners were settled.
    SettledCut Cut;
#endif
};

struct ExactModel;
struct SettledCut;

// The exact side of the polygon, in a build with exact numbers: the model, its exact values,
// and where the section decided in them goes.
struct ExactSide {
    const ::Model& Model;
    const ExactModel& Exact;
    SettledCut& Settled;
};

// Lowers the section's Count by one for each exact repeat of an earlier point, puts its
// corners in order, settles them against the section decided exactly (with exact; when they
// are not the exact corners, the section becomes those) and projects them: the polygon (at
// least 1 corner). Sets the background to white. Raises 205 and 207 through ProjectPoint.
Polygon BuildSectionPolygon(Section& section, const Plane& plane, const Projection& projection,
                            const ExactSide* exact = nullptr);
// Projects the polygon's corners again, as BuildSectionPolygon did, for a view that has turned.
// Raises 205 and 207 through ProjectPoint.
void ProjectPolygonAgain(Polygon& polygon, const Section& section, const Projection& projection);
// Draws the hatched, outlined polygon of the section's corners on the surface, judging the
// hidden sides first when picture.Hidden.DashedOn.
void DrawSection(Picture& picture, const Model& model, const Section& section,
                 Projection& projection);
// Draws each matrix entry equal to 1 (the mirror of one drawn is not drawn again) as a green
// line on the surface; writes picture's Edges. Raises 205 and 207 through ProjectPoint.
void DrawWireframe(Picture& picture, const Model& model, const Projection& projection);
// Draws each vertex's name (its number when it has none) beside its point, and each of the
// problem's points and each other named plane point as a dot with its name; in a view outside
// the solid, clear of each other where it can. Raises 205 and 207 through ProjectPoint for a
// vertex; a plane point off the picture is left out.
void DrawVertexLabels(const Model& model, const Projection& projection);
// A name as the picture writes it: its digits as subscripts ("A1" is "A₁"), in UTF-8.
std::string DrawnName(const char* name);
// Vertex i's label: its drawn name, or its number when it has no name.
std::string VertexLabel(const Model& model, int i);
