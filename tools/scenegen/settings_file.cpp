// The shipped settings: a window of 800 x 600 (so the program starts without
// asking about fullscreen), English texts and trilinear mipmaps. A comment
// runs from "/" to the end of its line.
#include <vector>

#include "tools/scenegen/picture.h"
#include "tools/scenegen/scene_data.h"

namespace {

constexpr const char* SETTINGS_TEXT =
    "// Settings of Penumbrix: \"key = value\" lines; \"/\" starts a comment.\n"
    "width = 800             // window size in pixels, also the fullscreen display mode\n"
    "height = 600\n"
    "colorbit = 32           // colour depth of the window and of the fullscreen mode\n"
    "fullscreen = n          // y: fullscreen, n: window, m: ask at start (F1 switches at run time)\n"
    "language = 0            // 0: English, 1: Slovak (Ctrl+L switches at run time)\n"
    "filterForTexture = 3    // textures: 0 nearest, 1 linear, 2 mipmaps, 3 trilinear mipmaps\n";

}  // namespace

bool writeSettingsFile(const std::string& folder)
{
    const std::string text = SETTINGS_TEXT;
    return writeWholeFile(folder + "/init.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
}
