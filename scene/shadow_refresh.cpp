#include "scene/shadow_refresh.h"

#include "mesh/mesh_model.h"

bool refreshShadowData(MeshModel& model, LastLight& last, const Vector3& light)
{
    // Exact comparison: any change of the light, however small, moves the shadow.
    if (last.set && last.position.x == light.x && last.position.y == light.y && last.position.z == light.z)
        return false;
    computeShadowData(model, light);
    last.set = true;
    last.position = light;
    return true;
}

void computeShadowData(MeshModel& model, const Vector3& light)
{
    model.updateLightFacing(light);
    model.buildSilhouette();
    model.buildShadowVolume(light);
}
