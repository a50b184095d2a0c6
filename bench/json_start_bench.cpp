// One model's --json from fork to exit against an empty C program (bench_empty_c, beside
// this program), in alternation, as a ratio; before that, in the same run, ShortestDecimal
// against the tests' printf reference, on the numbers of a model's facts.
//
// Usage: bench_json_start POLYSECTION MODEL [OTHER_POLYSECTION ...]
// Each OTHER is measured in the same rounds (the build before a change, say).
#include "decimal.h"
#include "shortest_by_printf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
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

// One process of args, its standard output into out; wall seconds from fork to exit.
double RunSeconds(std::vector<std::string> args, const std::string& out) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: status %d\n", argv[0], status);
        std::exit(1);
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds a number, the best of five passes over values.
double NanosecondsEach(std::string (*shortest)(Real), const std::vector<Real>& values) {
    double best = 1e9;
    size_t length = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = Clock::now();
        for (Real value : values) length += shortest(value).size();
        best = std::min(best, Seconds(start) / double(values.size()) * 1e9);
    }
    if (length == 0) std::abort();
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s POLYSECTION MODEL [OTHER_POLYSECTION ...]\n", argv[0]);
        return 2;
    }
    // The numbers a model's facts print: whole coordinates and plane coefficients, and the
    // corners of a section, which are quotients with all 40 bits.
    std::mt19937 random(32);
    std::vector<Real> whole, corners;
    for (int n = 0; n < 20000; ++n) {
        whole.push_back(Real(int32_t(random() % 2000000) - 1000000));
        corners.push_back(Real(int32_t(random() % 100000)) / Real(int32_t(1 + random() % 997)));
    }
    for (const auto& [name, values] :
         {std::pair{"whole numbers", &whole}, std::pair{"quotients of 40 bits", &corners}}) {
        const double now = NanosecondsEach(ShortestDecimal, *values);
        const double before = NanosecondsEach(ShortestDecimalByPrintf, *values);
        std::printf("ShortestDecimal, %s: %.0f ns a number; the printf version %.0f ns: %.2fx\n",
                    name, now, before, now / before);
    }

    char folder[] = "/tmp/bench_json_start.XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string out = std::string(folder) + "/out.json";
    const std::string empty = (fs::path(argv[0]).parent_path() / "bench_empty_c").string();
    std::vector<std::string> programs(argv + 1, argv + argc);
    programs.erase(programs.begin() + 1); // the model
    const std::string model = argv[2];
    std::vector<double> floors;
    std::vector<std::vector<double>> runs(programs.size());
    for (int round = 0; round < 401; ++round) {
        floors.push_back(RunSeconds({empty}, out));
        for (size_t p = 0; p < programs.size(); ++p)
            runs[p].push_back(RunSeconds({programs[p], "--json", model}, out));
    }
    fs::remove_all(folder);
    const double floor = Median(floors) * 1e3;
    std::printf("An empty C program, median of 401: %.2f ms\n", floor);
    for (size_t p = 0; p < programs.size(); ++p) {
        const double run = Median(runs[p]) * 1e3;
        std::printf("%s --json %s: %.2f ms, %.2fx the empty C program (target 2x or less: %s)\n",
                    programs[p].c_str(), model.c_str(), run, run / floor,
                    run / floor <= 2 ? "met" : "not met");
    }
    return 0;
}
