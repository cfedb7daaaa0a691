/*
 * Gathers the models whose visibility flags are set, packed without gaps so that iteration stops
 * at the count.
 */
#include "scene/shown_casters.h"

#include "scene/scene.h"

ShownCasters shownCasters(const Scene& scene)
{
    ShownCasters shown;
    const struct {
        bool shown;
        MeshModel* model;
    } casters[CASTER_COUNT] = {
        {scene.showFontana, scene.fontana}, {scene.showStlpy, scene.stlpy},     {scene.showStred, scene.stred},
        {scene.showVrch, scene.vrch},       {scene.showAnuloid, scene.anuloid}, {scene.showKocka, scene.kocka},
    };
    for (const auto& caster : casters) {
        // With only stlpy and kocka shown, they take slots 0 and 1.
        if (caster.shown)
            shown.models[shown.count++] = caster.model;
    }
    return shown;
}
