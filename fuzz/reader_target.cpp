// The reader alone: any bytes must end in a complete model or a run-time error of the reader,
// with nothing written outside the rows and columns the vertex count allows.
#include "fuzz_model.h"
#include "model.h"
#include "reader.h"
#include "runerror.h"

namespace {

void CheckUnusedStayZero() {
    // A refused count leaves nothing read; the rows it names are then the empty range.
    int n = VertexCount < 0 ? 0 : VertexCount > MaxVertices ? MaxVertices : VertexCount;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetModel();
    std::string path = ModelPathFor(data, size);
    bool complete = false;
    try {
        OpenModelFile(path);
        ReadVertexCount();
        ReadVertices();
        ReadPlanePoints();
        ReadEdgeMatrix();
        complete = true;
    } catch (const RuntimeError& error) {
        // Numbers too large are malformed numbers to the reader, never an arithmetic fault.
        if (error.Code != 106 && error.Code != 201)
            Finding("the reader ended with a code that is not its own");
    }
    CloseModelFile();
    if (complete && (VertexCount < 0 || VertexCount > MaxVertices))
        Finding("a vertex count outside the tables was accepted");
    CheckValues();
    CheckUnusedStayZero();
    return 0;
}
