// Reader throughput on a 100 MB model file that is mostly blanks and blank lines, side by side
// with a plain buffered scan of the same bytes, from the file and through a pipe. The file is
// written to a temporary directory at start and removed at the end.
#include "files.h"
#include "model.h"
#include "reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t TargetSize = 100'000'000;
constexpr int Vertices = 20;
constexpr int Values = 3 * Vertices + 9 + Vertices * Vertices;

std::string ModelPath;
size_t ModelSize = 0;

// Seconds and bytes of every timed pass, for the ratio printed at the end.
struct Tally {
    double Seconds = 0;
    double Bytes = 0;
    double Rate() const { return Bytes / Seconds / 1e6; }
};
Tally ScanTally, GetcTally, ReaderTally, PipeScanTally, PipeReaderTally;

void WriteModelFile(const std::string& dir) {
    ModelPath = dir + "/blanks.txt";
    FILE* f = std::fopen(ModelPath.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::string head = "20 mostly blanks\r\n";
    // Spaces, tabs and empty lines between every two values.
    std::string block = "                \t\t    \r\n\r\n\r\n        \t                \r\n";
    size_t gap = (TargetSize - head.size()) / Values;
    std::string padding;
    while (padding.size() + block.size() <= gap) padding += block;
    padding.append(gap - padding.size(), ' ');
    std::fwrite(head.data(), 1, head.size(), f);
    ModelSize = head.size();
    for (int v = 0; v < Values; ++v) {
        // Coordinates, plane points, then a matrix of ones off the diagonal.
        char value[32];
        int m = v - (3 * Vertices + 9);
        if (m < 0)
            std::snprintf(value, sizeof value, "%d.25", v * 37 % 1000);
        else
            std::snprintf(value, sizeof value, "%d", m % (Vertices + 1) == 0 ? 0 : 1);
        size_t length = std::strlen(value);
        std::fwrite(value, 1, length, f);
        std::fwrite(padding.data(), 1, padding.size(), f);
        ModelSize += length + padding.size();
    }
    if (std::fclose(f) != 0) std::abort();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What any program must do at least: read every byte through a buffer and look at it.
void BM_PlainByteScan(benchmark::State& state) {
    static unsigned char buffer[64 * 1024];
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int fd = open(ModelPath.c_str(), O_RDONLY);
        size_t items = 0;
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            for (ssize_t i = 0; i < n; ++i) items += buffer[i] > 32;
        close(fd);
        benchmark::DoNotOptimize(items);
        ScanTally.Seconds += Seconds(start);
        ScanTally.Bytes += static_cast<double>(ModelSize);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ModelSize));
}

// The same through stdio, one getc per byte.
void BM_GetcByteScan(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        FILE* f = std::fopen(ModelPath.c_str(), "rb");
        size_t items = 0;
        int c;
        while ((c = getc_unlocked(f)) != EOF) items += c > 32;
        std::fclose(f);
        benchmark::DoNotOptimize(items);
        GetcTally.Seconds += Seconds(start);
        GetcTally.Bytes += static_cast<double>(ModelSize);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ModelSize));
}

void BM_ModelReader(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Model model;
        OpenModelFile(ModelPath);
        ReadVertexCount(model);
        ReadVertices(model);
        ReadPlanePoints(model);
        ReadEdgeMatrix(model);
        CloseModelFile();
        ReaderTally.Seconds += Seconds(start);
        ReaderTally.Bytes += static_cast<double>(ModelSize);
        // The last value sits behind the last run of blanks, so the whole file was read.
        if (model.VertexCount != Vertices || model.EdgeMatrix[Vertices][Vertices - 1] != 1) {
            state.SkipWithError("the model was not read to its end");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ModelSize));
}

// The file through a pipe, written by a thread of its own; returns the pipe's read end.
int FeedThroughPipe(std::thread& writer) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    writer = std::thread([in = ends[1]] {
        static unsigned char chunk[64 * 1024];
        int fd = open(ModelPath.c_str(), O_RDONLY);
        ssize_t n;
        while ((n = read(fd, chunk, sizeof chunk)) > 0)
            for (ssize_t done = 0, w; done < n; done += w)
                if ((w = write(in, chunk + done, static_cast<size_t>(n - done))) <= 0) std::abort();
        close(fd);
        close(in);
    });
    return ends[0];
}

// The floor on a pipe: every byte read through a 64 KiB buffer and looked at.
void BM_PlainPipeScan(benchmark::State& state) {
    static unsigned char buffer[64 * 1024];
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::thread writer;
        int fd = FeedThroughPipe(writer);
        size_t items = 0;
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            for (ssize_t i = 0; i < n; ++i) items += buffer[i] > 32;
        close(fd);
        writer.join();
        benchmark::DoNotOptimize(items);
        PipeScanTally.Seconds += Seconds(start);
        PipeScanTally.Bytes += static_cast<double>(ModelSize);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ModelSize));
}

// The model on the standard input from a pipe, which cannot be read twice: its line ends are
// counted at every refill, so that a failure can say where it stands.
void BM_ModelReaderPipe(benchmark::State& state) {
    int saved = dup(STDIN_FILENO);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::thread writer;
        int fd = FeedThroughPipe(writer);
        dup2(fd, STDIN_FILENO);
        close(fd);
        ByteReader& in = StdinReader();
        in.AtEnd = false;
        in.Pos = in.Len = 0;
        Model model;
        OpenModelFile("");
        ReadVertexCount(model);
        ReadVertices(model);
        ReadPlanePoints(model);
        ReadEdgeMatrix(model);
        CloseModelFile();
        // The blanks after the last value are never read by the reader: take them so that
        // the writer can finish.
        static unsigned char rest[64 * 1024];
        while (read(STDIN_FILENO, rest, sizeof rest) > 0) {
        }
        writer.join();
        PipeReaderTally.Seconds += Seconds(start);
        PipeReaderTally.Bytes += static_cast<double>(ModelSize);
        if (model.VertexCount != Vertices || model.EdgeMatrix[Vertices][Vertices - 1] != 1) {
            state.SkipWithError("the model was not read to its end");
            break;
        }
    }
    dup2(saved, STDIN_FILENO);
    close(saved);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ModelSize));
}

// What the line counting of a pipe adds per buffer: the line ends of 64 KiB of the model file.
void BM_CountLineEnds(benchmark::State& state) {
    static uint8_t buffer[64 * 1024];
    int fd = open(ModelPath.c_str(), O_RDONLY);
    if (read(fd, buffer, sizeof buffer) != sizeof buffer) std::abort();
    close(fd);
    TextPlace place;
    for (auto _ : state) {
        AdvanceTextPlace(place, buffer, sizeof buffer);
        benchmark::DoNotOptimize(place);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeof buffer));
}

BENCHMARK(BM_PlainByteScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GetcByteScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ModelReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainPipeScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ModelReaderPipe)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CountLineEnds);

} // namespace

int main(int argc, char** argv) {
    char dir[] = "/tmp/polysection-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    WriteModelFile(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(ModelPath.c_str());
    rmdir(dir);
    if (ScanTally.Seconds > 0 && GetcTally.Seconds > 0 && ReaderTally.Seconds > 0) {
        std::printf("file %.1f MB on %ld cores\n", ModelSize / 1e6, sysconf(_SC_NPROCESSORS_ONLN));
        std::printf("plain scan (read, 64 KiB buffer) %6.0f MB/s\n", ScanTally.Rate());
        std::printf("getc scan (stdio)                %6.0f MB/s\n", GetcTally.Rate());
        std::printf("model reader                     %6.0f MB/s: %.2fx the plain scan's time, "
                    "%.2fx the getc scan's\n",
                    ReaderTally.Rate(), ScanTally.Rate() / ReaderTally.Rate(),
                    GetcTally.Rate() / ReaderTally.Rate());
    }
    if (PipeScanTally.Seconds > 0 && PipeReaderTally.Seconds > 0) {
        std::printf("plain scan of a pipe              %6.0f MB/s\n", PipeScanTally.Rate());
        std::printf(
            "model reader on a pipe           %6.0f MB/s: %.2fx the plain pipe scan's time\n",
            PipeReaderTally.Rate(), PipeScanTally.Rate() / PipeReaderTally.Rate());
    }
    return 0;
}
