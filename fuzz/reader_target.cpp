// The reader alone: any bytes must end in a complete model or a run-time error of the reader,
// with nothing written outside the rows and columns the vertex count allows. The exact values
// are kept too, and each must round to the Real the reader gave.
#include "exact_model.h"
#include "fuzz_model.h"
#include "model.h"
#include "reader.h"

namespace {

void ReadModel() {
    ExactWanted = true;
    ReadVertices();
    ReadPlanePoints();
    ReadEdgeMatrix();
}

// Numbers too large are malformed numbers to the reader, never an arithmetic fault.
bool ReaderError(int code) {
    return code == 106 || code == 201;
}

bool RoundsTo(const Surd& exact, Real value) {
    Real rounded;
    return TryRoundSurd(exact, rounded) && rounded == value;
}

void CheckExact(bool complete) {
    if (!complete) return;
    if (!ExactKnown) Finding("a complete model without its exact values");
    for (int i = 1; i <= UsedVertexCount(); ++i)
        if (!RoundsTo(ExactVertices[i].X, VertexX[i]) ||
            !RoundsTo(ExactVertices[i].Y, VertexY[i]) || !RoundsTo(ExactVertices[i].Z, VertexZ[i]))
            Finding("a vertex's exact value does not round to the Real read");
    for (int k = 1; k <= 3; ++k)
        if (!RoundsTo(ExactPlanePoints[k].X, PlanePoints[k].X) ||
            !RoundsTo(ExactPlanePoints[k].Y, PlanePoints[k].Y) ||
            !RoundsTo(ExactPlanePoints[k].Z, PlanePoints[k].Z))
            Finding("a plane point's exact value does not round to the Real read");
}

void CheckUnusedStayZero(bool complete) {
    CheckExact(complete);
    if (complete && (VertexCount < 0 || VertexCount > MaxVertices))
        Finding("a vertex count outside the tables was accepted");
    // A refused count leaves nothing read; the rows it names are then the empty range.
    const int n = UsedVertexCount();
    for (int i = n + 1; i <= MaxVertices; ++i)
        if (VertexX[i] != Real() || VertexY[i] != Real() || VertexZ[i] != Real())
            Finding("vertex written beyond the vertex count");
    for (int i = 0; i <= MaxVertices; ++i)
        for (int j = 0; j <= MaxVertices; ++j) {
            if (EdgeMatrix[i][j] != DrawMatrix[i][j]) Finding("the two matrices differ");
            bool used = i >= 1 && i <= n && j >= 1 && j <= n;
            if (!used && EdgeMatrix[i][j] != 0) Finding("matrix entry written outside the model");
        }
}

const FuzzTarget Reader = {ReadModel, ReaderError,
                           "the reader ended with a code that is not its own", CheckUnusedStayZero};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzTarget(Reader, data, size);
}
