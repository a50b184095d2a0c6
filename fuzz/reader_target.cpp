// The reader alone: any bytes must end in a complete model or a run-time error of the reader,
// with nothing written outside the rows and columns the vertex count allows. The exact values
// are kept too, and each must round to the Real the reader gave.
#include "exact_model.h"
#include "fuzz_model.h"
#include "model.h"
#include "reader.h"

namespace {

void ReadModel(Run& run) {
    run.ExactWanted = true;
    ReadVertices(run.Model, &run.Exact);
    ReadPlanePoints(run.Model, &run.Exact);
    ReadEdgeMatrix(run.Model);
}

// Numbers too large are malformed numbers to the reader, never an arithmetic fault.
bool ReaderError(int code) {
    return code == 106 || code == 201;
}

bool RoundsTo(const Surd& exact, Real value) {
    Real rounded;
    return TryRoundSurd(exact, rounded) && rounded == value;
}

void CheckExact(const Run& run, bool complete) {
    if (!complete) return;
    if (!run.Exact.Known) Finding("a complete model without its exact values");
    for (int i = 1; i <= UsedVertexCount(run.Model); ++i)
        if (!RoundsTo(run.Exact.Vertices[i].X, run.Model.VertexX[i]) ||
            !RoundsTo(run.Exact.Vertices[i].Y, run.Model.VertexY[i]) ||
            !RoundsTo(run.Exact.Vertices[i].Z, run.Model.VertexZ[i]))
            Finding("a vertex's exact value does not round to the Real read");
    for (int k = 1; k <= 3; ++k)
        if (!RoundsTo(run.Exact.PlanePoints[k].X, run.Model.PlanePoints[k].X) ||
            !RoundsTo(run.Exact.PlanePoints[k].Y, run.Model.PlanePoints[k].Y) ||
            !RoundsTo(run.Exact.PlanePoints[k].Z, run.Model.PlanePoints[k].Z))
            Finding("a plane point's exact value does not round to the Real read");
}

void CheckUnusedStayZero(const Run& run, bool complete) {
    CheckExact(run, complete);
    if (complete && (run.Model.VertexCount < 0 || run.Model.VertexCount > MaxVertices))
        Finding("a vertex count outside the tables was accepted");
    // A refused count leaves nothing read; the rows it names are then the empty range.
    const int n = UsedVertexCount(run.Model);
    for (int i = n + 1; i <= MaxVertices; ++i)
        if (run.Model.VertexX[i] != Real() || run.Model.VertexY[i] != Real() ||
            run.Model.VertexZ[i] != Real())
            Finding("vertex written beyond the vertex count");
    for (int i = 0; i <= MaxVertices; ++i)
        for (int j = 0; j <= MaxVertices; ++j) {
            bool used = i >= 1 && i <= n && j >= 1 && j <= n;
            if (!used && run.Model.EdgeMatrix[i][j] != 0)
                Finding("matrix entry written outside the model");
        }
}

const FuzzTarget Reader = {ReadModel, ReaderError,
                           "the reader ended with a code that is not its own", CheckUnusedStayZero};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzTarget(Reader, data, size);
}
