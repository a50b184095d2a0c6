#include "corner_order.h"
#include "exact_corners.h"
#include "geometry.h"
#include "hidden.h"
#include "picture.h"
#include "step.h"
#include "view.h"

#include <cassert>

namespace {

bool SameReal(const Real& a, const Real& b) {
    return a.Mant == b.Mant && a.Exp == b.Exp && a.Neg == b.Neg;
}

bool SamePoint(const ModelPoint& a, const ModelPoint& b) {
    return SameReal(a.X, b.X) && SameReal(a.Y, b.Y) && SameReal(a.Z, b.Z);
}

ScreenPoint ProjectCorner(const Section& section, const Projection& projection, int16_t index) {
    CurrentStep = {ComputingSectionPoint, index, 0};
    const ModelPoint& p = section.Points[index];
    return ProjectPoint(projection, p.X, p.Y, p.Z);
}

// The distinct points seen so far, by a hash of all their bits: equal points hash alike, so
// a point repeats an earlier one exactly when it equals a point in its own chain of slots.
// Equality is transitive, so the kept points alone stand for the dropped ones too.
constexpr int RepeatSlots = 512; // a power of two, over twice MaxSectionPoints
static_assert(RepeatSlots > 2 * MaxSectionPoints);

uint32_t PointHash(const ModelPoint& p) {
    uint64_t h = p.X.Mant ^ (uint64_t{p.X.Exp} << 40 | uint64_t{p.X.Neg} << 48);
    h = h * 0x9E3779B97F4A7C15u ^ p.Y.Mant ^ (uint64_t{p.Y.Exp} << 40 | uint64_t{p.Y.Neg} << 48);
    h = h * 0x9E3779B97F4A7C15u ^ p.Z.Mant ^ (uint64_t{p.Z.Exp} << 40 | uint64_t{p.Z.Neg} << 48);
    h *= 0x9E3779B97F4A7C15u;
    return static_cast<uint32_t>(h >> 32);
}

// True when p equals a point already in slots; otherwise p (the section's point index) goes in.
bool SeenBefore(const Section& section, int16_t* slots, const ModelPoint& p, int16_t index) {
    for (uint32_t k = PointHash(p);; ++k) {
        int16_t& slot = slots[k & (RepeatSlots - 1)];
        if (slot == 0) {
            slot = index;
            return false;
        }
        if (SamePoint(section.Points[slot], p)) return true;
    }
}

} // namespace

Polygon BuildSectionPolygon(Section& section, const Plane& plane, const Projection& projection,
                            [[maybe_unused]] const ExactSide* exact) {
    SetBkColor(White);
    assert(section.Count >= 0 && section.Count <= MaxSectionPoints);

    // Repeats are judged on the model coordinates, bit for bit, against every earlier
    // point, dropped ones included.
    int16_t corners[MaxSectionPoints];
    int cornerCount = 0;
    corners[0] = 1;
    int16_t slots[RepeatSlots] = {};
    const int16_t n = section.Count;
    for (int16_t i = 1; i <= n; ++i) {
        if (SeenBefore(section, slots, section.Points[i], i))
            --section.Count;
        else
            corners[cornerCount++] = i;
    }
    // Every corner kept is a distinct point of the section: the count the fill is given.
    assert(cornerCount == section.Count);
    OrderCorners(section, plane, corners, cornerCount);
#if POLYSECTION_EXACT
    if (exact != nullptr)
        cornerCount = SettleCorners(exact->Model, exact->Exact, section, corners, cornerCount,
                                    exact->Settled);
#endif
    Polygon polygon;
    for (int c = 0; c < cornerCount; ++c) polygon.Corners[c + 1] = corners[c];

    // The first slot is filled even with no section: the zero point, off the bottom edge.
    polygon.Points[1] = ProjectCorner(section, projection, corners[0]);
    polygon.Count = 1;
    for (int c = 1; c < cornerCount; ++c) {
        ++polygon.Count;
        polygon.Points[polygon.Count] = ProjectCorner(section, projection, corners[c]);
    }
    CurrentStep = {};
    return polygon;
}

void ProjectPolygonAgain(Polygon& polygon, const Section& section, const Projection& projection) {
    // With no section the first slot holds the zero point, as BuildSectionPolygon left it.
    for (int c = 1; c <= polygon.Count; ++c)
        polygon.Points[c] =
            ProjectCorner(section, projection, polygon.Corners[c] != 0 ? polygon.Corners[c] : 1);
    CurrentStep = {};
}

namespace {

// The fill without its outline, then each side in its own style.
void DrawDashedSection(const Picture& picture, const Model& model, const Section& section) {
    const int count = section.Count;
    const ScreenPoint* points = picture.Polygon.Points;
    SetLineStyle(UserBitLn, 0, NormWidth);
    FillPoly(static_cast<uint16_t>(count), &points[1]);
    for (int c = 1; c <= count; ++c) {
        const int next = c % count + 1;
        const bool hidden = SideHidden(picture.Hidden, model, section, picture.Polygon, c, next);
        SetLineStyle(hidden ? DashedLn : SolidLn, 0, NormWidth);
        Line(points[c].X, points[c].Y, points[next].X, points[next].Y);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
}

} // namespace

void DrawSection(Picture& picture, const Model& model, const Section& section,
                 Projection& projection) {
    PrepareHidden(picture.Hidden, model, projection);
    SetFillStyle(BkSlashFill, LightRed);
    SetColor(DarkGray);
    // The fill is given the section's distinct points, which the polygon holds.
    assert(section.Count <= picture.Polygon.Count);
    const ScreenPoint* points = picture.Polygon.Points;
    if (picture.Hidden.DashedOn && section.Count >= 3)
        DrawDashedSection(picture, model, section);
    else
        FillPoly(static_cast<uint16_t>(section.Count), &points[1]);
    // In a view every corner is a dot, under the edges drawn next.
    if (projection.Kind == ViewStandard) return;
    for (int c = 1; c <= section.Count; ++c)
        for (int d = -1; d <= 1; ++d)
            Line(static_cast<int16_t>(points[c].X - 1), static_cast<int16_t>(points[c].Y + d),
                 static_cast<int16_t>(points[c].X + 1), static_cast<int16_t>(points[c].Y + d));
}
