// The top row of every frame: the frame rate at the left, the mouse mode at
// column 52 and the navigation mode's name ending at column 72, the right
// edge of the text space.
#include "font/bitmap_font.h"
#include "scene/scene_text.h"

namespace {

struct ModeName {
    std::int32_t mode;
    std::int32_t column;
    const char* name;
};

constexpr ModeName MODE_NAMES[] = {
    {1, 68, "WALK"},
    {3, 69, "FLY"},
    {257, 60, "WALK & STRED"},
    {259, 61, "FLY & STRED"},
};

}  // namespace

void drawStatusLine(BitmapFont& font, const char* rateText, bool q3Mouse, std::int32_t cameraMode)
{
    font.print(0, 0, rateText, 0);
    font.print(52, 0, q3Mouse ? "q3" : "3ds", 0);
    for (const ModeName& entry : MODE_NAMES) {
        if (entry.mode == cameraMode)
            font.print(entry.column, 0, entry.name, 0);
    }
}
