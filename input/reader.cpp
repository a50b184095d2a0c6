#include "reader.h"
#include "model.h"
#include "model_file.h"
#include "runerror.h"

#include <cerrno>
#include <cstdlib>
#if POLYSECTION_EXACT
#include "exact_model.h"
#endif

namespace {

#if POLYSECTION_EXACT
// In place, so that no new zero parts are made for each number.
void SetDecimal(Surd& out, const ExactDecimal& decimal) {
    out.Q = DecimalValue(decimal);
    out.R2 = 0;
    out.R3 = 0;
    out.R6 = 0;
}

// The exact value beside the Real, outside the plain loops so that these stay as fast.
void ReadExactPoint(Real& x, Real& y, Real& z, SurdPoint& exact) {
    ExactDecimal decimal;
    x = ReadExactReal(decimal);
    SetDecimal(exact.X, decimal);
    y = ReadExactReal(decimal);
    SetDecimal(exact.Y, decimal);
    z = ReadExactReal(decimal);
    SetDecimal(exact.Z, decimal);
}
#endif

} // namespace

ModelReading Reading = [] {
    ModelReading reading{};
    reading.Closed.AtEnd = true;
    reading.File = &Reading.Closed;
    return reading;
}();

// The path is used as typed, whatever its length. No file's name holds a NUL byte: the bytes
// before one must not name a file that is not the one typed.
void OpenModelFile(const std::string& path) {
    ByteReader* reader = nullptr;
    int error = 0;
    if (path.find('\0') != std::string::npos) {
        LastSystemError = ENOENT;
        error = SystemErrorCode(ENOENT);
    } else {
        error = OpenByteReader(path.c_str(), reader);
    }
    Reading.Path = path;
    if (error != 0) RunError(error, SiteOpenModel);
    StartTextPlaces(*reader);
    Reading.File = reader;
    Reading.Site = 0;
    Reading.DataEnd = DataEndRecord{};
}

// Each part of the file reports a malformed number at its own location, so that the report
// tells where in the file to look.
void ReadVertexCount(Model& model) {
    Reading.Site = SiteCountNumber;
    Reading.Index = 0;
    Reading.CountAsRead = ReadInteger();
    model.VertexCount = static_cast<int8_t>(static_cast<uint8_t>(Reading.CountAsRead));
    SkipLine();
    Reading.Site = 0;
    // The tables hold 20 vertices, and the walk has no end for a negative count.
    if (model.VertexCount < 0 || model.VertexCount > MaxVertices)
        RunError(ErrorVertexCount, SiteVertexCount);
}

void ReadVertices(Model& model, [[maybe_unused]] ExactModel* exact) {
    Reading.Site = SiteVertexNumber;
    Reading.Index = 0;
#if POLYSECTION_EXACT
    if (exact != nullptr) {
        for (int8_t i = 1; i <= model.VertexCount; ++i)
            ReadExactPoint(model.VertexX[i], model.VertexY[i], model.VertexZ[i],
                           exact->Vertices[i]);
        Reading.Site = 0;
        return;
    }
#endif
    for (int8_t i = 1; i <= model.VertexCount; ++i) {
        model.VertexX[i] = ReadReal();
        model.VertexY[i] = ReadReal();
        model.VertexZ[i] = ReadReal();
    }
    Reading.Site = 0;
}

void ReadPlanePoints(Model& model, [[maybe_unused]] ExactModel* exact) {
    Reading.Site = SitePlaneNumber;
    Reading.Index = 0;
    ModelPoint* points = model.PlanePoints;
#if POLYSECTION_EXACT
    if (exact != nullptr) {
        for (int i = 1; i <= 3; ++i)
            ReadExactPoint(points[i].X, points[i].Y, points[i].Z, exact->PlanePoints[i]);
        exact->Known = true;
        Reading.Site = 0;
        return;
    }
#endif
    for (int i = 1; i <= 3; ++i) {
        points[i].X = ReadReal();
        points[i].Y = ReadReal();
        points[i].Z = ReadReal();
    }
    Reading.Site = 0;
}

void ReadEdgeMatrix(Model& model) {
    Reading.Site = SiteMatrixNumber;
    Reading.Index = 0;
    for (int8_t i = 1; i <= model.VertexCount; ++i)
        for (int8_t j = 1; j <= model.VertexCount; ++j)
            model.EdgeMatrix[i][j] = static_cast<uint8_t>(ReadInteger());
    Reading.Site = 0;
}

void CloseModelFile() {
    CloseByteReader(Reading.File);
    Reading.File = &Reading.Closed;
}

void ResetReader() {
    CloseModelFile();
    Reading.Site = 0;
    Reading.DataEnd = DataEndRecord{};
}
