#include "bench/ratio_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>

namespace {

// Keeps the median of every repeated run, in seconds, and the time of every
// single run. Google Benchmark reports a median only for two repetitions or
// more, so with one repetition (as a user may ask for) the one run stands
// for the median.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.error_occurred)
                failed[name] = run.error_message;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = seconds;
            else if (run.run_type == Run::RT_Iteration)
                ++repetitions[name];
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                lastRepetition[name] = seconds;
        }
    }

    // The median of `name`, or its one repetition (`single`); false when it
    // has neither.
    bool median(const std::string& name, double& seconds, bool& single) const
    {
        auto found = medians.find(name);
        single = false;
        if (found != medians.end()) {
            seconds = found->second;
            return true;
        }
        auto runs = repetitions.find(name);
        if (runs == repetitions.end() || runs->second != 1 || !lastRepetition.count(name))
            return false;
        seconds = lastRepetition.at(name);
        single = true;
        return true;
    }

    std::map<std::string, double> medians;
    std::map<std::string, int> repetitions;
    std::map<std::string, double> lastRepetition;
    std::map<std::string, std::string> failed;
};

std::string duration(double seconds)
{
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g µs", seconds * 1e6);
    return text;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 0.01 ? "%.3g" : "%.2g", value);
    return text;
}

}  // namespace

int runRatioTable(int argc, char** argv, const std::vector<RatioRow>& rows)
{
    std::vector<char*> args(argv, argv + argc);
    std::string defaults[] = {"--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.1", "--benchmark_color=false"};
    // Ahead of the caller's own flags, which therefore win.
    args.insert(args.begin() + 1, {defaults[0].data(), defaults[1].data(), defaults[2].data(), defaults[3].data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("| Row | Ours | Peer | Ratio | Target |\n");
    std::printf("|---|---:|---:|---:|---|\n");
    int status = 0;
    for (const RatioRow& row : rows) {
        double ours = 0, peer = 0;
        bool oursSingle = false, peerSingle = false;
        if (!reporter.median(row.ours, ours, oursSingle) || !reporter.median(row.peer, peer, peerSingle)) {
            // A side that failed says so; one that ran but has neither a
            // median nor a single run was repeated without aggregates; one
            // that did not run at all was left out by the filter.
            std::string why = "filtered out";
            double unused = 0;
            bool single = false;
            for (const std::string& name : {row.ours, row.peer}) {
                if (reporter.failed.count(name)) {
                    why = name + ": " + reporter.failed[name];
                    status = 1;
                    break;
                }
                if (reporter.repetitions.count(name) && !reporter.median(name, unused, single))
                    why = name + ": " + std::to_string(reporter.repetitions[name]) +
                          " repetitions but no median reported";
            }
            std::printf("| %s | | | | not measured (%s) |\n", row.what.c_str(), why.c_str());
            continue;
        }
        double ratio = ours / peer;
        std::string target = "floor";
        if (row.limit > 0)
            target = "< " + number(row.limit) + (ratio < row.limit ? ": met" : ": **missed**");
        if (oursSingle || peerSingle)
            target += " (one run, not a median)";
        std::printf("| %s | %s | %s | %s | %s |\n", row.what.c_str(), duration(ours).c_str(), duration(peer).c_str(),
                    number(ratio).c_str(), target.c_str());
    }
    std::fflush(stdout);
    return status;
}
