// Compares the shadows of a drawn frame with a CPU ray cast.
//
// The frame's buffers are read back whole. On a grid of pixels, each pixel
// that shows a surface (depth below 1) is taken back to its world point
// through the inverse of the frame's projection and view, and a segment from
// there to the light is tested against the triangles of the shown casters.
// The frame calls a pixel shadowed when its stencil count is not 128 (the
// volume passes left it inside some volume) and, separately, when its colour
// is black (the lit pass skipped it); both readings are compared with the
// ray cast. A third, stricter reading compares the count itself: the
// casters are closed and wound counter-clockwise seen from outside, so a
// point lies in as many nested shadow volumes as its way to the light passes
// out of solids, plus the solids that hold the light (ShadowCounter), and
// both methods count each volume that holds the point once upward from 128
// (z-pass only while the eye is outside every volume). That also catches faults that leave the picture alone, such as
// the two counting directions swapped (127 where 129 belongs) or a volume
// counted twice. The count is compared where the block around the pixel
// lies in one number of volumes, for the same reason as the next rules.
//
// Pixels close to a silhouette are not counted. There the two sides may
// disagree for reasons that are no fault of the frame: a pixel centre next to
// a shadow edge lies a fraction of a pixel from a volume face, where the
// rasteriser's rounding and the depth buffer's precision decide, and where
// two surfaces meet the reconstructed point may fall on either of them. A
// pixel is counted only when every pixel of the 5 x 5 block around it (all
// within two pixels)
//   - shows a surface, and no three neighbours in a row or column of the
//     block break the plane: window depth is affine across a flat face, so
//     its second difference vanishes there up to rounding, and a second
//     difference larger than a quarter of the two slopes (plus rounding) marks
//     a depth jump or a crease, which covers every outline of an object and
//     the foot of every caster;
//   - gets the same answer from the ray cast as the centre, so that shadow
//     edges, terminators and thin shadows of the oracle's own are two pixels
//     away at least;
//   - lies away from the light marker, which draws no volume and takes no
//     part in the comparison.
//
// The segment starts a little off the surface along the normal of the
// block's plane (the block is flat by the first rule), on the side of that
// plane where the light is. The offset is larger than the error of a point
// taken from a 24-bit depth, which grows with the square of the distance, so
// the start clears the surface it lies on whatever the angle of the light:
// a face turned toward the light starts in front of itself and sees the light
// unless something else is in the way; a caster's face turned away starts
// inside the caster, whose closed surface then blocks the segment, as its
// shadow volume holds that face; a face of the surroundings turned away
// starts inside a wall or the floor, which casts no shadow, and stays lit as
// in the frame. Offsetting toward the light instead would leave a face lit
// at a grazing angle to the rounding of its depth. The offset is no larger
// than that error with a margin: the start's shift moves the ray cast's
// shadow edges along the surface by the offset over the tangent of the
// light's angle to it, which at a light low over the terraces or on a shaft
// a hand's breadth from the eye would otherwise come to many pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/scene/frame_matrices.h"
#include "tests/scene/ray_caster.h"

// What a frame left in the current read buffer.
struct FrameBuffers {
    int width = 0;
    int height = 0;
    std::vector<float> depth;           // bottom row first
    std::vector<std::uint8_t> stencil;
    std::vector<std::uint8_t> rgb;      // three bytes per pixel

    static FrameBuffers read(int width, int height);

    float depthAt(int x, int y) const { return depth[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t stencilAt(int x, int y) const { return stencil[static_cast<std::size_t>(y) * width + x]; }
    bool blackAt(int x, int y) const;
};

struct ComparisonSettings {
    int stride = 8;             // grid step in pixels, both ways
    int topRowsSkipped = 24;    // the status line's rows
    double markerRadius = 0.5;  // world distance from the light within which pixels are skipped
};

struct SampleMark {
    enum Kind : std::uint8_t { Agrees, Disagrees, Skipped };
    int x;
    int y;
    Kind kind;
};

struct Disagreement {
    int x;
    int y;
    Point3 world;
    int stencil;
    bool black;
    int volumesByRays;  // solids passed through on the way to the light
};

struct ShadowAgreement {
    int surfacePixels = 0;   // grid pixels that show a surface
    int nearEdges = 0;       // of them, skipped near a silhouette (see above)
    int nearLight = 0;       // skipped near the light marker
    int counted = 0;
    int shadowedByRays = 0;  // counted pixels that the ray cast finds in shadow
    int stencilAgrees = 0;
    int colourAgrees = 0;
    int countsCompared = 0;  // counted pixels whose block lies in one number of volumes
    int countAgrees = 0;     // of them, the stencil is 128 plus the number of solids the ray passes through
    std::vector<Disagreement> examples;  // the first few
    std::vector<SampleMark> marks;
    // Every pixel whose count was compared, with the ray cast's number of
    // volumes there (0 for a lit pixel).
    struct CountSample {
        int x;
        int y;
        int volumes;
    };
    std::vector<CountSample> countSamples;

    double stencilRate() const { return counted ? 100.0 * stencilAgrees / counted : 0.0; }
    double colourRate() const { return counted ? 100.0 * colourAgrees / counted : 0.0; }
    double countRate() const { return countsCompared ? 100.0 * countAgrees / countsCompared : 0.0; }
    std::string summary() const;
};

// Three neighbours' depths in a row or column: does the depth break the
// plane there (an outline, a crease, the foot of a caster)?
bool breaksPlane(double a, double b, double c);
// How far off a shown point the segment to the light starts: more than the
// error of a point taken from a 24-bit depth at its distance from the eye.
double surfaceOffset(const Point3& point, const Point3& eye);
// `point` moved by `offset` along the normal of the plane through its
// neighbours east, west, north and south, to the side where the light is.
Point3 offSurface(const Point3& point, const Point3& east, const Point3& west, const Point3& north,
                  const Point3& south, double offset, const Point3& light);
// The ray cast's count at one pixel: how many shadow volumes hold the point
// it shows (started off its surface, as compareShadows starts it); -1 where
// the pixel shows no surface or lies on the frame's border. No test of
// edges or blocks: the answer at that pixel.
int volumesAtPixel(const FrameBuffers& frame, const Unprojection& unprojection, const Point3& eye,
                   const ShadowCounter& counter, int x, int y);

ShadowAgreement compareShadows(const FrameBuffers& frame, const Unprojection& unprojection, const Point3& eye,
                               const Point3& light, const RayCaster& casters,
                               const ComparisonSettings& settings = {});

// The frame's colour as a binary PPM with each sample marked (green agrees,
// red disagrees, grey skipped), for looking at a failing pose.
bool writeComparisonPicture(const std::string& path, const FrameBuffers& frame, const ShadowAgreement& agreement);
