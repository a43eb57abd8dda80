/*
 * Feeds every batch of runs to the library's console table while keeping the times by benchmark
 * name, then prints the ratios once that table is complete. ReportRuns fills the maps batch by
 * batch, and Finalize reads them through median and count after the last batch. A pair with no
 * time for one of its names prints nothing.
 */
#pragma once
// The console table, then one line per pair of benchmarks measured in the same run: the ratio of
// their median real times (over the repetitions; a single run counts as its own median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    /// Pairs of benchmark names: {measured, anchor}.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            // A repetition that ended in an error has no meaningful time, so it stays out of the
            // median.
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                runs_[name].push_back(r.GetAdjustedRealTime());
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = r.GetAdjustedRealTime();
                counts_[name] = static_cast<std::size_t>(r.repetitions);
            }
            units_[name] = benchmark::GetTimeUnitString(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, anchor] : pairs_) {
            double a = 0, b = 0;
            // An anchor of zero cannot be divided by, so its pair is skipped.
            if (!median(measured, a) || !median(anchor, b) || b <= 0) continue;
            std::printf("%s / %s: %.2f (medians %.4g %s and %.4g %s over %zu and %zu runs)\n",
                        measured.c_str(), anchor.c_str(), a / b, a, units_[measured].c_str(), b,
                        units_[anchor].c_str(), count(measured), count(anchor));
        }
    }

  private:
    std::size_t count(const std::string& name) {
        auto it = counts_.find(name);
        return it != counts_.end() ? it->second : runs_[name].size();
    }
    bool median(const std::string& name, double& out) {
        // The library's own median comes first; it is the only source when single repetitions are
        // not passed to the reporter.
        if (auto it = medians_.find(name); it != medians_.end()) {
            out = it->second;
            return true;
        }
        std::vector<double> v = runs_[name];
        if (v.empty()) return false;
        std::sort(v.begin(), v.end());
        // An even count takes the mean of the two middle values: 3, 5, 8, 10 gives (5 + 8) / 2 =
        // 6.5.
        out = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        return true;
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, std::vector<double>> runs_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::size_t> counts_;
    std::map<std::string, std::string> units_;
};
