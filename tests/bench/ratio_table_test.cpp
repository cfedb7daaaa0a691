// The table that every benchmark program ends with: each row measured from
// the medians of the repeated runs, from the one run when a user asks for a
// single repetition, and otherwise saying why it was not measured.
#include <gtest/gtest.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratio_table.h"

namespace {

// Ten additions against a thousand in BM_More: the gap is wide enough for the ratio to stay below
// 1 even in very short runs. DoNotOptimize keeps the compiler from removing the sums.
void BM_Less(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(sum += i);
    }
}
BENCHMARK(BM_Less);

void BM_More(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(sum += i);
    }
}
BENCHMARK(BM_More);

void BM_Broken(benchmark::State& state)
{
    // Raised before the loop, so the body never runs and the report carries this message, which
    // the last test looks for.
    state.SkipWithError("no input file");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_Broken);

// Both rows compare with BM_More, so a filter that drops BM_Broken loses only the second row.
const std::vector<RatioRow> rows = {
    {"less against more", "BM_Less", "BM_More", 1},
    {"broken against more", "BM_Broken", "BM_More", 1},
};

struct Table {
    int status;
    std::string text;
};

// Runs the table as if from a command line and returns its exit status with all it printed. The
// flags are taken by value because a program name and a short minimum time, which keeps the tests
// quick, are added to them.
Table table(std::vector<std::string> flags)
{
    flags.insert(flags.begin(), "ratio_table_test");
    flags.push_back("--benchmark_min_time=0.001");
    // Filled only once flags is complete, since growing that vector would leave these pointers
    // dangling.
    std::vector<char*> argv;
    for (std::string& flag : flags)
        argv.push_back(flag.data());
    // The capture must be closed by GetCapturedStdout before another can begin, so it wraps just
    // this one call.
    testing::internal::CaptureStdout();
    const int status = runRatioTable(static_cast<int>(argv.size()), argv.data(), rows);
    return {status, testing::internal::GetCapturedStdout()};
}

// The row that starts with `what`, or "".
std::string row(const std::string& text, const std::string& what)
{
    const std::size_t at = text.find("| " + what + " |");
    // Ends before the line feed, so whole rows can be compared with plain strings.
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

TEST(RatioTable, OneRepetitionIsMeasuredFromItsOneRunAndSaysSo)
{
    const Table t = table({"--benchmark_repetitions=1", "--benchmark_filter=BM_Less|BM_More"});
    // Leaving a row out by the filter is not a failure, unlike the benchmark error in the last
    // test.
    EXPECT_EQ(t.status, 0);
    const std::string measured = row(t.text, "less against more");
    EXPECT_EQ(measured.find("not measured"), std::string::npos) << t.text;
    EXPECT_NE(measured.find("< 1: "), std::string::npos) << t.text;
    EXPECT_NE(measured.find("(one run, not a median)"), std::string::npos) << t.text;
    // Left out by the filter, and said so.
    EXPECT_EQ(row(t.text, "broken against more"), "| broken against more | | | | not measured (filtered out) |");
}

TEST(RatioTable, RepeatedRunsAreMeasuredFromTheirMedians)
{
    const Table t = table({"--benchmark_repetitions=3", "--benchmark_filter=BM_Less|BM_More"});
    EXPECT_EQ(t.status, 0);
    const std::string measured = row(t.text, "less against more");
    EXPECT_NE(measured.find("< 1: "), std::string::npos) << t.text;
    // Three repetitions yield a median, so the single-run note must be gone.
    EXPECT_EQ(measured.find("one run"), std::string::npos) << t.text;
}

TEST(RatioTable, AFailedRunSaysWhyAndFailsTheProgram)
{
    // No filter here, so BM_Broken really runs and its error reaches both the row and the exit
    // status.
    const Table t = table({"--benchmark_repetitions=1"});
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(row(t.text, "broken against more"),
              "| broken against more | | | | not measured (BM_Broken: no input file) |");
}
