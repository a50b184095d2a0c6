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

// Stands in for the model file while none is open: every read finds the end.
ByteReader ClosedFile = [] {
    ByteReader closed{};
    closed.AtEnd = true;
    return closed;
}();

constexpr int BadVertexCount = 201;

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

ByteReader* ModelFile = &ClosedFile;
std::string ModelFilePath;
int32_t CountAsRead;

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
    ModelFilePath = path;
    if (error != 0) RunError(error, SiteOpenModel);
    StartTextPlaces(*reader);
    ModelFile = reader;
    NumberSite = 0;
    DataEnd = DataEndRecord{};
}

// Each part of the file reports a malformed number at its own location, so that the report
// tells where in the file to look.
void ReadVertexCount() {
    NumberSite = SiteCountNumber;
    NumberIndex = 0;
    CountAsRead = ReadInteger();
    VertexCount = static_cast<int8_t>(static_cast<uint8_t>(CountAsRead));
    SkipLine();
    NumberSite = 0;
    // The tables hold 20 vertices, and the walk has no end for a negative count.
    if (VertexCount < 0 || VertexCount > MaxVertices) RunError(BadVertexCount, SiteVertexCount);
}

void ReadVertices() {
    NumberSite = SiteVertexNumber;
    NumberIndex = 0;
#if POLYSECTION_EXACT
    for (int8_t i = 1; i <= VertexCount; ++i)
        ReadExactPoint(VertexX[i], VertexY[i], VertexZ[i], ExactVertices[i]);
#else
    for (int8_t i = 1; i <= VertexCount; ++i) {
        VertexX[i] = ReadReal();
        VertexY[i] = ReadReal();
        VertexZ[i] = ReadReal();
    }
#endif
    NumberSite = 0;
}

void ReadPlanePoints() {
    NumberSite = SitePlaneNumber;
    NumberIndex = 0;
#if POLYSECTION_EXACT
    for (int i = 1; i <= 3; ++i)
        ReadExactPoint(PlanePoints[i].X, PlanePoints[i].Y, PlanePoints[i].Z, ExactPlanePoints[i]);
    ExactKnown = true;
#else
    for (int i = 1; i <= 3; ++i) {
        PlanePoints[i].X = ReadReal();
        PlanePoints[i].Y = ReadReal();
        PlanePoints[i].Z = ReadReal();
    }
#endif
    NumberSite = 0;
}

void ReadEdgeMatrix() {
    NumberSite = SiteMatrixNumber;
    NumberIndex = 0;
    for (int8_t i = 1; i <= VertexCount; ++i)
        for (int8_t j = 1; j <= VertexCount; ++j) {
            uint8_t entry = static_cast<uint8_t>(ReadInteger());
            EdgeMatrix[i][j] = entry;
            DrawMatrix[i][j] = entry;
            ModelMatrix[i][j] = entry;
        }
    NumberSite = 0;
}

void CloseModelFile() {
    CloseByteReader(ModelFile);
    ModelFile = &ClosedFile;
}

void ResetReader() {
    CloseModelFile();
    NumberSite = 0;
    DataEnd = DataEndRecord{};
}
