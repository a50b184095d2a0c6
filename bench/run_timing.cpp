/*
 * Starts a program as a child process and times it to its exit, then reduces the seconds of many
 * such runs to one median and a verdict against a target.
 */
#include "run_timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

double SecondsSince(BenchClock::time_point since) {
    return std::chrono::duration<double>(BenchClock::now() - since).count();
}

double RunSeconds(std::vector<std::string> args, const std::string& out) {
    std::vector<char*> argv;
    // The pointers lead into args' own strings, a copy of the caller's, so they hold until execv;
    // the null ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = BenchClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv failed; the nonzero status makes the parent stop, and _exit
        // leaves its copied stdio buffers unflushed.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = SecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: status %d\n", argv[0], status);
        std::exit(1);
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value: {1, 2, 3, 4} gives 3. values must not be empty.
    return values[values.size() / 2];
}

const char* TargetVerdict(double ratio, double target) {
    return ratio <= target ? "met" : "not met";
}
