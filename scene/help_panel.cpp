// The help panel, drawn while H is held: a translucent black quad over
// everything below the status row, then the program's controls in English or
// Slovak. Titles use glyph set 0 and the body lines set 1, so the font image
// decides how the two look. The two longest lines are squeezed in x to fit
// the 800-unit width.
#include <GL/gl.h>

#include <cstddef>

#include "font/bitmap_font.h"
#include "scene/scene_text.h"

namespace {

// Row 19 holds 77 characters from column 2 in English (75 in Slovak): at this
// scale the square of its last glyph ends at 22 + (76 * 11 + 16) * 0.91 = 797,
// inside the 800 units; at 0.92 it would end at 806.
constexpr float ROW_19_SCALE = 0.91f;

struct HelpLine {
    std::int32_t column;
    std::int32_t row;
    std::int32_t set;
    float scaleX;  // 1 for a plain line
    const char* text;
};

// Row 15, between the keys and the camera, holds the views of the counts.
constexpr HelpLine ENGLISH_LINES[] = {
    {10, 3, 0, 1.0f, "Controls:"},
    {2, 4, 1, 1.0f, "1,2,3,4,5,6 - hide/show individual object of scene"},
    {2, 5, 1, 1.0f, "Z - instead z-fail algorithm use z-pass"},
    {2, 6, 1, 1.0f, "U - update - set light position"},
    {2, 7, 1, 1.0f, "B - on/off rotation of light"},
    {2, 8, 1, 1.0f, "M - show shadow volume"},
    {2, 9, 1, 1.0f, "O - show silhouette of objects"},
    {2, 10, 1, 1.0f, "I - show silhouette of objects without depth test"},
    {2, 11, 1, 1.0f, "N - show normal vectors"},
    {2, 12, 1, 1.0f, "F1 - switch to window"},
    {2, 13, 1, 1.0f, "F12 - take screenshot"},
    {2, 14, 1, 1.0f, "H - help"},
    {2, 15, 1, 1.0f, "K - shadow count, Shift+K - volume overdraw, X - z-fail vs z-pass"},
    {2, 16, 0, 1.0f, "Controls of camera:"},
    {2, 17, 1, 1.0f, "C - change type of camera"},
    {2, 18, 1, 1.0f, "V - change mode of mouse (q3, 3ds)"},
    {2, 19, 1, ROW_19_SCALE, "W,S,arrow up,down,left and right button (q3 mode) - move forward and backward"},
    {2, 20, 1, 1.0f, "A,D,Delete,Insert - move left and right"},
    {2, 21, 1, 1.0f, "Home,End - move up and down"},
    {2, 22, 1, 1.0f, "arrow right,left and moving mouse <-> - rotation about y axis"},
    {2, 23, 1, 1.0f, "Page Up, Page Down a moving mouse | - rotation about x axis"},
    {2, 24, 1, 1.0f, "E,Q -rotation about z axis, only in FlyRotate"},
    {2, 25, 1, 0.75f, "+ and - on numeric. and button (q3 mode) - change distance to center, if rot. about center"},
    {2, 26, 1, 1.0f, "Shift - slow moving"},
    {2, 27, 1, 1.0f, "R - reset camera"},
    {2, 28, 1, 1.0f, "in 3ds mode mouse:"},
    {2, 29, 1, 1.0f, "left button - rotation about x and y"},
    {2, 30, 1, 1.0f, "right button - move horizontaly and vertikalny"},
    {2, 31, 1, 1.0f, "both button - move forward and backward, raotation about z axis (FLY)"},
    {2, 32, 1, 1.0f, "wheel - change distance to center"},
};

constexpr HelpLine SLOVAK_LINES[] = {
    {10, 3, 0, 1.0f, "Pouzivane klavesy:"},
    {2, 4, 1, 1.0f, "1,2,3,4,5,6 - skryva/odkryva jednotlive objekty sceny"},
    {2, 5, 1, 1.0f, "Z - namiesto z-fail algoritmu sa pouzije z-pass"},
    {2, 6, 1, 1.0f, "U - update - nastavy polohu svetla"},
    {2, 7, 1, 1.0f, "B - zapny/vypne rotaciu svetla"},
    {2, 8, 1, 1.0f, "M - zobrazy shadow volume - tienove teleso"},
    {2, 9, 1, 1.0f, "O - obrys - zobrazy siluetu telesa"},
    {2, 10, 1, 1.0f, "I - obrys - zobrazy siluetu telesa s vypnutym z testom"},
    {2, 11, 1, 1.0f, "N - zobrazy normalove vektory"},
    {2, 12, 1, 1.0f, "F1 - prepne do okna"},
    {2, 13, 1, 1.0f, "F12 - urobi screenshot"},
    {2, 14, 1, 1.0f, "H - help"},
    {2, 15, 1, 1.0f, "K - pocet tienov, Shift+K - prekreslenie telies, X - z-fail/z-pass"},
    {2, 16, 0, 1.0f, "Ovladanie kamery:"},
    {2, 17, 1, 1.0f, "C - meni typ kamery"},
    {2, 18, 1, 1.0f, "V - zmena rezimu mysi (q3, 3ds)"},
    {2, 19, 1, ROW_19_SCALE, "W,S,sipka hore,dole,lave a prave tlacitko (q3 mod) - pohyb dopredu a dozadu"},
    {2, 20, 1, 1.0f, "A,D,Delete,Insert - pohyb do boka vlavo vpravo"},
    {2, 21, 1, 1.0f, "Home,End - pohyb hore, dole"},
    {2, 22, 1, 1.0f, "sipka vpravo,vlavo a pohyb mysov <->  - rotacia okolo osi y"},
    {2, 23, 1, 1.0f, "Page Up, Page Down a pohyb mysov | - rotacia okolo osi x"},
    {2, 24, 1, 1.0f, "E,Q - rotacia okolo osi z, iba pri FlyRotate"},
    {2, 25, 1, 0.75f, "+ a - na num. klav. a tlacitka (q3 mod) - zmena vzdialenosti k stredu, pri rot. okolo stredu"},
    {2, 26, 1, 1.0f, "Shift - pomalsi pohyb"},
    {2, 27, 1, 1.0f, "R - reset kamery"},
    {2, 28, 1, 1.0f, "V 3ds mode mysi:"},
    {2, 29, 1, 1.0f, "lave tlacitko - rotacie okolo x a y"},
    {2, 30, 1, 1.0f, "prave tlacitko - posun horizontaly a vertikalny"},
    {2, 31, 1, 1.0f, "obidve tlacitka - posun do predu a dozadu, rotacia okolo osi z (FLY)"},
    {2, 32, 1, 1.0f, "koliesko - priblizovanie a vzdialovanie od stredu"},
};

template <std::size_t N>
void printLines(BitmapFont& font, const HelpLine (&lines)[N])
{
    for (const HelpLine& line : lines) {
        if (line.scaleX == 1.0f)
            font.print(line.column, line.row, line.text, line.set);
        else
            font.printScaled(line.column, line.row, line.text, line.set, line.scaleX, 1.0f);
    }
}

}  // namespace

void drawHelpPanel(BitmapFont& font, bool english)
{
    // The quad stops at y 584, where the status row begins, so the status
    // line drawn before stays undimmed.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(800, 0);
    glVertex2i(800, 584);
    glVertex2i(0, 584);
    glEnd();

    // Back to the text state's blending for the glyphs.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);

    font.print(15, 1, "Program: Penumbrix", 0);
    glColor3f(0.9f, 0.9f, 1.0f);
    if (english)
        font.print(8, 2, "Programmer: the Penumbrix authors, see README.md of the project", 0);
    else
        font.print(8, 2, "Naprogramoval: autori Penumbrixu, pozri README.md projektu", 0);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (english)
        printLines(font, ENGLISH_LINES);
    else
        printLines(font, SLOVAK_LINES);
}
