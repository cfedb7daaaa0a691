/*
 * Turns the faces of the models whose show flags are set into one ray caster, reading flags and
 * vertices at the moment of the call, so a later toggle needs a new call.
 */
#include "tests/scene/scene_casters.h"

#include <utility>

#include "mesh/mesh_model.h"
#include "scene/scene.h"

namespace {

Point3 point(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

}  // namespace

RayCaster shownCasterTriangles(const Scene& scene)
{
    RayCaster casters;
    const std::pair<const MeshModel*, bool> models[] = {
        {scene.fontana, scene.showFontana}, {scene.stlpy, scene.showStlpy},     {scene.stred, scene.showStred},
        {scene.vrch, scene.showVrch},       {scene.anuloid, scene.showAnuloid}, {scene.kocka, scene.showKocka},
    };
    for (const auto& [model, shown] : models) {
        if (!shown)
            continue;
        for (const MeshObject& object : model->objects)
            for (std::uint32_t f = 0; f < object.faceCount; ++f) {
                // Corner indices count within this object's own vertices, not across the model.
                const std::uint16_t* corner = object.faces[f].index;
                casters.addTriangle(point(object.vertices[corner[0]]), point(object.vertices[corner[1]]),
                                    point(object.vertices[corner[2]]));
            }
    }
    // Built once, after the last triangle is in; with every caster hidden it is built with none.
    casters.build();
    return casters;
}
