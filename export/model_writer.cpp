// The model as a model file that the reader reads back into the same tables.
#include "export.h"

#include "decimal.h"
#include "model.h"
#if POLYSECTION_EXACT
#include "model_trailer.h"
#endif

#include <string>

namespace {

std::string Point(Real x, Real y, Real z) {
    return ShortestDecimal(x) + " " + ShortestDecimal(y) + " " + ShortestDecimal(z);
}

} // namespace

bool WriteModelFile(FILE* out, const PictureSource& source) {
    const Model& model = *source.Model;
    // CR LF, as the example files are written.
    const int count = UsedVertexCount(model);
    std::string text = std::to_string(count);
    if (!model.Name.empty()) text += " " + model.Name;
    text += "\r\n";
    for (int i = 1; i <= count; ++i)
        text += Point(model.VertexX[i], model.VertexY[i], model.VertexZ[i]) + "\r\n";
    const ModelPoint* points = model.PlanePoints;
    for (int i = 1; i <= 3; ++i)
        text += Point(points[i].X, points[i].Y, points[i].Z) + (i < 3 ? "   " : "\r\n");
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j)
            text += std::to_string(model.EdgeMatrix[i][j]) + (j < count ? " " : "\r\n");
    }
#if POLYSECTION_EXACT
    // After the matrix, where reading the model stops: what a problem adds to it.
    text += ModelTrailerText(model, source.Exact);
#endif
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}
