// The glyph lists are compiled once with the font texture bound; each one
// draws its square and moves the pen, so a string needs no loop on our side:
// glListBase picks the character set and glCallLists walks the bytes. A byte
// whose list does not exist is skipped by OpenGL without moving the pen.
#include "font/bitmap_font.h"

#include <GL/gl.h>

#include <cstring>

namespace {

constexpr GLsizei GLYPHS = 256;
constexpr GLsizei CELLS_PER_SIDE = 16;
constexpr GLint GLYPH_SIZE = 16;
constexpr GLfloat ADVANCE = 11.0f;
constexpr GLfloat TEXT_WIDTH = 800.0f;
constexpr GLfloat TEXT_HEIGHT = 600.0f;
constexpr GLfloat TOP_ROW_Y = 584.0f;  // lower edge of row 0
constexpr GLfloat ROW_HEIGHT = 16.0f;

void compileGlyph(GLuint list, int glyph)
{
    const GLfloat cell = 1.0f / CELLS_PER_SIDE;
    const GLfloat s0 = static_cast<GLfloat>(glyph % CELLS_PER_SIDE) * cell;
    const GLfloat s1 = s0 + cell;
    // Rows run from the top of the picture (t = 1) down.
    const GLfloat t1 = 1.0f - static_cast<GLfloat>(glyph / CELLS_PER_SIDE) * cell;
    const GLfloat t0 = t1 - cell;
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2i(0, 0);
    glTexCoord2f(s1, t0);
    glVertex2i(GLYPH_SIZE, 0);
    glTexCoord2f(s1, t1);
    glVertex2i(GLYPH_SIZE, GLYPH_SIZE);
    glTexCoord2f(s0, t1);
    glVertex2i(0, GLYPH_SIZE);
    glEnd();
    glTranslatef(ADVANCE, 0.0f, 0.0f);
    glEndList();
}

}  // namespace

BitmapFont::BitmapFont(const char* imageFile, bool* failed)
{
    if (!texture.load(imageFile, true, 2, false)) {
        *failed = true;
        return;
    }
    listBase = glGenLists(GLYPHS);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    for (glyphCount = 0; glyphCount < static_cast<std::uint32_t>(GLYPHS); ++glyphCount)
        compileGlyph(listBase + glyphCount, static_cast<int>(glyphCount));
}

BitmapFont::~BitmapFont()
{
    if (listBase != 0)
        glDeleteLists(listBase, GLYPHS);
}

void BitmapFont::beginText()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, TEXT_WIDTH, 0.0, TEXT_HEIGHT, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void BitmapFont::endText()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void BitmapFont::print(std::int32_t column, std::int32_t row, const char* text, std::int32_t set)
{
    glLoadIdentity();
    glTranslatef(ADVANCE * static_cast<GLfloat>(column), TOP_ROW_Y - ROW_HEIGHT * static_cast<GLfloat>(row), 0.0f);
    callLists(text, set);
}

void BitmapFont::printScaled(std::int32_t column, std::int32_t row, const char* text, std::int32_t set,
                             float scaleX, float scaleY)
{
    glLoadIdentity();
    glTranslatef(ADVANCE * static_cast<GLfloat>(column), TOP_ROW_Y - ROW_HEIGHT * static_cast<GLfloat>(row), 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    callLists(text, set);
}

void BitmapFont::printAt(std::int32_t x, std::int32_t y, const char* text, std::int32_t set, float scaleX,
                         float scaleY)
{
    glLoadIdentity();
    glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    callLists(text, set);
}

void BitmapFont::callLists(const char* text, std::int32_t set)
{
    // Characters are signed bytes (GL_BYTE), so character c of set k lands on
    // list listBase + 128 k + c - 32; the sum wraps like OpenGL's own.
    const std::uint32_t k = set > 1 ? 1u : static_cast<std::uint32_t>(set);
    glListBase(listBase + 128u * k - 32u);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_BYTE, text);
}
