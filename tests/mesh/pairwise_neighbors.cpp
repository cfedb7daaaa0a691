/*
 * Fills one row per face, edge k running from corner k to corner (k + 1) % 3, with -1 where no
 * partner is found.
 */
#include "tests/mesh/pairwise_neighbors.h"

std::vector<std::array<std::int32_t, 3>> pairwiseNeighbors(const MeshObject& object)
{
    // Signed, so an empty object makes the outer bound -2 and the loop never runs.
    const std::int64_t count = object.faceCount;
    std::vector<std::array<std::int32_t, 3>> neighbor(object.faceCount, {-1, -1, -1});
    const MeshFace* faces = object.faces;
    for (std::int64_t a = 0; a <= count - 2; ++a) {
        for (int ea = 0; ea < 3; ++ea) {
            if (neighbor[a][ea] >= 0)
                continue;
            int a0 = faces[a].index[ea], a1 = faces[a].index[(ea + 1) % 3];
            for (std::int64_t b = a + 1; b <= count - 1; ++b) {
                for (int eb = 0; eb < 3; ++eb) {
                    int b0 = faces[b].index[eb], b1 = faces[b].index[(eb + 1) % 3];
                    if ((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0)) {
                        // The scan goes on after a match: with faces 0, 1, 2 on one edge, 0 ends
                        // with 2, while 1 and 2 keep 0.
                        neighbor[a][ea] = static_cast<std::int32_t>(b);
                        neighbor[b][eb] = static_cast<std::int32_t>(a);
                    }
                }
            }
        }
    }
    return neighbor;
}
