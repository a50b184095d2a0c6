// The worst picture the tables allow, and the two drawing calls the picture is made of.
#include "geometry.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "steps.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

uint8_t SavedMatrix[MaxVertices + 1][MaxVertices + 1];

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

void BM_WorstCasePicture(benchmark::State& state) {
    LoadWorstCase();
    InitMemoryGraph();
    for (auto _ : state) {
        // The walk and the wireframe consume their matrices; every picture starts from the
        // matrix as read.
        for (int i = 1; i <= MaxVertices; ++i)
            for (int j = 1; j <= MaxVertices; ++j)
                EdgeMatrix[i][j] = DrawMatrix[i][j] = SavedMatrix[i][j];
        DrawModel();
        benchmark::DoNotOptimize(Framebuffer());
    }
    state.counters["section_points"] = SectionCount;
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

BENCHMARK(BM_WorstCasePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPolyWholeScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineAcrossScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineFarOutside)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
