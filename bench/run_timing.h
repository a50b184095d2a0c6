// Whole runs of a program timed from fork to exit, for benchmarks that set runs side by side.
#pragma once

#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

double SecondsSince(BenchClock::time_point since);

// One process of args, its standard output into out; wall seconds from fork to exit. A run that
// fails ends the benchmark, since its time would mean nothing.
double RunSeconds(std::vector<std::string> args, const std::string& out);

double Median(std::vector<double> values);

// "met" or "not met": whether ratio is at most target.
const char* TargetVerdict(double ratio, double target);
