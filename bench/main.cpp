// Runs the benchmarks, then prints each engine figure as a ratio to the baseline measured in
// the same run: BM_X_Engine against BM_X_Baseline, same arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Collects results while the benchmarks run and prints the ratios once they have all finished, so
// a pair may run in either order. ReportRuns fills two maps keyed by the full benchmark name, and
// PrintRatios then looks up each engine entry's partner in them. A repeated name keeps its last
// figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows such as means, and runs ended by SkipWithError, stay out of the maps,
            // so a failed half of a pair prints no ratio.
            if (run.run_type == Run::RT_Iteration && run.error_occurred == false) {
                // This time is in the benchmark's own unit, so both halves of a pair must declare
                // the same Unit.
                times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
                for (const char* counter : kRatioCounters) {
                    const auto found = run.counters.find(counter);
                    if (found != run.counters.end()) {
                        counters_[run.benchmark_name()][counter] = found->second.value;
                    }
                }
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
            // Replaces the 7 characters of "_Engine" and keeps what follows:
            // BM_UpdateDispatch_Engine/10000 looks for BM_UpdateDispatch_Baseline/10000.
            baseline.replace(at, 7, "_Baseline");
            if (PrintCounterRatios(name, baseline)) {
                continue;
            }
            const auto found = times_.find(baseline);
            if (found != times_.end() && found->second > 0) {
                std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(),
                            engineTime / found->second);
            }
        }
    }

private:
    // Figures measured in a child process (launch time, peak memory): compared by these
    // counters, not by the CPU time of this program, which only waits.
    static constexpr const char* kRatioCounters[] = {"launch_s", "peak_rss_mb"};

    // Returns true once both sides have recorded counters, even if no line was printed, which
    // keeps PrintRatios from falling back to CPU time.
    bool PrintCounterRatios(const std::string& name, const std::string& baseline) const {
        const auto engine = counters_.find(name);
        const auto base = counters_.find(baseline);
        if (engine == counters_.end() || base == counters_.end()) {
            return false;
        }
        for (const auto& [counter, value] : engine->second) {
            const auto found = base->second.find(counter);
            if (found != base->second.end() && found->second > 0) {
                std::printf("ratio %s / %s (%s) = %.2f\n", name.c_str(), baseline.c_str(),
                            counter.c_str(), value / found->second);
            }
        }
        return true;
    }

    std::map<std::string, double> times_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so whatever remains is a
    // mistake and stops the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
