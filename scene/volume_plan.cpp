/*
 * Goes through each caster's volume pieces once, drops those that can reach no pixel, and lays the
 * rest in one array shared by all casters, each owning the run that its first index and two counts
 * describe.
 */
#include "scene/volume_plan.h"

#include "mesh/mesh_model.h"

VolumePlan planVolumes(const ShownCasters& casters, const Vector3& light, const VolumeView& view)
{
    VolumePlan plan;
    plan.light = light;
    plan.zPassOnly = view.zPassOnly;
    plan.drawn = view.drawn;
    plan.scissored = view.scissored;
    const bool anyPixel = view.drawn.width > 0 && view.drawn.height > 0;
    std::vector<PlannedPiece> zFail;
    for (MeshModel* model : casters) {
        PlannedCaster& caster = plan.casters[plan.casterCount++];
        caster.model = model;
        caster.first = plan.pieces.size();
        zFail.clear();
        const std::vector<MeshModel::VolumePiece>& pieces = model->volumePieces(light);
        for (std::uint32_t i = 0; i < pieces.size(); ++i) {
            const MeshModel::VolumePiece& piece = pieces[i];
            const bool nearPlaneShadowed = view.nearPlaneMayBeShadowed(piece.bounds, light);
            const bool zPass = view.zPassOnly || (piece.closed && !nearPlaneShadowed);
            const bool wholeWindow = piece.anywhere || (view.zPassOnly && nearPlaneShadowed);
            PlannedPiece planned{i, view.drawn};
            // pixelsOf narrows planned.box as it answers. A whole-window piece keeps the full
            // drawn area and is dropped only when that area is empty.
            if (wholeWindow ? !anyPixel : !view.pixelsOf(piece.reach, planned.box))
                continue;
            if (zPass)
                plan.pieces.push_back(planned);
            else
                zFail.push_back(planned);
        }
        // Must be taken before the z-fail pieces are appended: with first 5 and two z-pass pieces
        // the size is 7 here, and the z-fail run starts at 7.
        caster.zPassCount = plan.pieces.size() - caster.first;
        caster.zFailCount = zFail.size();
        plan.pieces.insert(plan.pieces.end(), zFail.begin(), zFail.end());
    }
    return plan;
}
