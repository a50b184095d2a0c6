// The PNG encoder's settings: each zlib level and strategy on the frames of the examples, time
// per frame and mean size, beside libpng as the program calls it. The rows are those the program
// writes (4 bits a pixel, no row filter), compressed with one deflate state made once and reset
// for each frame, and with a state made afresh for each frame.
//
// Usage: bench_png_settings EXAMPLES_DIR
#include "export.h"
#include "graph.h"
#include "reader.h"
#include "steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// The benchmark's run, made new for each picture; on the heap for its size.
Run& TheRun() {
    static const auto run = std::make_unique<Run>();
    return *run;
}
Run& run = TheRun();

// The picture of the model at path on the memory surface, as the program draws it.
void Draw(const std::string& path) {
    ResetRunState();
    Request request;
    request.Path = path;
    request.StartGraphics = InitMemoryGraph;
    DrawRequest(run, request);
}

using Clock = std::chrono::steady_clock;
constexpr int RowBytes = 1 + ScreenWidth / 2;
constexpr int Rounds = 40;

// The filtered image data of the frame drawn from path: a 0 (no filter) before each row.
std::vector<unsigned char> Rows(const std::string& path) {
    Draw(path);
    std::vector<unsigned char> rows(size_t(RowBytes) * ScreenHeight);
    const uint8_t* frame = Framebuffer();
    for (int y = 0; y < ScreenHeight; ++y) {
        unsigned char* row = &rows[size_t(y) * RowBytes];
        row[0] = 0;
        for (int x = 0; x < ScreenWidth; x += 2)
            row[1 + x / 2] = static_cast<unsigned char>(frame[y * ScreenWidth + x] << 4 |
                                                        frame[y * ScreenWidth + x + 1]);
    }
    CloseGraph();
    return rows;
}

size_t Deflate(z_stream& z, const std::vector<unsigned char>& rows,
               std::vector<unsigned char>& out) {
    z.next_in = const_cast<unsigned char*>(rows.data());
    z.avail_in = uInt(rows.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    return out.size() - z.avail_out;
}

double Micro(Clock::time_point since, int frames) {
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_png_settings EXAMPLES_DIR\n");
        return 2;
    }
    std::vector<std::vector<unsigned char>> frames;
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) frames.push_back(Rows(path));
    const int count = int(frames.size()) * Rounds;

    // The program's own encoder (WritePng) on the same frames, into memory.
    double pngMicros = 0;
    size_t pngBytes = 0;
    for (const std::string& path : paths) {
        Draw(path);
        auto start = Clock::now();
        for (int round = 0; round < Rounds; ++round) {
            char* data = nullptr;
            size_t size = 0;
            FILE* memory = open_memstream(&data, &size);
            if (!WritePng(memory, PictureSource{})) std::abort();
            std::fclose(memory);
            pngBytes += size;
            std::free(data);
        }
        pngMicros += Micro(start, 1);
        CloseGraph();
    }

    std::printf("%zu frames of the examples, %d rounds; µs a frame, mean bytes of zlib data\n",
                frames.size(), Rounds);
    std::printf("%-9s %5s %12s %12s %10s\n", "strategy", "level", "reset µs", "afresh µs", "bytes");
    const struct {
        const char* Name;
        int Strategy;
    } strategies[] = {{"default", Z_DEFAULT_STRATEGY},
                      {"filtered", Z_FILTERED},
                      {"rle", Z_RLE},
                      {"huffman", Z_HUFFMAN_ONLY}};
    std::vector<unsigned char> out(compressBound(uLong(RowBytes) * ScreenHeight));
    for (const auto& s : strategies) {
        for (int level = 1; level <= 9; ++level) {
            if ((s.Strategy == Z_RLE || s.Strategy == Z_HUFFMAN_ONLY) && level > 1) break;
            z_stream z{};
            if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, s.Strategy) != Z_OK) std::abort();
            size_t bytes = 0;
            auto start = Clock::now();
            for (int round = 0; round < Rounds; ++round) {
                for (const auto& rows : frames) {
                    deflateReset(&z);
                    bytes += Deflate(z, rows, out);
                }
            }
            const double reset = Micro(start, count);
            deflateEnd(&z);
            start = Clock::now();
            for (int round = 0; round < Rounds; ++round) {
                for (const auto& rows : frames) {
                    z_stream fresh{};
                    if (deflateInit2(&fresh, level, Z_DEFLATED, 15, 8, s.Strategy) != Z_OK)
                        std::abort();
                    Deflate(fresh, rows, out);
                    deflateEnd(&fresh);
                }
            }
            const double afresh = Micro(start, count);
            std::printf("%-9s %5d %12.1f %12.1f %10zu\n", s.Name, level, reset, afresh,
                        bytes / size_t(count));
        }
    }
    std::printf("WritePng, the whole file: %.1f µs a frame, %zu bytes\n", pngMicros / count,
                pngBytes / size_t(count));
    return 0;
}
