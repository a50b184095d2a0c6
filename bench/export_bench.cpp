// Pictures written to files: N models written by one run of the program, against the floor of
// encoding the same N frames with the same encoder and nothing else. SVG and PDF likewise.
// Then, in the same run: a batch of 1,000 models against one of 10,000 (time per model), -j 4
// against -j 1, and the start of a one-model --json run against an empty program's
// (bench_empty, beside this program).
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
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The benchmark's run, made new for each picture; on the heap for its size.
Run& TheRun() {
    static const auto run = std::make_unique<Run>();
    return *run;
}
Run& run = TheRun();

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The picture of one model on the memory surface, recorded for the vector formats.
void StartRecordedGraphics() {
    InitMemoryGraph();
    StartRecording();
}

void Draw(const std::string& path) {
    ResetRunState();
    Request request;
    request.Path = path;
    request.StartGraphics = StartRecordedGraphics;
    DrawRequest(run, request);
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
        if (!format.Write(out, PictureSource{&run.Model, {}})) std::abort();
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
        if (!WritePng(out, PictureSource{})) std::abort();
        std::fclose(out);
        bytes += size;
        std::free(data);
    }
    StopRecording();
    CloseGraph();
    return bytes / models.size();
}

// One process of args, its standard output thrown away; wall seconds from fork to exit.
double RunSeconds(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: status %d\n", argv[0], status);
        std::exit(1);
    }
    return seconds;
}

// One process writing every model into dir, with -j jobs.
double ProgramSeconds(const std::string& program, const std::vector<std::string>& models,
                      const fs::path& dir, const char* format, int jobs = 1) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    std::vector<std::string> args = {program,
                                     "-j",
                                     std::to_string(jobs),
                                     "-o",
                                     dir.string() + "/",
                                     std::string("--format=") + format};
    args.insert(args.end(), models.begin(), models.end());
    return RunSeconds(args);
}

// count model files of distinct names in dir, the examples in turn.
std::vector<std::string> ModelFiles(const std::vector<std::string>& examples, const fs::path& dir,
                                    int count) {
    fs::create_directories(dir);
    std::vector<std::string> models;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%d.txt", i);
        fs::path copy = dir / name;
        fs::copy_file(examples[size_t(i) % examples.size()], copy);
        models.push_back(copy.string());
    }
    return models;
}

double BestOf3(const std::string& program, const std::vector<std::string>& models,
               const fs::path& dir, int jobs) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
        best = std::min(best, ProgramSeconds(program, models, dir, "png", jobs));
    return best;
}

const char* Met(bool met) {
    return met ? "yes" : "NO";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_export POLYSECTION EXAMPLES_DIR [N]\n");
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const int n = argc > 3 ? std::atoi(argv[3]) : 1000;
    std::vector<std::string> examples;
    for (const auto& entry : fs::directory_iterator(argv[2]))
        if (entry.path().extension() == ".txt") examples.push_back(entry.path().string());
    std::sort(examples.begin(), examples.end());

    char workName[64];
    std::snprintf(workName, sizeof workName, "polysection-bench-%d", int(getpid()));
    const fs::path work = fs::temp_directory_path() / workName;
    const std::vector<std::string> models = ModelFiles(examples, work / "models", n);

    std::printf("%d models (the %zu examples in turn), best of 3 runs\n", n, examples.size());
    std::printf("%-6s %16s %16s %8s   target: png 0.8 or more\n", "format", "program/s",
                "encoder alone/s", "ratio");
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

    // Time per model in a small and a large batch, and the large one on four cores.
    const std::vector<std::string> large = ModelFiles(examples, work / "large", 10000);
    const std::vector<std::string> small(large.begin(), large.begin() + 1000);
    const double smallSeconds = BestOf3(program, small, work / "out", 1);
    const double largeSeconds = BestOf3(program, large, work / "out", 1);
    const double fourSeconds = BestOf3(program, large, work / "out", 4);
    const double smallPer = smallSeconds / 1000 * 1e6, largePer = largeSeconds / 10000 * 1e6;
    std::printf("\nPNG batches, best of 3: 1,000 models %.0f µs a model, 10,000 models %.0f µs "
                "a model: %.2fx (target 1.2x or less: %s)\n",
                smallPer, largePer, largePer / smallPer, Met(largePer / smallPer <= 1.2));
    std::printf("10,000 models with -j 4: %.2f s against %.2f s with -j 1: %.2fx faster "
                "(target 3x or more: %s)\n",
                fourSeconds, largeSeconds, largeSeconds / fourSeconds,
                Met(largeSeconds / fourSeconds >= 3));

    // The start: one model's facts against a program that does nothing, in alternation.
    const std::string empty = (fs::path(argv[0]).parent_path() / "bench_empty").string();
    std::vector<double> runs, floors;
    for (int round = 0; round < 201; ++round) {
        floors.push_back(RunSeconds({empty}));
        runs.push_back(RunSeconds({program, "--json", small[1]}));
    }
    std::sort(runs.begin(), runs.end());
    std::sort(floors.begin(), floors.end());
    const double run = runs[runs.size() / 2] * 1e3, floor = floors[floors.size() / 2] * 1e3;
    std::printf("One model's --json, median of 201: %.2f ms; an empty C++ program %.2f ms: %.2fx "
                "(target 2x or less: %s)\n",
                run, floor, run / floor, Met(run / floor <= 2));
    fs::remove_all(work);
    return 0;
}
