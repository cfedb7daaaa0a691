// The scene's seven models, all in world units with y up, stored as they are
// drawn (no transforms).
//
// The layout follows the light: it circles the vertical axis at height 3 and
// radius 5.02, five units above the paved floor (top at y = -2). The casters
// stand well below it, up to y = 1.4, so that their shadows fall on the
// floor, on the terraces and on each other as it turns, and none comes near
// its circle:
// - the fountain (basin of radius 2.1 with water, a bowl on a shaft) and the
//   centre piece on it, an armillary ball up to y = 1.4;
// - eight columns on a ring of radius 3.3, up to y = 0.4, set between the
//   axes and the diagonals so that the start view and the reset view look
//   between them;
// - the pergola on the columns: a ring beam, radial beams to an inner ring,
//   and two layers of slats out to radius 4.3. It lies low (y 0.4 to 0.86),
//   so that the light, over two units above it, throws its grid on the floor
//   at little more than twice its size; higher up the stripes would spread
//   past the walls and, seen from the light at a flat angle, close up into
//   one dark mass. The opening inside the inner ring lets the start view see
//   down into the fountain;
// - the chain of three tori and the tilted cube, hidden at the start,
//   between the columns and the walls on the side the start view looks at.
// The surroundings are a courtyard of 21 by 21 units with low walls (0.8),
// gates on the two near sides, terraces with a step along the two far sides,
// a kerb ring round the fountain, and paving outside to 30 units.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/scenegen/mesh_builder.h"
#include "tools/scenegen/scene_data.h"
#include "tools/scenegen/three_ds_writer.h"

namespace {

constexpr double FLOOR = -2.0;
constexpr double PI = 3.14159265358979323846;

ModelMaterial texturedMaterial(const std::string& name, const std::string& file, Rgb8 color)
{
    Rgb8 ambient{static_cast<std::uint8_t>(color[0] / 4), static_cast<std::uint8_t>(color[1] / 4),
                 static_cast<std::uint8_t>(color[2] / 4)};
    return {name, ambient, color, {128, 128, 128}, file};
}

ModelMaterial colorMaterial(const std::string& name, Rgb8 color)
{
    return texturedMaterial(name, "", color);
}

ModelObject makeObject(const std::string& name, const std::string& material, const Mesh& mesh, bool texCoords)
{
    ModelObject object;
    object.name = name;
    object.material = material;
    for (const Point& p : mesh.positions)
        object.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    if (texCoords) {
        for (const Uv& t : mesh.uvs)
            object.texCoords.push_back({static_cast<float>(t.u), static_cast<float>(t.v)});
    }
    for (const auto& t : mesh.triangles) {
        object.faces.push_back({{static_cast<std::uint16_t>(t[0]), static_cast<std::uint16_t>(t[1]),
                                 static_cast<std::uint16_t>(t[2])}});
    }
    return object;
}

std::string numbered(const char* stem, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, i);
    return name;
}

// A lathe profile given as (r, y) pairs, with its corners cut.
Mesh turned(std::vector<ProfilePoint> profile, double bevel, int segments, double texScale, bool loop = false)
{
    return lathe(bevelled(profile, bevel, loop), segments, loop, texScale);
}

// ---- 26_okolie: the surroundings ----

Model surroundings()
{
    const double inner = 10.5, outer = 11.1, wallTop = FLOOR + 0.8, gate = 2.5;
    Mesh floor, paving, walls, terraces, kerb;

    addRectangle(floor, {-outer, FLOOR, -outer}, {0, 0, 1}, {1, 0, 0}, 2 * outer, 2 * outer, 1.0, 2.0);

    // Paving outside, in four strips round the courtyard, on the same cuts.
    const double far = 30.0;
    addRectangle(paving, {-far, FLOOR, -far}, {0, 0, 1}, {1, 0, 0}, 2 * far, far - outer, 2.0, 3.0);
    addRectangle(paving, {outer, FLOOR, -far}, {0, 0, 1}, {1, 0, 0}, 2 * far, far - outer, 2.0, 3.0);
    addRectangle(paving, {-outer, FLOOR, -far}, {0, 0, 1}, {1, 0, 0}, far - outer, 2 * outer, 2.0, 3.0);
    addRectangle(paving, {-outer, FLOOR, outer}, {0, 0, 1}, {1, 0, 0}, far - outer, 2 * outer, 2.0, 3.0);

    // Walls: full along the far sides (-x, -z), with a gate in each near side.
    const double cell = 1.0, stone = 1.5;
    addFlatBox(walls, {-outer, FLOOR, -outer}, {-inner, wallTop, outer}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {-inner, FLOOR, -outer}, {inner, wallTop, -inner}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {inner, FLOOR, -inner}, {outer, wallTop, -gate}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {inner, FLOOR, gate}, {outer, wallTop, outer}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {-inner, FLOOR, inner}, {-gate, wallTop, outer}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {gate, FLOOR, inner}, {inner, wallTop, outer}, ALL_BUT_BOTTOM, cell, stone);
    // Posts at the gates, taller than the walls, and the thresholds between.
    for (double side : {-1.0, 1.0}) {
        double a = side * gate - (side < 0 ? 0.8 : 0.0);
        addFlatBox(walls, {inner - 0.1, FLOOR, a}, {outer + 0.1, wallTop + 0.25, a + 0.8}, ALL_BUT_BOTTOM, cell, stone);
        addFlatBox(walls, {a, FLOOR, inner - 0.1}, {a + 0.8, wallTop + 0.25, outer + 0.1}, ALL_BUT_BOTTOM, cell, stone);
    }
    addFlatBox(walls, {inner - 0.2, FLOOR, -gate}, {outer + 0.2, FLOOR + 0.06, gate}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(walls, {-gate, FLOOR, inner - 0.2}, {gate, FLOOR + 0.06, outer + 0.2}, ALL_BUT_BOTTOM, cell, stone);

    // Terraces along the far walls, with a step in front.
    const double deep = 8.3, step = 7.9;
    addFlatBox(terraces, {-inner, FLOOR, -inner}, {-deep, FLOOR + 0.4, inner}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(terraces, {-deep, FLOOR, -inner}, {inner, FLOOR + 0.4, -deep}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(terraces, {-deep, FLOOR, -deep}, {-step, FLOOR + 0.2, inner}, ALL_BUT_BOTTOM, cell, stone);
    addFlatBox(terraces, {-step, FLOOR, -deep}, {inner, FLOOR + 0.2, -step}, ALL_BUT_BOTTOM, cell, stone);

    // A kerb ring round the fountain, outside the columns.
    kerb = turned({{5.6, FLOOR - 0.02}, {6.0, FLOOR - 0.02}, {6.0, FLOOR + 0.12}, {5.6, FLOOR + 0.12}}, 0.02, 96,
                  1.5, true);

    Model model;
    model.materials = {texturedMaterial("Paving", "paving.bmp", {230, 220, 200}),
                       texturedMaterial("Stone", "stone.tga", {220, 210, 190})};
    model.objects = {makeObject("Floor", "Paving", floor, true), makeObject("Outside", "Paving", paving, true),
                     makeObject("Walls", "Stone", walls, true), makeObject("Terraces", "Stone", terraces, true),
                     makeObject("Kerb", "Stone", kerb, true)};
    return model;
}

// ---- 26_fontana: basin, water, bowl on a shaft ----

Model fountain()
{
    Mesh basin = turned({{0, FLOOR - 0.04},
                         {2.0, FLOOR - 0.04},
                         {2.0, -1.55},
                         {2.12, -1.52},
                         {2.12, -1.40},
                         {2.04, -1.36},
                         {1.80, -1.36},
                         {1.78, -1.40},
                         {1.78, -1.84},
                         {0, -1.84}},
                        0.02, 64, 1.0);
    Mesh pool = turned({{0, -1.87}, {1.79, -1.87}, {1.79, -1.56}, {0, -1.56}}, 0.02, 64, 1.5);
    Mesh bowl = turned({{0, -1.86},
                        {0.5, -1.86},
                        {0.5, -1.74},
                        {0.3, -1.66},
                        {0.22, -1.5},
                        {0.19, -0.9},
                        {0.22, -0.55},
                        {0.32, -0.48},
                        {0.6, -0.36},
                        {0.95, -0.16},
                        {1.08, -0.02},
                        {1.08, 0.04},
                        {1.0, 0.04},
                        {0.92, -0.05},
                        {0.6, -0.2},
                        {0, -0.25}},
                       0.015, 48, 0.8);
    Mesh bowlWater = turned({{0, -0.22}, {0.6, -0.17}, {0.87, -0.08}, {0, -0.08}}, 0.01, 48, 1.0);

    Model model;
    model.materials = {texturedMaterial("Marble", "marble.jpg", {235, 235, 230}),
                       texturedMaterial("Water", "water.tga", {120, 170, 220})};
    model.objects = {makeObject("Basin", "Marble", basin, true), makeObject("Pool", "Water", pool, true),
                     makeObject("Bowl", "Marble", bowl, true), makeObject("BowlWater", "Water", bowlWater, true)};
    return model;
}

// ---- 26_stred: the centre piece in the bowl ----

Model centrePiece()
{
    Mesh pedestal = turned({{0, -0.27}, {0.22, -0.27}, {0.22, -0.12}, {0.14, -0.05}, {0.1, 0.2}, {0.16, 0.3},
                            {0.16, 0.37}, {0, 0.37}},
                           0.01, 32, 0.6);
    const double middle = 0.64;
    Mesh ball = lathe(halfCircleProfile(middle, 0.3, 16), 32, false, 0.6);
    Mesh spike = turned({{0, 0.9}, {0.06, 0.92}, {0.05, 0.98}, {0.025, 1.2}, {0, 1.4}}, 0.005, 16, 0.5);
    Mesh rings;
    for (int i = 0; i < 2; ++i) {
        Mesh ring = lathe(circleProfile(0.46, 0.0, 0.035, 8), 48, true, 1.0);
        rotateX(ring, 90.0);
        rotateY(ring, 45.0 + 90.0 * i);
        translate(ring, {0, middle, 0});
        rings.append(ring);
    }
    Mesh band = lathe(circleProfile(0.47, 0.0, 0.03, 8), 48, true, 1.0);
    rotateX(band, 23.0);
    translate(band, {0, middle, 0});
    rings.append(band);

    Model model;
    model.materials = {texturedMaterial("Marble", "marble.jpg", {235, 235, 230}),
                       colorMaterial("Brass", {240, 190, 70})};
    model.objects = {makeObject("Pedestal", "Marble", pedestal, true), makeObject("Ball", "Marble", ball, true),
                     makeObject("Spike", "Brass", spike, false), makeObject("Rings", "Brass", rings, false)};
    return model;
}

// ---- 26_stlpy: eight columns ----

constexpr double COLUMN_RING = 3.3;
constexpr int COLUMNS = 8;
constexpr double COLUMN_TOP = 0.4;

Point columnAt(int i)
{
    double angle = (22.5 + 45.0 * i) * PI / 180;
    return {COLUMN_RING * std::cos(angle), 0.0, COLUMN_RING * std::sin(angle)};
}

Model columns()
{
    const double neck = COLUMN_TOP - 0.42;
    Model model;
    model.materials = {texturedMaterial("Plaster", "plaster.bmp", {240, 235, 225}),
                       texturedMaterial("Stone", "stone.tga", {220, 210, 190})};
    for (int i = 0; i < COLUMNS; ++i) {
        Point at = columnAt(i);
        Mesh plinth = box({0.34, 0.13, 0.34}, 0.02, 1.0);
        translate(plinth, {at.x, FLOOR + 0.08, at.z});
        Mesh shaft = turned({{0, FLOOR + 0.2},
                             {0.29, FLOOR + 0.2},
                             {0.29, FLOOR + 0.28},
                             {0.24, FLOOR + 0.32},
                             {0.22, FLOOR + 0.4},
                             {0.18, neck},
                             {0.22, neck + 0.03},
                             {0.22, neck + 0.08},
                             {0.18, neck + 0.11},
                             {0, neck + 0.11}},
                            0.015, 24, 1.0);
        translate(shaft, at);
        Mesh capital = turned({{0, neck + 0.07},
                               {0.19, neck + 0.07},
                               {0.21, neck + 0.13},
                               {0.3, neck + 0.22},
                               {0.33, neck + 0.27},
                               {0, neck + 0.27}},
                              0.01, 24, 1.0);
        Mesh abacus = box({0.37, 0.08, 0.37}, 0.02, 1.0);
        translate(abacus, {0, COLUMN_TOP - 0.08, 0});
        capital.append(abacus);
        translate(capital, at);
        model.objects.push_back(makeObject(numbered("Plinth", i), "Stone", plinth, true));
        model.objects.push_back(makeObject(numbered("Shaft", i), "Plaster", shaft, true));
        model.objects.push_back(makeObject(numbered("Capital", i), "Plaster", capital, true));
    }
    return model;
}

// ---- 26_vrch: the pergola ----

// The slats stop at a ring round an opening over the fountain, through
// which the centre piece rises.
Model pergola()
{
    const double beamTop = COLUMN_TOP + 0.28, slat = 0.09, reach = 4.3, opening = 2.35, spacing = 0.6;
    Mesh ring = turned({{3.0, COLUMN_TOP}, {3.6, COLUMN_TOP}, {3.6, beamTop}, {3.0, beamTop}}, 0.02, 64, 1.0, true);
    Mesh hub = turned({{2.2, COLUMN_TOP + 0.06}, {2.5, COLUMN_TOP + 0.06}, {2.5, beamTop}, {2.2, beamTop}}, 0.02,
                      48, 1.0, true);
    Mesh beams;
    for (int i = 0; i < COLUMNS; ++i) {
        Mesh beam = box({0.55, 0.11, 0.08}, 0.015, 1.0);
        translate(beam, {2.8, beamTop - 0.11, 0});
        rotateY(beam, -(22.5 + 45.0 * i));
        beams.append(beam);
    }
    Mesh slats;
    for (int layer = 0; layer < 2; ++layer) {
        for (int k = -7; k <= 7; ++k) {
            double offset = k * spacing;
            if (std::abs(offset) >= reach - 0.3)
                continue;
            double outerEnd = std::sqrt(reach * reach - offset * offset);
            double innerEnd = std::abs(offset) < opening ? std::sqrt(opening * opening - offset * offset) : -outerEnd;
            for (double side : {-1.0, 1.0}) {
                if (innerEnd < 0 && side < 0)
                    continue;  // one slat right across
                double from = innerEnd < 0 ? -outerEnd : innerEnd;
                double half = (outerEnd - from) / 2;
                Mesh bar = box({half, slat / 2, slat / 2}, 0.012, 1.0);
                translate(bar, {side * (from + half), beamTop + slat * (layer + 0.5), offset});
                if (layer == 1)
                    rotateY(bar, 90.0);
                slats.append(bar);
            }
        }
    }

    Model model;
    model.materials = {texturedMaterial("Wood", "wood.tga", {200, 150, 100})};
    model.objects = {makeObject("RingBeam", "Wood", ring, true), makeObject("Hub", "Wood", hub, true),
                     makeObject("Beams", "Wood", beams, true), makeObject("Slats", "Wood", slats, true)};
    return model;
}

// ---- 3anuloid: three interlinked tori ----

// A chain: the middle torus stands upright through the two lying ones.
Model tori()
{
    const double radius = 0.55, tube = 0.11, pitch = 0.78;
    const Point at{6.7, -0.9, 1.6};
    const char* names[3] = {"Red", "Green", "Blue"};
    Model model;
    model.materials = {colorMaterial("Red", {250, 60, 40}), colorMaterial("Green", {60, 230, 80}),
                       colorMaterial("Blue", {60, 120, 255})};
    for (int i = 0; i < 3; ++i) {
        Mesh torus = lathe(circleProfile(radius, 0.0, tube, 12), 40, true, 1.0);
        if (i == 1)
            rotateX(torus, 90.0);
        translate(torus, {(i - 1) * pitch, 0, 0});
        rotateY(torus, -50.0);
        rotateZ(torus, 12.0);
        translate(torus, at);
        model.objects.push_back(makeObject(std::string("Torus") + names[i], names[i], torus, false));
    }
    return model;
}

// ---- kocka: the cube ----

Model cube()
{
    Mesh cube = box({0.6, 0.6, 0.6}, 0.03, 1.2);
    for (Uv& uv : cube.uvs) {
        uv.u += 0.5;
        uv.v += 0.5;
    }
    rotateY(cube, 30.0);
    rotateX(cube, 25.0);
    rotateZ(cube, 15.0);
    translate(cube, {3.5, -0.6, 6.2});
    Model model;
    model.materials = {texturedMaterial("Crate", "wood.tga", {200, 150, 100})};
    model.objects = {makeObject("Cube", "Crate", cube, true)};
    return model;
}

bool write(const std::string& folder, const char* file, const Model& model)
{
    return writeThreeDs(folder + "/" + file, model);
}

}  // namespace

bool writeModels(const std::string& folder)
{
    return write(folder, "26_okolie.3ds", surroundings()) && write(folder, "26_fontana.3ds", fountain()) &&
           write(folder, "26_stlpy.3ds", columns()) && write(folder, "26_stred.3ds", centrePiece()) &&
           write(folder, "26_vrch.3ds", pergola()) && write(folder, "3anuloid.3ds", tori()) &&
           write(folder, "kocka.3ds", cube());
}
