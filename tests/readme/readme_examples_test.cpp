// README's example commands, run as a reader types them, from a folder laid
// out like the repository's root (its data/ and build/release/ are this
// build's). An example is a fenced block of commands after the line
//     <!-- example: exits N -->
// run as one shell script that stops at the first failing command, whose
// exit status must be N. Blocks that show what it prints follow it:
//     <!-- example: error output -->     standard error, exactly
//     <!-- example: JSON output -->      standard output, exactly, which is JSON
// What README shows is all that is printed: a key that the program prints
// and README leaves out fails the test as a key README adds does, so the
// examples cannot drift from the program. Only marked blocks are run, so the
// rest of README can change freely; a marker that is not one of these fails
// the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/mesh/json_value.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

struct Example {
    int line = 0;            // of its marker in README
    std::string commands;
    int status = 0;
    bool checksErrors = false;
    std::string errors;
    bool checksJson = false;
    std::string json;
};

std::vector<std::string> readmeLines()
{
    std::ifstream in(sourceDirectory() + "/README.md");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The fenced block that starts at or after `at`; `at` ends past it.
bool fencedBlock(const std::vector<std::string>& lines, std::size_t& at, std::string& body)
{
    while (at < lines.size() && lines[at].rfind("```", 0) != 0) {
        if (!lines[at].empty())
            return false;  // the block must follow its marker
        ++at;
    }
    if (at >= lines.size())
        return false;
    body.clear();
    for (++at; at < lines.size(); ++at) {
        if (lines[at].rfind("```", 0) == 0) {
            ++at;
            return true;
        }
        body += lines[at] + "\n";
    }
    return false;
}

std::vector<Example> readmeExamples()
{
    const std::vector<std::string> lines = readmeLines();
    std::vector<Example> examples;
    const std::regex marker(R"(<!-- example: (.*) -->)");
    const std::regex exits(R"(exits (\d+))");
    for (std::size_t at = 0; at < lines.size();) {
        std::smatch match;
        if (!std::regex_match(lines[at], match, marker)) {
            ++at;
            continue;
        }
        const int line = static_cast<int>(at) + 1;
        const std::string kind = match[1];
        std::string body;
        ++at;
        if (!fencedBlock(lines, at, body)) {
            ADD_FAILURE() << "README.md:" << line << ": no fenced block after the marker";
            continue;
        }
        std::smatch status;
        if (std::regex_match(kind, status, exits)) {
            Example example;
            example.line = line;
            example.commands = body;
            example.status = std::stoi(status[1]);
            examples.push_back(example);
        } else if (examples.empty()) {
            ADD_FAILURE() << "README.md:" << line << ": output shown before any example command";
        } else if (kind == "error output") {
            examples.back().checksErrors = true;
            examples.back().errors = body;
        } else if (kind == "JSON output") {
            examples.back().checksJson = true;
            examples.back().json = body;
        } else {
            ADD_FAILURE() << "README.md:" << line << ": unknown example marker \"" << kind << "\"";
        }
    }
    return examples;
}

// A folder laid out like the repository's root, with this build as
// build/release.
void layOutRoot(const ScratchDirectory& dir)
{
    fs::create_symlink(sourceDirectory() + "/data", dir.path() + "/data");
    fs::create_directories(dir.path() + "/build");
    fs::create_directory_symlink(binaryDirectory(), dir.path() + "/build/release");
}

}  // namespace

TEST(Readme, EveryExampleCommandRunsAsWrittenAndPrintsWhatReadmeShows)
{
    const std::vector<Example> examples = readmeExamples();
    // The inspector's examples: an image, a refused image, a model.
    ASSERT_GE(examples.size(), 3u);
    for (const Example& example : examples) {
        SCOPED_TRACE("README.md:" + std::to_string(example.line) + ":\n" + example.commands);
        ScratchDirectory dir;
        layOutRoot(dir);
        ChildProcess child({"/bin/sh", "-c", "set -e\n" + example.commands}, dir.path());
        ASSERT_TRUE(child.waitForExit(120));
        EXPECT_EQ(child.exitCode(), example.status) << child.errorOutput();
        if (example.checksErrors) {
            EXPECT_EQ(child.errorOutput(), example.errors);
        }
        if (example.checksJson) {
            JsonValue shown;
            std::string error;
            ASSERT_TRUE(parseJson(example.json, shown, error)) << "README's JSON: " << error;
            EXPECT_EQ(child.output(), example.json);
        }
    }
}

TEST(Readme, EveryScriptAndProgramItNamesExists)
{
    // The first word of every `code` span that names one of the project's
    // scripts or built programs.
    std::ifstream in(sourceDirectory() + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::regex span("`(?:sudo )?((?:scripts|build/release)/[^` \\]]+)");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), span); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);
    ASSERT_GE(named.size(), 5u);
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        std::string file = sourceDirectory() + "/" + path;
        if (path.rfind("build/release/", 0) == 0) {
            const std::string built = path.substr(std::string("build/release/").size());
            // The benchmarks are built unless turned off.
            if (built.rfind("bench/", 0) == 0 && !fs::is_directory(binaryDirectory() + "/bench"))
                continue;
            file = binaryDirectory() + "/" + built;
        }
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0) << file << " does not exist";
        EXPECT_TRUE(S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR)) << file << " is not a program";
    }
}
