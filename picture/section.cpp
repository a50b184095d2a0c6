#include "corner_order.h"
#include "exact_corners.h"
#include "geometry.h"
#include "hidden.h"
#include "picture.h"
#include "step.h"
#include "view.h"

ScreenPoint PolygonPoints[MaxSectionPoints + 1];
int16_t PolygonCount;
int16_t PolygonCorners[MaxSectionPoints + 1];

namespace {

bool SameReal(const Real& a, const Real& b) {
    return a.Mant == b.Mant && a.Exp == b.Exp && a.Neg == b.Neg;
}

bool SamePoint(const ModelPoint& a, const ModelPoint& b) {
    return SameReal(a.X, b.X) && SameReal(a.Y, b.Y) && SameReal(a.Z, b.Z);
}

ScreenPoint ProjectCorner(int16_t index) {
    CurrentStep = {ComputingSectionPoint, index, 0};
    const ModelPoint& p = SectionPoints[index];
    return ProjectPoint(p.X, p.Y, p.Z);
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

// True when p equals a point already in slots; otherwise p (SectionPoints[index]) goes in.
bool SeenBefore(int16_t* slots, const ModelPoint& p, int16_t index) {
    for (uint32_t k = PointHash(p);; ++k) {
        int16_t& slot = slots[k & (RepeatSlots - 1)];
        if (slot == 0) {
            slot = index;
            return false;
        }
        if (SamePoint(SectionPoints[slot], p)) return true;
    }
}

} // namespace

void BuildSectionPolygon() {
    SetBkColor(White);

    // Repeats are judged on the model coordinates, bit for bit, against every earlier
    // point, dropped ones included.
    int16_t corners[MaxSectionPoints];
    int cornerCount = 0;
    corners[0] = 1;
    int16_t slots[RepeatSlots] = {};
    const int16_t n = SectionCount;
    for (int16_t i = 1; i <= n; ++i) {
        if (SeenBefore(slots, SectionPoints[i], i))
            --SectionCount;
        else
            corners[cornerCount++] = i;
    }
    OrderCorners(corners, cornerCount);
#if POLYSECTION_EXACT
    cornerCount = SettleCorners(corners, cornerCount);
#endif
    for (int c = 0; c < cornerCount; ++c) PolygonCorners[c + 1] = corners[c];

    // The first slot is filled even with no section: the zero point, off the bottom edge.
    PolygonPoints[1] = ProjectCorner(corners[0]);
    PolygonCount = 1;
    for (int c = 1; c < cornerCount; ++c) {
        ++PolygonCount;
        PolygonPoints[PolygonCount] = ProjectCorner(corners[c]);
    }
    CurrentStep = {};
}

void ProjectPolygonAgain() {
    // With no section the first slot holds the zero point, as BuildSectionPolygon left it.
    for (int c = 1; c <= PolygonCount; ++c)
        PolygonPoints[c] = ProjectCorner(PolygonCorners[c] != 0 ? PolygonCorners[c] : 1);
    CurrentStep = {};
}

void ResetPicture() {
    for (auto& p : PolygonPoints) p = ScreenPoint();
    PolygonCount = 0;
    for (auto& c : PolygonCorners) c = 0;
    ResetHidden();
    DrawnEdgeCount = 0;
#if POLYSECTION_EXACT
    ResetSectionCut();
#endif
}

namespace {

// The fill without its outline, then each side in its own style.
void DrawDashedSection() {
    SetLineStyle(UserBitLn, 0, NormWidth);
    FillPoly(static_cast<uint16_t>(SectionCount), &PolygonPoints[1]);
    for (int c = 1; c <= SectionCount; ++c) {
        const int next = c % SectionCount + 1;
        SetLineStyle(SideHidden(c, next) ? DashedLn : SolidLn, 0, NormWidth);
        Line(PolygonPoints[c].X, PolygonPoints[c].Y, PolygonPoints[next].X, PolygonPoints[next].Y);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
}

} // namespace

void DrawSection() {
    PrepareHidden();
    SetFillStyle(BkSlashFill, LightRed);
    SetColor(DarkGray);
    if (HiddenDashedOn && SectionCount >= 3)
        DrawDashedSection();
    else
        FillPoly(static_cast<uint16_t>(SectionCount), &PolygonPoints[1]);
    // In a view every corner is a dot, under the edges drawn next.
    if (CurrentView == ViewStandard) return;
    for (int c = 1; c <= SectionCount; ++c)
        for (int d = -1; d <= 1; ++d)
            Line(static_cast<int16_t>(PolygonPoints[c].X - 1),
                 static_cast<int16_t>(PolygonPoints[c].Y + d),
                 static_cast<int16_t>(PolygonPoints[c].X + 1),
                 static_cast<int16_t>(PolygonPoints[c].Y + d));
}
