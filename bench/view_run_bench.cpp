// A view's picture as a whole run of the program, against the standard picture of the same
// model, in alternation: `--view=cabinet -o OUT/a.png MODEL` against `-o OUT/b.png MODEL`, the
// model the picture benchmark's convex ring solid of 20 vertices (its hull a decagon above, one
// below, the zig-zag between), so that the view judges which of its edges are hidden. The model
// and the pictures are written into a temporary folder, removed at the end.
//
// Usage: bench_view_run POLYSECTION [ROUNDS]
#include "ring_solid.h"
#include "run_timing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Count = 20;

// Every vertex joined to the next two on the ring; the plane z = 100 + x/100 between the low
// and the high vertices.
std::string RingSolidModel() {
    std::string out = std::to_string(Count) + " ring solid\n";
    for (int k = 1; k <= Count; ++k) {
        const RingPoint p = RingVertex(k, Count);
        out += std::to_string(p.X) + " " + std::to_string(p.Y) + " " + std::to_string(p.Z) + "\n";
    }
    out += "0 0 100   100 0 101   0 100 100\n";
    for (int i = 0; i < Count; ++i) {
        for (int j = 0; j < Count; ++j) {
            const int apart = (j - i + Count) % Count;
            out += j == 0 ? "" : " ";
            out += apart == 1 || apart == 2 || apart == Count - 1 || apart == Count - 2 ? "1" : "0";
        }
        out += "\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s POLYSECTION [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 201;
    if (rounds < 1) return 2;
    char folder[] = "/tmp/bench_view_run.XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const fs::path dir = folder;
    const std::string model = (dir / "ring.txt").string();
    FILE* file = std::fopen(model.c_str(), "wb");
    if (file == nullptr) return 1;
    const std::string text = RingSolidModel();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);

    const std::string out = (dir / "out.txt").string();
    const std::string view = (dir / "a.png").string(), standard = (dir / "b.png").string();
    std::vector<double> views, standards;
    for (int round = 0; round < rounds; ++round) {
        views.push_back(RunSeconds({program, "--view=cabinet", "-o", view, model}, out));
        standards.push_back(RunSeconds({program, "-o", standard, model}, out));
    }
    const bool drawn = fs::file_size(view) > 0 && fs::file_size(standard) > 0;
    fs::remove_all(dir);
    if (!drawn) {
        std::fprintf(stderr, "a picture is empty\n");
        return 1;
    }
    const double viewMs = Median(views) * 1e3, standardMs = Median(standards) * 1e3;
    const double ratio = viewMs / standardMs;
    std::printf("Ring solid of %d vertices, whole runs, median of %d each:\n", Count, rounds);
    std::printf("  -o b.png                 %6.2f ms\n", standardMs);
    std::printf("  --view=cabinet -o a.png  %6.2f ms\n", viewMs);
    std::printf("  ratio                    %6.2fx (target 1.5x or less: %s)\n", ratio,
                TargetVerdict(ratio, 1.5));
    return 0;
}
