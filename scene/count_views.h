// Three held-key views of what the volume passes count, drawn in the frame's
// debug-view step before the wire frames, silhouettes and normals: K the
// count that decides each pixel's shadow, Shift+K how many volume fragments
// each pixel took (what the shadows cost in fill), X where the z-fail and
// the z-pass methods disagree on shadow. Each names its colours in a legend
// row at the bottom of the window, in the help's language.
#pragma once

#include <cstdint>

class BitmapFont;
class Scene;
struct ShownCasters;
struct VolumePlan;

constexpr int KEY_COUNT_VIEW = 'K';   // with Shift: the overdraw view
constexpr int KEY_METHOD_VIEW = 'X';

struct ViewColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The count view: over each pixel whose count (stencil minus the cleared
// 128) is not 0, the surface it shows is drawn unlit and this colour laid
// over it at COUNT_OVERLAY_ALPHA; a pixel at 0 keeps the lit picture. The
// colours are of Okabe and Ito's set, apart for the colour-blind too, and
// away from the scene's stone, wood and water.
constexpr float COUNT_OVERLAY_ALPHA = 0.6f;
constexpr ViewColour COUNT_BELOW_ZERO{204, 121, 167};   // reddish purple
constexpr ViewColour COUNT_ONE{86, 180, 233};           // sky blue
constexpr ViewColour COUNT_TWO{240, 228, 66};           // yellow
constexpr ViewColour COUNT_THREE_OR_MORE{213, 94, 0};   // vermilion

// The colour of a count in the count view; count 0 has none and gives black.
ViewColour countColour(int count);

// The overdraw view: the pixels that took at least `from` volume fragments
// in this colour, for the highest such level. The last level saturates.
struct HeatLevel {
    int from;
    ViewColour colour;
};
constexpr int HEAT_LEVELS = 12;
extern const HeatLevel HEAT_SCALE[HEAT_LEVELS];

// The method view: pixels that one method shadows and the other does not.
constexpr ViewColour SHADOW_BY_Z_FAIL_ONLY{0, 114, 178};   // blue
constexpr ViewColour SHADOW_BY_Z_PASS_ONLY{230, 159, 0};   // orange

// The text row of the legends: the last whole row of the text space, below
// the help's last line. While K and X are both held, X's legend takes the
// row above.
constexpr int LEGEND_ROW = 36;

// The views of the held keys (K, Shift+K, X), in that order, for the frame's
// method (`zPass`: Z held) and the frame's plan of the volumes; the stencil
// buffer must hold the frame's counts and the depth buffer the frame's
// depth. Leaves every OpenGL state and both matrices as it found them;
// changes the colour buffer and, for Shift+K and X, the stencil buffer.
void drawCountViews(Scene& scene, const ShownCasters& casters, const VolumePlan& plan, bool zPass);

// The plan's volumes as the volume passes draw them (each piece with its
// caps or without, under its scissor box: drawPlannedVolumes), once each
// with culling and the depth test off, every fragment incrementing the
// stencil: from a stencil of 0, the number of volume fragments of both
// passes at each pixel. Colour and depth writes off.
void countVolumeFragments(const VolumePlan& plan);

// The surfaces of the scene unlit, as the count view lays them under its
// colours: textured or in their materials' colours, where the current
// stencil test passes and the depth equals the depth pass's.
void drawUnlitSurfaces(Scene& scene, const ShownCasters& casters);

// The legends, between beginText and endText, at `row`: a black band with
// each colour and what it means. The overdraw view's also gives the mean
// and the maximum of its counts over the window.
void drawCountLegend(BitmapFont& font, bool english, int row);
void drawOverdrawLegend(BitmapFont& font, bool english, int row, double mean, int maximum);
void drawMethodLegend(BitmapFont& font, bool english, int row);
