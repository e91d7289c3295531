#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The flags every benchmark program runs with unless the command line says otherwise: five
// repetitions of every benchmark in a random interleaved order, so a figure and its floor share the
// machine's ups and downs, and the console shows the aggregates of the repetitions.
std::vector<char*> withDefaultFlags(int argc, char** argv);

// The console report, then each figure's median beside its floor's median with the ratio, and the goal
// it is held to.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    // `figure` and `floor` are benchmark names as registered (with their arguments, if any).
    void compare(std::string figure, std::string floor, std::string goal);
    // A figure's median in milliseconds, or a negative number when it did not run.
    double medianMs(const std::string& name) const;

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Comparison {
        std::string figure, floor, goal;
    };
    std::vector<Comparison> comparisons_;
    std::map<std::string, std::vector<double>> samples_;  // per-repetition times in ms
    std::map<std::string, double> medians_;               // the runs' own median aggregates, in ms
};

}  // namespace benchsupport
