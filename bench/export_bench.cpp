// Pictures written to files: N models written by one run of the program, against the floor of
// encoding the same N frames with the same encoder and nothing else. SVG and PDF likewise.
//
// Usage: bench_export POLYSECTION EXAMPLES_DIR [N]
#include "export.h"
#include "graph.h"
#include "reader.h"
#include "record.h"
#include "steps.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The picture of one model on the memory surface, recorded for the vector formats.
void Draw(const std::string& path) {
    ResetRun();
    OpenModelFile(path);
    ReadVertexCount();
    InitMemoryGraph();
    StartRecording();
    ReadAndDrawModel();
    CloseModelFile();
}

// The encoder alone: each model's picture drawn once, untimed, then encoded into memory.
double EncodeSeconds(const std::vector<std::string>& models, const PictureFormat& format) {
    double total = 0;
    for (const std::string& model : models) {
        Draw(model);
        char* data = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&data, &size);
        auto start = Clock::now();
        if (!format.Write(out)) std::abort();
        std::fflush(out);
        total += Seconds(start);
        std::fclose(out);
        std::free(data);
    }
    StopRecording();
    CloseGraph();
    return total;
}

cairo_status_t CountBytes(void* closure, const unsigned char*, unsigned int length) {
    *static_cast<size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

// For comparison: cairo's own PNG writer, which knows only RGB, on the same frames as 24-bit
// images. Seconds, and the mean size written.
double CairoPngSeconds(const std::vector<std::string>& models, size_t& meanBytes) {
    double total = 0;
    size_t bytes = 0;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, ScreenWidth, ScreenHeight);
    for (const std::string& model : models) {
        Draw(model);
        auto start = Clock::now();
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < ScreenWidth; ++x) {
                RgbColor c = ShownColor(GetPixel(x, y));
                row[x] = uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B;
            }
        }
        cairo_surface_mark_dirty(image);
        if (cairo_surface_write_to_png_stream(image, CountBytes, &bytes) != CAIRO_STATUS_SUCCESS)
            std::abort();
        total += Seconds(start);
    }
    cairo_surface_destroy(image);
    StopRecording();
    CloseGraph();
    meanBytes = bytes / models.size();
    return total;
}

size_t MeanPngBytes(const std::vector<std::string>& models) {
    size_t bytes = 0;
    for (const std::string& model : models) {
        Draw(model);
        char* data = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&data, &size);
        if (!WritePng(out)) std::abort();
        std::fclose(out);
        bytes += size;
        std::free(data);
    }
    StopRecording();
    CloseGraph();
    return bytes / models.size();
}

// One process writing every model into dir.
double ProgramSeconds(const std::string& program, const std::vector<std::string>& models,
                      const fs::path& dir, const char* format) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    std::vector<std::string> args = {program, "-o", dir.string() + "/",
                                     std::string("--format=") + format};
    args.insert(args.end(), models.begin(), models.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: status %d\n", program.c_str(), status);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_export POLYSECTION EXAMPLES_DIR [N]\n");
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const int n = argc > 3 ? std::atoi(argv[3]) : 700;
    std::vector<std::string> examples;
    for (const auto& entry : fs::directory_iterator(argv[2]))
        if (entry.path().extension() == ".txt") examples.push_back(entry.path().string());
    std::sort(examples.begin(), examples.end());

    // N files of distinct names, the examples in turn.
    char workName[64];
    std::snprintf(workName, sizeof workName, "polysection-bench-%d", int(getpid()));
    const fs::path work = fs::temp_directory_path() / workName;
    fs::create_directories(work / "models");
    std::vector<std::string> models;
    for (int i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%d.txt", i);
        fs::path copy = work / "models" / name;
        fs::copy_file(examples[size_t(i) % examples.size()], copy);
        models.push_back(copy.string());
    }

    std::printf("%d models (the %zu examples in turn), best of 3 runs\n", n, examples.size());
    std::printf("%-6s %16s %16s %8s\n", "format", "program/s", "encoder alone/s", "ratio");
    for (int k = 0; k < PictureFormatCount; ++k) {
        const PictureFormat& f = PictureFormats[k];
        double program_s = 1e9, encode_s = 1e9;
        for (int run = 0; run < 3; ++run) {
            program_s = std::min(program_s, ProgramSeconds(program, models, work / "out", f.Name));
            encode_s = std::min(encode_s, EncodeSeconds(models, f));
        }
        std::printf("%-6s %16.0f %16.0f %8.2f\n", f.Name, n / program_s, n / encode_s,
                    encode_s / program_s);
    }
    double cairo_s = 1e9;
    size_t cairoBytes = 0;
    for (int run = 0; run < 3; ++run)
        cairo_s = std::min(cairo_s, CairoPngSeconds(models, cairoBytes));
    std::printf("For comparison, cairo's PNG writer (RGB only) on the same frames: %.0f frames/s, "
                "%zu bytes a picture against %zu for the indexed PNG\n",
                n / cairo_s, cairoBytes, MeanPngBytes(models));
    fs::remove_all(work);
    return 0;
}
