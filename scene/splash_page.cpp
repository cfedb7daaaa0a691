// The page on screen while the camera and the models load: the title, the
// credits and the hint for the help key. It is drawn into the back buffer
// once; the scene presents it and leaves it there until the first frame.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "font/bitmap_font.h"
#include "scene/scene_text.h"

namespace {

constexpr const char* TITLE = "Penumbrix";
constexpr std::int32_t TITLE_X = 230;
constexpr float TITLE_SCALE = 2.0f;
constexpr float CREDIT_SCALE = 1.5f;

// How far a line's glyph squares reach: every glyph but the last advances
// 11 units, and the last square is 16 wide.
float lineWidth(const char* text, float scale)
{
    const std::size_t length = std::strlen(text);
    return length == 0 ? 0.0f : (11.0f * static_cast<float>(length - 1) + 16.0f) * scale;
}

// Where a line starts whose middle stands under the title's middle.
std::int32_t underTitle(const char* text, float scale)
{
    const float middle = static_cast<float>(TITLE_X) + lineWidth(TITLE, TITLE_SCALE) / 2.0f;
    return static_cast<std::int32_t>(std::lround(middle - lineWidth(text, scale) / 2.0f));
}

}  // namespace

void drawSplashPage(BitmapFont& font, bool english)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    font.beginText();
    // The colour is the context's own white: nothing has set another yet.
    font.printAt(TITLE_X, 400, TITLE, 0, TITLE_SCALE, TITLE_SCALE);
    // The credit lines are centred under the title, whatever their length.
    const char* const credits[] = {"by the Penumbrix authors", "see README.md of the project"};
    const std::int32_t creditY[] = {320, 280};
    for (int k = 0; k < 2; ++k)
        font.printAt(underTitle(credits[k], CREDIT_SCALE), creditY[k], credits[k], 0, CREDIT_SCALE, CREDIT_SCALE);
    if (english)
        font.printAt(340, 240, "Key H - help", 0, 1.0f, 1.0f);
    else
        font.printAt(300, 240, "Klavesa H - Help", 0, 1.0f, 1.0f);
    font.endText();
}
