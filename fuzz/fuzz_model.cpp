/*
 * Runs one input through a target's steps and checks what they leave behind. RunFuzzTarget resets
 * the shared Run, has ModelPathFor put the bytes in a memory file, opens it and hands over to the
 * target. A RuntimeError with a code the target expects only leaves the run incomplete; another
 * code goes to Finding, which aborts. The general value checks come before the target's own.
 */
#include "fuzz_model.h"
#include "graph.h"
#include "model.h"
#include "reader.h"
#include "runerror.h"
#include "steps.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int MemoryFile() {
    static int fd = memfd_create("model", MFD_CLOEXEC);
    if (fd < 0) Finding("memfd_create failed");
    return fd;
}

// Zero has a single form, with exponent, sign and mantissa all clear. Any other value has its top
// mantissa bit set and nothing above it.
bool WellFormed(const Real& r) {
    if (r.Exp == 0) return !r.Neg && r.Mant == 0;
    return r.Mant >> (RealMantBits - 1) == 1 && r.Mant >> RealMantBits == 0;
}

} // namespace

int RunFuzzTarget(const FuzzTarget& target, const uint8_t* data, size_t size) {
    // One run for the process, made new for each input; on the heap for its size.
    static const auto shown = std::make_unique<Run>();
    Run& run = *shown;
    run = Run();
    ResetRunState();
    std::string path = ModelPathFor(data, size);
    bool complete = false;
    try {
        OpenModelFile(path);
        ReadVertexCount(run.Model);
        target.Steps(run);
        complete = true;
    } catch (const RuntimeError& error) {
        if (!target.Expected(error.Code)) Finding(target.Unexpected);
    }
    CloseModelFile();
    CheckValues(run);
    target.Check(run, complete);
    // Closed last, because a target's check may still read the framebuffer.
    CloseGraph();
    return 0;
}

std::string ModelPathFor(const uint8_t* data, size_t size) {
    int fd = MemoryFile();
    // The descriptor is reused between inputs: without this, 3 bytes written after an input of 10
    // would still read as 10.
    if (ftruncate(fd, 0) != 0) Finding("ftruncate failed");
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) Finding("pwrite failed");
        done += static_cast<size_t>(n);
    }
    // A fresh open of the descriptor's link gets its own offset, at the start.
    return "/proc/self/fd/" + std::to_string(fd);
}

bool ExpectedRunError(int code) {
    return code == 106 || code == 201 || code == 205 || code == 207;
}

void CheckValues(const Run& run) {
    // Row 0 and the rows past the vertex count are checked too; a zero Real passes.
    for (int i = 0; i <= MaxVertices; ++i)
        if (!WellFormed(run.Model.VertexX[i]) || !WellFormed(run.Model.VertexY[i]) ||
            !WellFormed(run.Model.VertexZ[i]))
            Finding("malformed vertex coordinate");
    for (const ModelPoint& p : run.Model.PlanePoints)
        if (!WellFormed(p.X) || !WellFormed(p.Y) || !WellFormed(p.Z))
            Finding("malformed plane point");
    if (run.Section.Count < 0 || run.Section.Count > MaxSectionPoints)
        Finding("section count out of range");
}

void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}
