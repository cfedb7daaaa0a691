// scene_frame_bench's arguments, as a user types them: a kind of frame that
// it does not know ends it at once with exit status 2, before it needs a
// display, and names the kinds it knows.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

TEST(SceneFrameBenchArguments, AnUnknownKindOfFrameSaysSoAndEndsTheRun)
{
    const std::string kinds = "the kinds are shadowed, first-drawing, unshadowed, clear-only, passes, no-volumes, "
                              "no-fill, no-text, z-pass, turning-light\n";
    struct Case {
        std::string only;
        std::string message;
    };
    const Case cases[] = {
        {"--only=shadowd", "scene_frame_bench: --only names \"shadowd\", which is no kind of frame; " + kinds},
        {"--only=shadowed,z-pass,bogus", "scene_frame_bench: --only names \"bogus\", which is no kind of frame; " + kinds},
        {"--only=shadowed,,z-pass", "scene_frame_bench: --only names an empty kind, which is no kind of frame; " + kinds},
        {"--only=", "scene_frame_bench: --only names an empty kind, which is no kind of frame; " + kinds},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.only);
        // Without a display the run would end too, but with status 1 and
        // another message.
        ChildProcess bench({binaryDirectory() + "/bench/scene_frame_bench", "--blocks=1", "--seconds=0.1", c.only},
                           dir.path(), {"DISPLAY="});
        ASSERT_TRUE(bench.waitForExit(60));
        EXPECT_EQ(bench.exitCode(), 2);
        EXPECT_EQ(bench.errorOutput(), c.message);
        EXPECT_EQ(bench.output(), "");
    }
}
