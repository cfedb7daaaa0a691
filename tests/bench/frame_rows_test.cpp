// The frame rows of scripts/bench (bench/frame_rows.sh), made from figures
// written here as the frame programs print them: each figure the median of
// its runs, OGRE's best the faster of its textured shadowed techniques at
// each thread count, and each target said met or missed by the frame-time
// ratio; a missing figure fails the rows without a word of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// The figures of one run of each program at each thread count; the rates
// that the tests vary are parameters.
struct Figures {
    double shadowed = 50, unshadowed = 110, shadowed2 = 20, unshadowed2 = 55;
    double modulative = 45, additive = 35, modulative2 = 15, additive2 = 17;
    double irrlicht = 30, irrlicht2 = 8;
};

void writeFigures(const ScratchDirectory& folder, const Figures& f)
{
    // As the programs print them: one decimal.
    auto line = [](const char* kind, double rate) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.1f\n", kind, rate);
        return std::string(text);
    };
    folder.write("ours.txt", line("shadowed", f.shadowed) + line("first-drawing", 30) +
                                 line("unshadowed", f.unshadowed) + line("clear-only", 1000) + line("passes", 52) +
                                 line("no-volumes", 110) + line("no-fill", 80) + line("refresh-ms", 0.09));
    folder.write("ours-2.txt", line("shadowed", f.shadowed2) + line("first-drawing", 10) +
                                   line("unshadowed", f.unshadowed2) + line("clear-only", 900));
    folder.write("irrlicht.txt", line("shadowed", f.irrlicht) + line("unshadowed", 100) + line("clear-only", 900));
    folder.write("irrlicht-2.txt", line("shadowed", f.irrlicht2) + line("unshadowed", 50) + line("clear-only", 900));
    folder.write("ogre.txt", line("modulative", f.modulative) + line("modulative-untextured", 99) +
                                 line("additive", f.additive) + line("additive-untextured", 98) +
                                 line("unshadowed", 140));
    folder.write("ogre-2.txt", line("modulative", f.modulative2) + line("modulative-untextured", 97) +
                                   line("additive", f.additive2) + line("additive-untextured", 96) +
                                   line("unshadowed", 60));
}

struct Rows {
    int status;
    std::string text;
    std::string headline;
};

Rows frameRows(const ScratchDirectory& folder)
{
    folder.write("headline", "before\n");
    const std::string command = "bash -c 'source \"" + sourceDirectory() + "/bench/frame_rows.sh\" && frame_rows \"" +
                                folder.path() + "\" \"" + folder.path() + "/headline\"'";
    int status = -1;
    const std::string text = runCommand(command, &status);
    return {status, text, folder.read("headline")};
}

// The row whose first column starts with `start`, or "".
std::string row(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find("| " + start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

const char* const VS_OGRE = "frames per second, 800 x 600, start view";
const char* const VS_OGRE_2 = "frames per second with two rasteriser threads (LP_NUM_THREADS=2)";
const char* const VS_IRRLICHT = "frames per second, the same frame vs Irrlicht";
const char* const VS_IRRLICHT_2 = "frames per second with two rasteriser threads: our frame vs Irrlicht";
const char* const VS_PLAIN = "our shadowed frame, vs our frame without shadows";
const char* const VS_PLAIN_2 = "our shadowed frame vs our frame without shadows, two rasteriser threads";

}  // namespace

TEST(FrameRows, OgresBestIsItsFasterTexturedShadowedTechniqueAtEachThreadCount)
{
    ScratchDirectory folder;
    Figures f;
    f.modulative = 45, f.additive = 35;   // modulative ahead with the default threads
    f.modulative2 = 15, f.additive2 = 17;  // additive ahead with two
    writeFigures(folder, f);
    const Rows rows = frameRows(folder);
    ASSERT_EQ(rows.status, 0) << rows.text;
    // The untextured techniques are faster still, but they are not its best.
    EXPECT_NE(row(rows.text, VS_OGRE).find("(modulative, textured) | 50.0 fps | 45.0 fps | 0.9 |"),
              std::string::npos)
        << rows.text;
    EXPECT_NE(row(rows.text, VS_OGRE_2).find("(additive, textured) | 20.0 fps | 17.0 fps | 0.85 |"),
              std::string::npos)
        << rows.text;
}

TEST(FrameRows, EachFigureIsTheMedianOfItsRuns)
{
    ScratchDirectory folder;
    writeFigures(folder, Figures{});
    // Two more runs of ours and OGRE's: the median of 50, 10, 62 is 50, of 45, 90, 44 is 45.
    folder.write("ours.txt", folder.read("ours.txt") + "shadowed 10\nshadowed 62\n");
    folder.write("ogre.txt", folder.read("ogre.txt") + "modulative 90\nmodulative 44\n");
    const Rows rows = frameRows(folder);
    ASSERT_EQ(rows.status, 0) << rows.text;
    EXPECT_NE(row(rows.text, VS_OGRE).find("| 50.0 fps | 45.0 fps | 0.9 |"), std::string::npos) << rows.text;
}

TEST(FrameRows, TargetsAreMetOnlyPastTheirFactors)
{
    // Each case: the figures, the row and the verdict it must show.
    struct Case {
        const char* what;
        Figures figures;
        const char* row;
        const char* verdict;
    };
    Figures ahead;
    ahead.shadowed = 56, ahead.modulative = 45;  // 1.24 times OGRE's rate
    Figures behind;
    behind.shadowed = 53, behind.modulative = 45;  // 1.18 times
    Figures ahead2;
    ahead2.shadowed2 = 22.5, ahead2.additive2 = 17;  // 1.32 times
    Figures behind2;
    behind2.shadowed2 = 21.5, behind2.additive2 = 17;  // 1.26 times
    Figures irrlichtAhead;
    irrlichtAhead.irrlicht = 24;  // ours 50: 2.08 times
    Figures irrlichtBehind;
    irrlichtBehind.irrlicht = 26;  // 1.92 times
    Figures irrlichtAhead2;
    irrlichtAhead2.irrlicht2 = 9;  // ours 20: 2.22 times
    Figures irrlichtBehind2;
    irrlichtBehind2.irrlicht2 = 9.3;  // 2.15 times
    Figures plainNear;
    plainNear.unshadowed = 120;  // ours 50: 2.4 times the unshadowed frame's time
    Figures plainFar;
    plainFar.unshadowed = 130;  // 2.6 times
    Figures plainNear2;
    plainNear2.unshadowed2 = 58;  // ours 20: 2.9 times
    Figures plainFar2;
    plainFar2.unshadowed2 = 62;  // 3.1 times
    const Case cases[] = {
        {"1.24 times OGRE", ahead, VS_OGRE, "< 0.833 (1.2 times its rate): met"},
        {"1.18 times OGRE", behind, VS_OGRE, "< 0.833 (1.2 times its rate): missed"},
        {"1.32 times OGRE, two threads", ahead2, VS_OGRE_2, "< 0.769 (1.3 times its rate): met"},
        {"1.26 times OGRE, two threads", behind2, VS_OGRE_2, "< 0.769 (1.3 times its rate): missed"},
        {"2.08 times Irrlicht", irrlichtAhead, VS_IRRLICHT, "< 0.5 (2 times its rate): met"},
        {"1.92 times Irrlicht", irrlichtBehind, VS_IRRLICHT, "< 0.5 (2 times its rate): missed"},
        {"2.22 times Irrlicht, two threads", irrlichtAhead2, VS_IRRLICHT_2, "< 0.455 (2.2 times its rate): met"},
        {"2.15 times Irrlicht, two threads", irrlichtBehind2, VS_IRRLICHT_2, "< 0.455 (2.2 times its rate): missed"},
        {"2.4 times the unshadowed time", plainNear, VS_PLAIN, "< 2.5: met"},
        {"2.6 times the unshadowed time", plainFar, VS_PLAIN, "< 2.5: missed"},
        {"2.9 times the unshadowed time, two threads", plainNear2, VS_PLAIN_2, "< 3: met"},
        {"3.1 times the unshadowed time, two threads", plainFar2, VS_PLAIN_2, "< 3: missed"},
    };
    for (const Case& c : cases) {
        ScratchDirectory folder;
        writeFigures(folder, c.figures);
        const Rows rows = frameRows(folder);
        ASSERT_EQ(rows.status, 0) << c.what << "\n" << rows.text;
        const std::string shown = row(rows.text, c.row);
        EXPECT_NE(shown.find(std::string("| ") + c.verdict + " |"), std::string::npos) << c.what << "\n" << shown;
        // The targets are README's headline rows, after what the file held.
        EXPECT_EQ(rows.headline.rfind("before\n", 0), 0u) << c.what;
        EXPECT_NE(rows.headline.find(shown + "\n"), std::string::npos) << c.what << "\n" << rows.headline;
    }
}

TEST(FrameRows, AMissingFigureFailsTheRowsAndPrintsNone)
{
    // Each case: a file and the kind whose line it loses. OGRE's untextured
    // figures are looked up after the targets' rows are made, which must
    // then not reach the headline either.
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {
        {"ours.txt", "shadowed"},
        {"irrlicht.txt", "unshadowed"},
        {"ogre-2.txt", "additive"},
        {"ogre-2.txt", "additive-untextured"},
    };
    for (const auto& c : cases) {
        ScratchDirectory folder;
        writeFigures(folder, Figures{});
        std::string figures = folder.read(c.file);
        const std::size_t at = figures.find(std::string(c.kind) + " ");
        ASSERT_NE(at, std::string::npos) << c.file << " " << c.kind;
        figures.erase(at, figures.find('\n', at) + 1 - at);
        folder.write(c.file, figures);
        const Rows rows = frameRows(folder);
        EXPECT_NE(rows.status, 0) << c.file << " " << c.kind;
        EXPECT_EQ(rows.text, "") << c.file << " " << c.kind;
        EXPECT_EQ(rows.headline, "before\n") << c.file << " " << c.kind;
    }
}
