// The page on screen while the camera and the models load: the title, the
// credits and the hint for the help key. It is drawn into the back buffer
// once; the scene presents it and leaves it there until the first frame.
#include <GL/gl.h>

#include "font/bitmap_font.h"
#include "scene/scene_text.h"

void drawSplashPage(BitmapFont& font, bool english)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    font.beginText();
    // The colour is the context's own white: nothing has set another yet.
    font.printAt(230, 400, "Penumbrix", 0, 2.0f, 2.0f);
    font.printAt(300, 320, "by the Penumbrix authors", 0, 1.5f, 1.5f);
    font.printAt(260, 280, "see README.md of the project", 0, 1.5f, 1.5f);
    if (english)
        font.printAt(340, 240, "Key H - help", 0, 1.0f, 1.0f);
    else
        font.printAt(300, 240, "Klavesa H - Help", 0, 1.0f, 1.0f);
    font.endText();
}
