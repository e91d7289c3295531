/*
 * Supplies a benchmark main with default flags and a console reporter that sets chosen figures
 * beside their floors. withDefaultFlags adds repetitions, random interleaving and aggregates-only
 * display unless the command line already names them. FloorReporter::compare registers
 * figure/floor pairs; ReportRuns records each successful run's time in milliseconds, per iteration
 * and as median aggregates, before the usual console output; Finalize prints each pair's medians
 * with their ratio after all runs.
 */
#include "floors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace benchsupport {

namespace {

// Example: 2,500,000 with kNanosecond gives 2.5 ms.
double toMs(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return value / 1e6;
        case benchmark::kMicrosecond:
            return value / 1e3;
        case benchmark::kMillisecond:
            return value;
        case benchmark::kSecond:
            return value * 1e3;
    }
    return value;
}

// Matches the names given to compare, e.g. "fn/args" when the run has arguments.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

// Prefix match, so "--benchmark_repetitions=3" counts as given; argv[0] is skipped.
bool given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

}  // namespace

std::vector<char*> withDefaultFlags(int argc, char** argv) {
    // Static, so the pointers stay valid after the call returns.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> out(argv, argv + argc);
    if (!given(argc, argv, "--benchmark_repetitions")) out.push_back(repetitions);
    if (!given(argc, argv, "--benchmark_enable_random_interleaving")) out.push_back(interleaving);
    if (!given(argc, argv, "--benchmark_display_aggregates_only")) out.push_back(aggregates);
    // Ends the list with a null pointer, as argv does.
    out.push_back(nullptr);
    return out;
}

void FloorReporter::compare(std::string figure, std::string floor, std::string goal) {
    comparisons_.push_back({std::move(figure), std::move(floor), std::move(goal)});
}

void FloorReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const double ms = toMs(run.GetAdjustedRealTime(), run.time_unit);
        if (run.run_type == Run::RT_Iteration) {
            samples_[nameOf(run)].push_back(ms);
        } else if (run.aggregate_name == "median") {
            medians_[nameOf(run)] = ms;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// A median aggregate wins; otherwise it is computed from samples, e.g. 3,1,2,5 sorts to 1,2,3,5
// giving (2+3)/2 = 2.5; -1 means no data.
double FloorReporter::medianMs(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    auto s = samples_.find(name);
    if (s == samples_.end() || s->second.empty()) return -1;
    std::vector<double> v = s->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void FloorReporter::Finalize() {
    ConsoleReporter::Finalize();
    if (comparisons_.empty()) return;
    std::printf("\nMedians beside their floors (same run, repetitions interleaved):\n");
    for (const Comparison& c : comparisons_) {
        const double figure = medianMs(c.figure);
        const double floor = medianMs(c.floor);
        // A pair missing either figure is skipped silently; a zero floor prints ratio 0.
        if (figure < 0 || floor < 0) continue;
        // Three significant digits, so a figure thousands of times under its comparison still shows.
        std::printf("  %-44s %10.3f ms | floor %-36s %10.3f ms | ratio %7.3g | goal: %s\n", c.figure.c_str(), figure,
                    c.floor.c_str(), floor, floor > 0 ? figure / floor : 0.0, c.goal.c_str());
    }
    std::fflush(stdout);
}

}  // namespace benchsupport
