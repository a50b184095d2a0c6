#include "geometry.h"
#include "model.h"
#include "picture.h"
#include "runerror.h"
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

// A vertex or a named point of the plane, and the text beside it.
struct Label {
    ScreenPoint At;
    std::string Text;
};

// The vertices' labels, then the named plane points' (off the screen or past the numbers
// the screen takes: none). Returns the count.
int Labels(const Model& model, const Projection& projection, Label* labels) {
    int count = 0;
    for (int i = 1; i <= UsedVertexCount(model); ++i) {
        const ScreenPoint at =
            ProjectPoint(projection, model.VertexX[i], model.VertexY[i], model.VertexZ[i]);
        labels[count++] = {at, VertexLabel(model, i)};
    }
    for (int k = 1; k <= 3; ++k) {
        if (model.PlanePointNames[k][0] == 0) continue;
        try {
            const ModelPoint& p = model.PlanePoints[k];
            const ScreenPoint at = ProjectPoint(projection, p.X, p.Y, p.Z);
            if (at.X >= 0 && at.X < ScreenWidth && at.Y >= 0 && at.Y < ScreenHeight)
                labels[count++] = {at, DrawnName(model.PlanePointNames[k])};
        } catch (const RuntimeError&) {
            // A point far outside the picture has no place for its name.
        }
    }
    return count;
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
void DrawViewLabels(const Label* labels, int vertices, int count) {
    double cx = 0, cy = 0;
    for (int i = 0; i < vertices; ++i) {
        cx += labels[i].At.X;
        cy += labels[i].At.Y;
    }
    if (vertices > 0) cx /= vertices, cy /= vertices;
    Box placed[MaxVertices + 3];
    int placedCount = 0;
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

std::string DrawnName(const char* name) {
    std::string text;
    for (const char* c = name; *c != 0; ++c) {
        if (*c >= '0' && *c <= '9') {
            // U+2080 ... U+2089, the subscript digits
            text += "\xE2\x82";
            text += static_cast<char>(0x80 + (*c - '0'));
        } else {
            text += *c;
        }
    }
    return text;
}

std::string VertexLabel(const Model& model, int i) {
    const char* name = model.VertexNames[i];
    return name[0] != 0 ? DrawnName(name) : std::to_string(i);
}

void DrawVertexLabels(const Model& model, const Projection& projection) {
    SetColor(Blue);
    Label labels[MaxVertices + 3];
    const int count = Labels(model, projection, labels);
    const int vertices = UsedVertexCount(model);
    DrawPointDots(labels, vertices, count);
    if (projection.Kind != ViewStandard) {
        DrawViewLabels(labels, vertices, count);
        return;
    }
    for (int n = 0; n < count; ++n) {
        // Above and to the right of the point, clear of the edges that meet there.
        OutTextXY(static_cast<int16_t>(labels[n].At.X + 3),
                  static_cast<int16_t>(labels[n].At.Y - TextHeight - 2), labels[n].Text.c_str());
    }
}
