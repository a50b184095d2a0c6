// The worst picture the tables allow, whole and step by step, beside a floor measured in the
// same run; a convex solid in a view that judges its hull, beside the standard view; and the
// two drawing calls the picture is made of.
#include "geometry.h"
#include "graph.h"
#include "hidden.h"
#include "model.h"
#include "picture.h"
#include "steps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uint8_t SavedMatrix[MaxVertices + 1][MaxVertices + 1];
int16_t WalkedCount;

// 20 vertices on a zig-zag ring, alternately below and above the plane z = 100 + x/100, every
// pair an edge: the plane cuts 100 of the 190 edges, as many as any plane can.
void LoadWorstCase() {
    ResetRun();
    VertexCount = MaxVertices;
    for (int i = 1; i <= MaxVertices; ++i) {
        double a = 2 * M_PI * i / MaxVertices;
        VertexX[i] = Real(static_cast<int32_t>(320 + 300 * std::cos(a)));
        VertexY[i] = Real(static_cast<int32_t>(240 + 220 * std::sin(a)));
        VertexZ[i] = Real(i % 2 == 0 ? 10 : 190);
    }
    PlanePoints[1] = {Real(0), Real(0), Real(100)};
    PlanePoints[2] = {Real(100), Real(0), Real(101)};
    PlanePoints[3] = {Real(0), Real(100), Real(100)};
    for (int i = 1; i <= MaxVertices; ++i)
        for (int j = 1; j <= MaxVertices; ++j) SavedMatrix[i][j] = i != j;
}

// The walk and the wireframe consume their matrices; every picture starts from them as read.
void RestoreEdgeMatrix() {
    std::memcpy(EdgeMatrix, SavedMatrix, sizeof EdgeMatrix);
}
void RestoreDrawMatrix() {
    std::memcpy(DrawMatrix, SavedMatrix, sizeof DrawMatrix);
}

// The worst case drawn once up to and including `last`, so that a step can be timed alone.
void StartWorstCase(PictureStep last) {
    LoadWorstCase();
    InitMemoryGraph();
    RestoreEdgeMatrix();
    RestoreDrawMatrix();
    DrawModel(last);
    WalkedCount = SectionCount;
}

void BM_WorstCasePicture(benchmark::State& state) {
    LoadWorstCase();
    InitMemoryGraph();
    for (auto _ : state) {
        RestoreEdgeMatrix();
        RestoreDrawMatrix();
        DrawModel();
        benchmark::DoNotOptimize(Framebuffer());
    }
    state.counters["section_points"] = SectionCount;
    CloseGraph();
}

void BM_WorstCaseWalkAndCuts(benchmark::State& state) {
    StartWorstCase(StepPlane);
    for (auto _ : state) {
        RestoreEdgeMatrix();
        WalkEdges();
        benchmark::DoNotOptimize(SectionPoints);
    }
    CloseGraph();
}

void BM_WorstCasePolygon(benchmark::State& state) {
    StartWorstCase(StepWalk);
    for (auto _ : state) {
        // The repeat test lowers the count; the points themselves stay.
        SectionCount = WalkedCount;
        BuildSectionPolygon();
        benchmark::DoNotOptimize(PolygonPoints);
    }
    CloseGraph();
}

void BM_WorstCaseFill(benchmark::State& state) {
    StartWorstCase(StepPolygon);
    for (auto _ : state) {
        DrawSection();
        benchmark::DoNotOptimize(Framebuffer());
    }
    CloseGraph();
}

void BM_WorstCaseEdges(benchmark::State& state) {
    StartWorstCase(StepSection);
    for (auto _ : state) {
        RestoreDrawMatrix();
        DrawWireframe();
        benchmark::DoNotOptimize(Framebuffer());
    }
    CloseGraph();
}

// The worst case's ring with the edges of its own hull (a decagon above, one below, the
// zig-zag between): a convex solid of 20 vertices, as every view but the standard one judges
// which of its edges are hidden. The hull is judged once a run, so each picture judges it anew.
void LoadRingSolid() {
    LoadWorstCase();
    std::memset(SavedMatrix, 0, sizeof SavedMatrix);
    for (int i = 1; i <= MaxVertices; ++i)
        for (int step : {1, 2}) SavedMatrix[i][(i - 1 + step) % MaxVertices + 1] = 1;
}

void RingPicture(benchmark::State& state, ViewKind view, bool judgeHull = true) {
    LoadRingSolid();
    InitMemoryGraph();
    for (auto _ : state) {
        if (judgeHull) ResetHidden();
        ChooseView(view, 0, 0, HiddenByView);
        RestoreEdgeMatrix();
        RestoreDrawMatrix();
        DrawModel();
        benchmark::DoNotOptimize(Framebuffer());
    }
    state.counters["hull_ok"] = HiddenHull.Fault == HullOk;
    ChooseView(ViewStandard, 0, 0, HiddenByView);
    CloseGraph();
}

void BM_RingStandardPicture(benchmark::State& state) {
    RingPicture(state, ViewStandard);
}
void BM_RingCabinetPicture(benchmark::State& state) {
    RingPicture(state, ViewCabinet);
}
// The same picture with the hull judged once before: the view's own drawing, the hull's floor.
void BM_RingCabinetHullKnown(benchmark::State& state) {
    RingPicture(state, ViewCabinet, false);
}

// The floor: the finished picture's 640 x 480 bytes written once, copied from a frame that
// holds it; no drawing can put the picture on the surface for less.
void BM_FloorFrameCopy(benchmark::State& state) {
    StartWorstCase(StepEdges);
    static uint8_t finished[ScreenWidth * ScreenHeight], frame[ScreenWidth * ScreenHeight];
    std::memcpy(finished, Framebuffer(), sizeof finished);
    for (auto _ : state) {
        std::memcpy(frame, finished, sizeof frame);
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
    }
    CloseGraph();
}

void BM_FillPolyWholeScreen(benchmark::State& state) {
    InitMemoryGraph();
    SetFillStyle(BkSlashFill, LightRed);
    SetColor(DarkGray);
    const PointType screen[] = {{0, 0}, {639, 0}, {639, 479}, {0, 479}};
    for (auto _ : state) {
        FillPoly(4, screen);
        benchmark::DoNotOptimize(Framebuffer());
    }
    CloseGraph();
}

void BM_LineAcrossScreen(benchmark::State& state) {
    InitMemoryGraph();
    SetColor(Green);
    for (auto _ : state) {
        Line(0, 0, 639, 479);
        benchmark::DoNotOptimize(Framebuffer());
    }
    CloseGraph();
}

// Mostly off the screen: the clipping decides the cost.
void BM_LineFarOutside(benchmark::State& state) {
    InitMemoryGraph();
    SetColor(Green);
    for (auto _ : state) {
        Line(-16000, -12000, 16000, 12000);
        benchmark::DoNotOptimize(Framebuffer());
    }
    CloseGraph();
}

BENCHMARK(BM_FloorFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCasePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseWalkAndCuts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCasePolygon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseEdges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingStandardPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingCabinetPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingCabinetHullKnown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPolyWholeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineAcrossScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineFarOutside)->Unit(benchmark::kMicrosecond);

// Keeps the median of every benchmark's repetitions (or its single run) for the summary.
class MedianCollector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> Micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            bool single = run.run_type == Run::RT_Iteration && !Micros.contains(name);
            if (single || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                Micros[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

bool Given(const std::vector<char*>& args, const char* option) {
    return std::any_of(args.begin(), args.end(), [&](const char* a) {
        return std::strncmp(a, option, std::strlen(option)) == 0;
    });
}

} // namespace

int main(int argc, char** argv) {
    // Five repetitions unless told otherwise: the summary takes their medians.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    if (!Given(args, "--benchmark_repetitions")) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Another output format than the console's gets no summary.
    if (Given(args, "--benchmark_format")) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto& t = collector.Micros;
    const char* parts[][2] = {
        {"BM_WorstCaseWalkAndCuts", "walk and cuts"},
        {"BM_WorstCasePolygon", "polygon"},
        {"BM_WorstCaseFill", "fill"},
        {"BM_WorstCaseEdges", "edges"},
    };
    if (!t.contains("BM_FloorFrameCopy") || !t.contains("BM_WorstCasePicture")) return 0;
    double floor = t.at("BM_FloorFrameCopy");
    std::printf("\nworst-case picture on %ld cores (medians), floor = one copy of the frame, "
                "%.1f us\n",
                sysconf(_SC_NPROCESSORS_ONLN), floor);
    std::printf("  whole picture   %6.1f us  %5.2fx the floor  (target under 100 us)\n",
                t.at("BM_WorstCasePicture"), t.at("BM_WorstCasePicture") / floor);
    for (const auto& part : parts)
        if (t.contains(part[0]))
            std::printf("  %-15s %6.1f us  %5.2fx the floor\n", part[1], t.at(part[0]),
                        t.at(part[0]) / floor);
    if (t.contains("BM_RingStandardPicture") && t.contains("BM_RingCabinetPicture"))
        std::printf("\nthe 20-vertex ring solid: cabinet view with its hidden edges %6.1f us, "
                    "%5.2fx the standard view's %6.1f us (target at most 1.5x)\n",
                    t.at("BM_RingCabinetPicture"),
                    t.at("BM_RingCabinetPicture") / t.at("BM_RingStandardPicture"),
                    t.at("BM_RingStandardPicture"));
    if (t.contains("BM_RingCabinetPicture") && t.contains("BM_RingCabinetHullKnown"))
        std::printf("  the hull judged: %5.2fx the same picture with the hull known, %6.1f us\n",
                    t.at("BM_RingCabinetPicture") / t.at("BM_RingCabinetHullKnown"),
                    t.at("BM_RingCabinetHullKnown"));
    return 0;
}
