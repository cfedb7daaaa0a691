/*
 * Runs queryExtensions() against the driver behind a real window and checks what it leaves in the
 * shared record glExtensions. The measure is the driver's own list, read through listed(), so the
 * expectations follow what the driver offers. Three of the tests lay a ScriptedPlatform over the
 * window's platform: entry point lookups are then recorded or refused, while GL calls still reach
 * the real context. The window therefore has to be made before the script is installed.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "state/extensions.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scripted_platform.h"

namespace {

// In the order in which queryExtensions() has to ask for them, since the recorded calls are
// compared as a sequence.
const char* const ENTRY_POINTS[] = {
    "glActiveTextureARB",   "glClientActiveTextureARB", "glMultiTexCoord1fARB", "glMultiTexCoord1fvARB",
    "glMultiTexCoord2fARB", "glMultiTexCoord2fvARB",    "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB"};

bool listed(const char* name)
{
    // Needs a current context: without one glGetString returns null, which std::string cannot be
    // built from.
    std::string list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Blanks round both the list and the name let only a whole entry match: GL_EXT_bgra is found
    // in "GL_EXT_bgra GL_EXT_abgr" but not in "GL_EXT_bgrax".
    return (" " + list + " ").find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

TEST(QueryExtensions, ReadsTheDriversListAndLimits)
{
    GlTestWindow gl;
    ASSERT_GL_READY(gl);
    // The record is global, so it is cleared to keep values from an earlier query from passing for
    // this one's.
    glExtensions = GlExtensions{};
    ASSERT_TRUE(queryExtensions());

    EXPECT_EQ(glExtensions.multitexture != 0, listed("GL_ARB_multitexture"));
    EXPECT_EQ(glExtensions.bgra != 0, listed("GL_EXT_bgra"));
    EXPECT_EQ(glExtensions.textureCompression != 0, listed("GL_ARB_texture_compression"));
    EXPECT_EQ(glExtensions.separateSpecular != 0, listed("GL_EXT_separate_specular_color"));
    EXPECT_EQ(glExtensions.edgeClamp != 0,
              listed("GL_EXT_texture_edge_clamp") || listed("GL_SGIS_texture_edge_clamp"));
    EXPECT_EQ(glExtensions.generateMipmap != 0, listed("GL_SGIS_generate_mipmap"));
    EXPECT_EQ(glExtensions.stencilTwoSide != 0, listed("GL_EXT_stencil_two_side"));
    EXPECT_EQ(glExtensions.glActiveStencilFaceEXT != nullptr, listed("GL_EXT_stencil_two_side"));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_EQ(glExtensions.maxTextureSize, maxSize);
    ASSERT_TRUE(glExtensions.multitexture) << "Mesa lists GL_ARB_multitexture";
    EXPECT_NE(glExtensions.glActiveTextureARB, nullptr);
    EXPECT_NE(glExtensions.glMultiTexCoord3fvARB, nullptr);

    // A second query (after an F1 rebuild) gives the same record.
    GlExtensions first = glExtensions;
    ASSERT_TRUE(queryExtensions());
    EXPECT_EQ(glExtensions.bgra, first.bgra);
    EXPECT_EQ(glExtensions.maxTextureSize, first.maxTextureSize);
}

TEST(QueryExtensions, OneMissingEntryPointFailsAfterTryingAllEight)
{
    GlTestWindow gl;
    ASSERT_GL_READY(gl);
    glExtensions = GlExtensions{};
    // Declared after the window, so it is destroyed first and the earlier platform is back before
    // the window goes.
    ScriptedPlatform scripted;
    // The fourth of the eight names, so the lookups expected after it show that the query goes on
    // past a failure.
    scripted.missingEntryPoints = {"glMultiTexCoord1fvARB"};
    scripted.install();

    EXPECT_FALSE(queryExtensions());

    std::vector<std::string> expected;
    for (const char* name : ENTRY_POINTS)
        expected.push_back(std::string("getProcAddress:") + name);
    if (listed("GL_EXT_stencil_two_side"))
        expected.push_back("getProcAddress:glActiveStencilFaceEXT");
    EXPECT_EQ(scripted.calls, expected);
    EXPECT_TRUE(glExtensions.entryPointMissing);
    EXPECT_EQ(glExtensions.glMultiTexCoord1fvARB, nullptr);
    EXPECT_NE(glExtensions.glMultiTexCoord3fvARB, nullptr);
}

TEST(QueryExtensions, ADriverWithoutMultitextureFetchesNoneOfItsEntryPoints)
{
    // Mesa reads this when it makes its first context in the process.
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture -GL_EXT_bgra", 1);
    GlTestWindow gl;
    ASSERT_GL_READY(gl);
    // Checks the premise: had the context not taken the override, the expectations below would
    // prove nothing.
    ASSERT_FALSE(listed("GL_ARB_multitexture"));
    glExtensions = GlExtensions{};
    ScriptedPlatform scripted;
    scripted.install();

    EXPECT_TRUE(queryExtensions());
    // Only the two-sided stencil's, which has nothing to do with multitexture.
    const std::vector<std::string> stencilOnly{"getProcAddress:glActiveStencilFaceEXT"};
    EXPECT_EQ(scripted.calls, listed("GL_EXT_stencil_two_side") ? stencilOnly : std::vector<std::string>{});
    EXPECT_FALSE(glExtensions.multitexture);
    EXPECT_FALSE(glExtensions.bgra);
    EXPECT_EQ(glExtensions.glActiveTextureARB, nullptr);
}

TEST(QueryExtensions, TwoSidedStencilWithoutItsEntryPointIsLeftAloneAndFailsNothing)
{
    GlTestWindow gl;
    ASSERT_GL_READY(gl);
    ASSERT_TRUE(listed("GL_EXT_stencil_two_side")) << "Mesa lists GL_EXT_stencil_two_side";
    // This query sets the flag through the real platform. The record is then left uncleared on
    // purpose, so the second query has to take back both the flag and the pointer itself.
    ASSERT_TRUE(queryExtensions());
    ASSERT_TRUE(glExtensions.stencilTwoSide);
    ScriptedPlatform scripted;
    scripted.missingEntryPoints = {"glActiveStencilFaceEXT"};
    scripted.install();

    EXPECT_TRUE(queryExtensions());
    EXPECT_FALSE(glExtensions.stencilTwoSide);
    EXPECT_EQ(glExtensions.glActiveStencilFaceEXT, nullptr);
    EXPECT_FALSE(glExtensions.entryPointMissing);
}
