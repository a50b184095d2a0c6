#include "geometry.h"
#include "model.h"
#include "picture.h"

#include <string>

void DrawVertexLabels() {
    SetColor(Blue);
    const int count = UsedVertexCount();
    for (int i = 1; i <= count; ++i) {
        ScreenPoint p = ProjectPoint(VertexX[i], VertexY[i], VertexZ[i]);
        // Above and to the right of the point, clear of the edges that meet there.
        OutTextXY(static_cast<int16_t>(p.X + 3), static_cast<int16_t>(p.Y - TextHeight - 2),
                  std::to_string(i).c_str());
    }
}
