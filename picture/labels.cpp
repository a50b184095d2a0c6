#include "geometry.h"
#include "model.h"
#include "names.h"
#include "picture.h"
#include "runerror.h"
#include "view.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// A vertex or a named point of the plane, and the text beside it.
struct Label {
    ScreenPoint At;
    std::string Text;
};

// A point's label, when it falls on the picture.
void AddPointLabel(std::vector<Label>& labels, const ModelPoint& p, const char* name) {
    try {
        const ScreenPoint at = ProjectPoint(p.X, p.Y, p.Z);
        if (at.X >= 0 && at.X < ScreenWidth && at.Y >= 0 && at.Y < ScreenHeight)
            labels.push_back({at, DrawnName(name)});
    } catch (const RuntimeError&) {
        // A point far outside the picture has no place for its name.
    }
}

bool NamedByProblem(const char* name) {
    for (const ProblemPoint& point : ProblemPoints)
        if (std::strcmp(point.Name, name) == 0) return true;
    return false;
}

// The vertices' labels, then the problem's named points', then those of the named plane
// points that are not among them (off the screen or past the numbers the screen takes: none).
std::vector<Label> Labels() {
    std::vector<Label> labels;
    for (int i = 1; i <= UsedVertexCount(); ++i)
        labels.push_back({ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]), VertexLabel(i)});
    for (const ProblemPoint& point : ProblemPoints) AddPointLabel(labels, point.At, point.Name);
    for (int k = 1; k <= 3; ++k)
        if (PlanePointNames[k][0] != 0 && !NamedByProblem(PlanePointNames[k]))
            AddPointLabel(labels, PlanePoints[k], PlanePointNames[k]);
    return labels;
}

// A named point of the plane is a dot of the labels' colour under its name.
void DrawPointDots(const Label* labels, int first, int count) {
    for (int n = first; n < count; ++n)
        for (int d = -1; d <= 1; ++d)
            Line(static_cast<int16_t>(labels[n].At.X - 1), static_cast<int16_t>(labels[n].At.Y + d),
                 static_cast<int16_t>(labels[n].At.X + 1),
                 static_cast<int16_t>(labels[n].At.Y + d));
}

// In a view the names go outside the solid: away from the middle of its vertices, turned a
// little either way or moved out further when that is clear of the names already placed.
void DrawViewLabels(const Label* labels, int count) {
    const int vertices = UsedVertexCount();
    double cx = 0, cy = 0;
    for (int i = 0; i < vertices; ++i) {
        cx += labels[i].At.X;
        cy += labels[i].At.Y;
    }
    if (vertices > 0) cx /= vertices, cy /= vertices;
    std::vector<Box> placed;
    static const double Turns[] = {0, 0.5, -0.5, 1, -1, 1.6, -1.6};
    for (int n = 0; n < count; ++n) {
        const std::string& text = labels[n].Text;
        const ScreenPoint at = labels[n].At;
        const int width = TextWidth(text.c_str());
        const double dx = at.X - cx, dy = at.Y - cy;
        const double away = dx == 0 && dy == 0 ? -std::acos(0.0) : std::atan2(dy, dx);
        Box chosen = Around(at, away, 4 + width / 2.0 + 2, width);
        bool found = false;
        for (double r = 0; r < 3 && !found; ++r) {
            for (double turn : Turns) {
                Box b = Around(at, away + turn, 7 + width / 2.0 + 4 * r, width);
                bool clear = OnScreen(b);
                for (size_t k = 0; k < placed.size() && clear; ++k) clear = !Overlap(b, placed[k]);
                if (clear) {
                    chosen = b;
                    found = true;
                    break;
                }
            }
        }
        placed.push_back(chosen);
        OutTextXY(static_cast<int16_t>(chosen.Left), static_cast<int16_t>(chosen.Top),
                  text.c_str());
    }
}

} // namespace

std::string DrawnName(const char* name) {
    return BookName(name);
}

std::string VertexLabel(int i) {
    return VertexNames[i][0] != 0 ? DrawnName(VertexNames[i]) : std::to_string(i);
}

void DrawVertexLabels() {
    SetColor(Blue);
    const std::vector<Label> labels = Labels();
    const int count = int(labels.size());
    const int vertices = UsedVertexCount();
    DrawPointDots(labels.data(), vertices, count);
    if (CurrentView != ViewStandard) {
        DrawViewLabels(labels.data(), count);
        return;
    }
    for (int n = 0; n < count; ++n) {
        // Above and to the right of the point, clear of the edges that meet there.
        OutTextXY(static_cast<int16_t>(labels[n].At.X + 3),
                  static_cast<int16_t>(labels[n].At.Y - TextHeight - 2), labels[n].Text.c_str());
    }
}
