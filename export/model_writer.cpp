// The model as a model file that the reader reads back into the same tables.
#include "export.h"

#include "decimal.h"
#include "model.h"
#include "names.h"
#if POLYSECTION_EXACT
#include "model_trailer.h"
#endif

#include <string>

namespace {

std::string Point(Real x, Real y, Real z) {
    return ShortestDecimal(x) + " " + ShortestDecimal(y) + " " + ShortestDecimal(z);
}

} // namespace

bool WriteModelFile(FILE* out) {
    // CR LF, as the example files are written.
    const int count = UsedVertexCount();
    std::string text = std::to_string(count);
    if (!ModelName.empty()) text += " " + ModelName;
    text += "\r\n";
    for (int i = 1; i <= count; ++i) text += Point(VertexX[i], VertexY[i], VertexZ[i]) + "\r\n";
    for (int i = 1; i <= 3; ++i)
        text +=
            Point(PlanePoints[i].X, PlanePoints[i].Y, PlanePoints[i].Z) + (i < 3 ? "   " : "\r\n");
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j)
            text += std::to_string(ModelMatrix[i][j]) + (j < count ? " " : "\r\n");
    }
#if POLYSECTION_EXACT
    // After the matrix, where reading the model stops: what a problem adds to it.
    text += ModelTrailerText();
#endif
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}
