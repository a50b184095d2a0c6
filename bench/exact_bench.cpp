// The exact answers' cost: one run of the program giving --json for N twenty-vertex models,
// with --exact and without, side by side in alternating rounds; the ratio of the fastest of
// each. The models are decagonal prisms as a model file writes them, each cut by a plane
// through points of three of its edges, in two sets: whole coordinates of the size of the
// examples', and coordinates to three decimals, whose exact numbers are far longer. They are
// written into a temporary directory at start and removed at the end. Further builds of the
// program (another arithmetic of the exact numbers) are measured in the same rounds, each
// against the first one's times.
//
// Usage: bench_exact POLYSECTION [N [OTHER_POLYSECTION ...]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Sides = 10;
constexpr int Rounds = 5;

struct Point {
    double X, Y, Z;
};

std::string Text(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

Point Between(const Point& a, const Point& b, double t) {
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
}

// Vertices 1 ... 10 the base (y = 0), 11 ... 20 the top; the plane through a point of a base
// edge, of an upright edge and of a top edge, chosen at random.
std::string PrismModel(std::mt19937& random, int decimals) {
    const double unit = decimals == 0 ? 25 : 1;
    std::uniform_real_distribution<double> size(2 * unit, 12 * unit), share(0.1, 0.9);
    std::uniform_int_distribution<int> side(0, Sides - 1);
    const double radius = size(random), height = size(random);
    Point v[2 * Sides];
    for (int k = 0; k < Sides; ++k) {
        const double angle = 2 * std::numbers::pi * k / Sides;
        const double x = Rounded(radius + radius * std::cos(angle), decimals);
        const double z = Rounded(radius + radius * std::sin(angle), decimals);
        v[k] = {x, 0, z};
        v[k + Sides] = {x, Rounded(height, decimals), z};
    }
    const int a = side(random), b = side(random), c = side(random);
    const Point plane[3] = {Between(v[a], v[(a + 1) % Sides], share(random)),
                            Between(v[b], v[b + Sides], share(random)),
                            Between(v[c + Sides], v[(c + 1) % Sides + Sides], share(random))};
    std::string out = "20 decagonal prism\n";
    for (const Point& p : v)
        out += Text(p.X, decimals) + " " + Text(p.Y, decimals) + " " + Text(p.Z, decimals) + "\n";
    for (const Point& p : plane)
        out += Text(p.X, decimals) + " " + Text(p.Y, decimals) + " " + Text(p.Z, decimals) + "   ";
    out += "\n";
    for (int i = 0; i < 2 * Sides; ++i) {
        for (int j = 0; j < 2 * Sides; ++j) {
            const int ki = i % Sides, kj = j % Sides;
            const bool sameRing = (i < Sides) == (j < Sides);
            const bool edge =
                sameRing ? (ki + 1) % Sides == kj || (kj + 1) % Sides == ki : ki == kj;
            out += j == 0 ? "" : " ";
            out += edge && i != j ? "1" : "0";
        }
        out += "\n";
    }
    return out;
}

// One process giving --json for every model, its output thrown away.
double RunSeconds(const std::string& program, const std::vector<std::string>& models, bool exact) {
    std::vector<std::string> args = {program, "--json"};
    if (exact) args.push_back("--exact");
    args.insert(args.end(), models.begin(), models.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: status %d\n", program.c_str(), status);
        std::exit(1);
    }
    return seconds;
}

// Writes count models with coordinates to the given decimals into dir and measures them with
// each of programs.
void Measure(const std::vector<std::string>& programs, const fs::path& dir, int count, int decimals,
             const char* what) {
    std::mt19937 random(2024);
    std::vector<std::string> models;
    for (int n = 0; n < count; ++n) {
        models.push_back((dir / ("prism" + std::to_string(n) + ".txt")).string());
        FILE* f = std::fopen(models.back().c_str(), "wb");
        if (f == nullptr) std::exit(1);
        const std::string text = PrismModel(random, decimals);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const size_t builds = programs.size();
    std::vector<double> plain(builds, 1e9), exact(builds, 1e9);
    for (int round = 0; round < Rounds; ++round)
        for (size_t b = 0; b < builds; ++b) {
            plain[b] = std::min(plain[b], RunSeconds(programs[b], models, false));
            exact[b] = std::min(exact[b], RunSeconds(programs[b], models, true));
        }
    std::printf("--json over %d twenty-vertex models, %s, fastest of %d rounds each:\n", count,
                what, Rounds);
    for (size_t b = 0; b < builds; ++b) {
        const double ratio = exact[b] / plain[b];
        if (builds > 1) std::printf("  %s\n", programs[b].c_str());
        std::printf("  without --exact  %8.1f ms\n", plain[b] * 1e3);
        std::printf("  with --exact     %8.1f ms\n", exact[b] * 1e3);
        std::printf("  ratio            %8.2fx (target at most 2x: %s)\n", ratio,
                    ratio <= 2 ? "met" : "not met");
        if (b > 0) std::printf("  --exact against the first build  %8.2fx\n", exact[b] / exact[0]);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_exact POLYSECTION [N [OTHER_POLYSECTION ...]]\n");
        return 2;
    }
    std::vector<std::string> programs = {argv[1]};
    for (int a = 3; a < argc; ++a) programs.push_back(argv[a]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    char pattern[] = "/tmp/bench-exact-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path dir = pattern;
    Measure(programs, dir, count, 0, "whole coordinates");
    Measure(programs, dir, count, 3, "coordinates to three decimals");
    fs::remove_all(dir);
    return 0;
}
