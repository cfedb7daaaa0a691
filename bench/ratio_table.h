// The closing table of every benchmark program: for each pair of runs, ours
// beside a peer's (or beside a floor that no implementation can beat), the
// medians of the repeated runs and their ratio against a target.
//
// Runs are repeated and taken in random order, so that ours and the peer's
// share whatever the machine does meanwhile; only the medians are compared.
// Google Benchmark's own report goes to standard error, the table (Markdown
// rows under one header) to standard output, where scripts/bench collects
// the tables of all the programs into one.
#pragma once

#include <string>
#include <vector>

struct RatioRow {
    std::string what;  // the row's first column
    std::string ours;  // benchmark names as registered, with '/' and the argument if any
    std::string peer;
    double limit = 0;  // the ratio must stay below this; 0: no target, the peer is a floor
};

// Runs the registered benchmarks, repeated and interleaved unless the
// command line says otherwise, and prints the table of `rows`. Returns the
// process's exit code.
int runRatioTable(int argc, char** argv, const std::vector<RatioRow>& rows);
