#include "corner_order.h"
#include "geometry.h"
#include "picture.h"
#include "step.h"

ScreenPoint PolygonPoints[MaxSectionPoints + 1];
int16_t PolygonCount;
int16_t PolygonCorners[MaxSectionPoints + 1];

namespace {

bool SamePoint(const ModelPoint& a, const ModelPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

ScreenPoint ProjectCorner(int16_t index) {
    CurrentStep = {ComputingSectionPoint, index, 0};
    const ModelPoint& p = SectionPoints[index];
    return ProjectPoint(p.X, p.Y, p.Z);
}

} // namespace

void BuildSectionPolygon() {
    SetBkColor(White);

    // Repeats are judged on the model coordinates, bit for bit, against every earlier
    // point, dropped ones included.
    int16_t corners[MaxSectionPoints];
    int cornerCount = SectionCount > 0 ? 1 : 0;
    corners[0] = 1;
    const int16_t n = SectionCount;
    for (int i = 2; i <= n; ++i) {
        bool repeat = false;
        for (int j = 1; j < i && !repeat; ++j)
            repeat = SamePoint(SectionPoints[i], SectionPoints[j]);
        if (repeat)
            --SectionCount;
        else
            corners[cornerCount++] = static_cast<int16_t>(i);
    }
    OrderCorners(corners, cornerCount);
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

void ResetPicture() {
    for (auto& p : PolygonPoints) p = ScreenPoint();
    PolygonCount = 0;
    for (auto& c : PolygonCorners) c = 0;
}

void DrawSection() {
    SetFillStyle(BkSlashFill, LightRed);
    SetColor(DarkGray);
    FillPoly(static_cast<uint16_t>(SectionCount), &PolygonPoints[1]);
}
