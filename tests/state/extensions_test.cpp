#include <gtest/gtest.h>

#include "state/extensions.h"

TEST(HasExtension, MatchesWholeEntriesOnly)
{
    struct Case {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture\nGL_EXT_bgra\nGL_EXT_abgr", "GL_EXT_bgra", true},
        {"GL_EXT_bgra", "GL_EXT_bgra", true},                              // the only entry
        {"GL_ARB_multitexture\nGL_EXT_bgra", "GL_EXT_bgra", true},         // last entry, no separator after it
        {"GL_EXT_bgra_extended\nGL_EXT_bgrax", "GL_EXT_bgra", false},      // entries that begin with the name
        {"GL_XEXT_bgra\nGL_EXT_bgra2", "GL_EXT_bgra", false},              // entries that hold it
        {"GL_E_X_T_b_g_r_a\nGxLx_EXT_bgra", "GL_EXT_bgra", false},         // its letters among others
        {"GL_EXT_bgra", "GL_EXT_bgr", false},                              // the name is only a part
        {"", "GL_EXT_bgra", false},                                        // empty list
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasExtension(c.list, c.name), c.found) << c.list << " / " << c.name;
    EXPECT_FALSE(hasExtension(nullptr, "GL_EXT_bgra"));
}
