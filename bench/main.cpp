// Runs the benchmarks, then prints each engine figure as a ratio to the baseline measured in
// the same run: BM_X_Engine against BM_X_Baseline, same arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.error_occurred == false) {
                times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        for (const auto& [name, engineTime] : times_) {
            const size_t at = name.find("_Engine");
            if (at == std::string::npos) {
                continue;
            }
            std::string baseline = name;
            baseline.replace(at, 7, "_Baseline");
            const auto found = times_.find(baseline);
            if (found != times_.end() && found->second > 0) {
                std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(),
                            engineTime / found->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
