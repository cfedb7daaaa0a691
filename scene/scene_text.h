// The scene's text: the splash page shown while the models load, and at the
// end of every frame the status line and, while H is held, the help panel.
// Everything is drawn through the bitmap font in its 800 x 600 text space.
#pragma once

#include <cstdint>

class BitmapFont;

constexpr int RATE_TEXT_SIZE = 116;

// The splash page: clears colour and depth, enables texturing and draws the
// title, the credit lines and the hint for H in the chosen language. The
// caller presents it.
void drawSplashPage(BitmapFont& font, bool english);

// The status line (row 0, glyph set 0, the current colour): the frame rate,
// the mouse mode ("q3" or "3ds") and the navigation mode's name. Called
// between beginText and endText.
void drawStatusLine(BitmapFont& font, const char* rateText, bool q3Mouse, std::int32_t cameraMode);

// The help panel: darkens everything below the status line to 40 per cent and
// writes the controls in the chosen language. Called between beginText and
// endText, after the status line.
void drawHelpPanel(BitmapFont& font, bool english);

// `rate` with 4 significant digits in the general format: "123.4", "60.",
// "1.235e+004"; 0 as "0." and the infinite rate of a frame that took no
// measurable time as "inf".
void formatRate(float rate, char (&text)[RATE_TEXT_SIZE]);
