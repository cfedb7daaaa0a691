// The generator, run again into an empty folder, writes the committed model
// files to the byte: the data folder is what the generator makes, and it
// makes it the same way every time.
#include <gtest/gtest.h>


#include "tests/scenegen/scene_models.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(Regeneration, WritesTheCommittedModelsByteForByte)
{
    ScratchDirectory scratch;
    int status = -1;
    std::string output = runCommand("'" + binaryDirectory() + "/tools/scenegen/scenegen' generated 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    for (const SceneModelFile& file : sceneModelFiles()) {
        SCOPED_TRACE(file.name);
        std::string made = fileBytes(scratch.path() + "/generated/" + file.name);
        std::string committed = fileBytes(committedPath(file));
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.size(), committed.size());
        EXPECT_TRUE(made == committed) << "the committed file is not what the generator writes";
    }
}

}  // namespace
