#include "geometry.h"
#include "model.h"
#include "picture.h"
#include "view.h"

#include <cmath>
#include <string>

namespace {

struct Box {
    int Left, Top, Right, Bottom; // inclusive
};

bool Overlap(const Box& a, const Box& b) {
    return a.Left <= b.Right + 1 && b.Left <= a.Right + 1 && a.Top <= b.Bottom + 1 &&
           b.Top <= a.Bottom + 1;
}

bool OnScreen(const Box& b) {
    return b.Left >= 0 && b.Top >= 0 && b.Right < ScreenWidth && b.Bottom < ScreenHeight;
}

// The box of a text whose centre is r pixels from p in direction angle.
Box Around(ScreenPoint p, double angle, double r, int width) {
    const int cx = static_cast<int>(std::lround(p.X + r * std::cos(angle)));
    const int cy = static_cast<int>(std::lround(p.Y + r * std::sin(angle)));
    return {cx - width / 2, cy - TextHeight / 2, cx - width / 2 + width - 1,
            cy - TextHeight / 2 + TextHeight - 1};
}

// In a view the names go outside the solid: away from the middle of its vertices, turned a
// little either way or moved out further when that is clear of the names already placed.
void DrawViewLabels() {
    const int count = UsedVertexCount();
    ScreenPoint points[MaxVertices + 1];
    double cx = 0, cy = 0;
    for (int i = 1; i <= count; ++i) {
        points[i] = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
        cx += points[i].X;
        cy += points[i].Y;
    }
    if (count > 0) cx /= count, cy /= count;
    Box placed[MaxVertices + 1];
    int placedCount = 0;
    static const double Turns[] = {0, 0.5, -0.5, 1, -1, 1.6, -1.6};
    for (int i = 1; i <= count; ++i) {
        const std::string text = std::to_string(i);
        const int width = TextWidth(text.c_str());
        const double dx = points[i].X - cx, dy = points[i].Y - cy;
        const double away = dx == 0 && dy == 0 ? -std::acos(0.0) : std::atan2(dy, dx);
        Box chosen = Around(points[i], away, 4 + width / 2.0 + 2, width);
        bool found = false;
        for (double r = 0; r < 3 && !found; ++r) {
            for (double turn : Turns) {
                Box b = Around(points[i], away + turn, 7 + width / 2.0 + 4 * r, width);
                bool clear = OnScreen(b);
                for (int k = 0; k < placedCount && clear; ++k) clear = !Overlap(b, placed[k]);
                if (clear) {
                    chosen = b;
                    found = true;
                    break;
                }
            }
        }
        placed[placedCount++] = chosen;
        OutTextXY(static_cast<int16_t>(chosen.Left), static_cast<int16_t>(chosen.Top),
                  text.c_str());
    }
}

} // namespace

void DrawVertexLabels() {
    SetColor(Blue);
    if (CurrentView != ViewStandard) {
        DrawViewLabels();
        return;
    }
    const int count = UsedVertexCount();
    for (int i = 1; i <= count; ++i) {
        ScreenPoint p = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
        // Above and to the right of the point, clear of the edges that meet there.
        OutTextXY(static_cast<int16_t>(p.X + 3), static_cast<int16_t>(p.Y - TextHeight - 2),
                  std::to_string(i).c_str());
    }
}
