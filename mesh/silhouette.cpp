// Which faces of a shadow caster face the light, and the edges between the
// lit faces and the others: the silhouette the shadow volume grows from.
//
// These run whenever the light has moved, over every face of every caster.
// updateLightFacing has to read every plane; buildSilhouette then works from
// compact copies of the flags and the neighbours kept beside the records
// (the flags are written only by updateLightFacing, the neighbours only by
// buildAdjacency, each together with its copy), so it never walks the
// records at all. The silhouette lists reuse their storage: after the first
// light, a list allocates only when the silhouette grows past its largest
// size so far.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "mesh/mesh_model.h"

namespace {

// Whether a face faces the light; strict, so that a light in the face's
// plane, a degenerate face (plane 0, 0, 0, 0) and a result that is not a
// number all leave it unlit.
bool facesLight(const float* p, float lx, float ly, float lz)
{
    return p[0] * lx + p[1] * ly + p[2] * lz + p[3] > 0.0f;
}

#if defined(__SSE2__)
// Four bits of a mask as four bytes of 0 or 1, in memory order.
constexpr std::uint32_t maskBytes(unsigned mask)
{
    std::uint32_t bytes = 0;
    for (int i = 0; i < 4; ++i)
        bytes |= ((mask >> i) & 1u) << (8 * i);
    return bytes;
}

constexpr std::uint32_t MASK_BYTES[16] = {
    maskBytes(0),  maskBytes(1),  maskBytes(2),  maskBytes(3),  maskBytes(4),  maskBytes(5),
    maskBytes(6),  maskBytes(7),  maskBytes(8),  maskBytes(9),  maskBytes(10), maskBytes(11),
    maskBytes(12), maskBytes(13), maskBytes(14), maskBytes(15),
};
#endif

}  // namespace

void MeshModel::updateLightFacing(const Vector3& light)
{
    if (!castsShadow || !lightFacing)
        return;
    volumeCurrent = false;
    const float lx = light.x, ly = light.y, lz = light.z;
    std::uint8_t* flags = lightFacing;
    for (MeshObject& object : objects) {
        ShadowFace* face = object.shadowFaces;
        if (!face)
            continue;
        const std::uint32_t count = object.faceCount;
        std::uint32_t f = 0;
#if defined(__SSE2__)
        // Eight planes at a time, summed in the same order as one at a time,
        // so the flags are the same to the bit. A record is written only
        // when its flag changes: between two lights few do, and records left
        // alone need no writing back.
        const __m128 x = _mm_set1_ps(lx), y = _mm_set1_ps(ly), z = _mm_set1_ps(lz), zero = _mm_setzero_ps();
        auto fourFlags = [&](const ShadowFace* four) {
            __m128 a = _mm_loadu_ps(four[0].plane);
            __m128 b = _mm_loadu_ps(four[1].plane);
            __m128 c = _mm_loadu_ps(four[2].plane);
            __m128 d = _mm_loadu_ps(four[3].plane);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            __m128 value = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(b, y)), _mm_mul_ps(c, z)), d);
            return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(value, zero)));
        };
        for (; f + 8 <= count; f += 8) {
            unsigned mask = fourFlags(face + f) | fourFlags(face + f + 4) << 4;
            std::uint64_t bytes = MASK_BYTES[mask & 15] | static_cast<std::uint64_t>(MASK_BYTES[mask >> 4]) << 32;
            std::uint64_t old;
            std::memcpy(&old, flags + f, 8);
            if (old == bytes)
                continue;
            std::memcpy(flags + f, &bytes, 8);
            for (int i = 0; i < 8; ++i)
                face[f + i].facesLight = (mask >> i) & 1u;
        }
#endif
        for (; f < count; ++f) {
            bool lit = facesLight(face[f].plane, lx, ly, lz);
            face[f].facesLight = lit;
            flags[f] = lit;
        }
        flags += count + 1;
    }
}

void MeshModel::buildSilhouette()
{
    if (!castsShadow || !lightFacing)
        return;
    volumeCurrent = false;
    const std::uint8_t* lit = lightFacing;
    const std::uint16_t* neighbor = neighbors;
    for (MeshObject& object : objects) {
        std::vector<SilhouetteEdge>& list = object.silhouette;
        list.clear();
        if (!object.shadowFaces)
            continue;
        const MeshFace* faces = object.faces;
        const std::uint32_t count = object.faceCount;
        // Unlit faces come in runs: eight flags are tested at once, and only
        // a group with a lit face is looked at face by face. (Flags past the
        // object's end belong to the unlit last flag, the next object or the
        // padding, so reading them is safe and the group's end is clamped.)
        for (std::uint32_t group = 0; group < count; group += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, lit + group, 8);
            if (eight == 0)
                continue;
            const std::uint16_t* across = neighbor + 3 * group;
            const std::uint8_t* stop = lit + std::min(group + 8, count);
            for (const std::uint8_t* flag = lit + group; flag != stop; ++flag, across += 3) {
                if (!*flag)
                    continue;
                // Whether the face across each edge is lit (a missing face
                // reads the object's unlit last flag); the usual case, all
                // three lit, costs one branch.
                const unsigned lit0 = lit[across[0]];
                const unsigned lit1 = lit[across[1]];
                const unsigned lit2 = lit[across[2]];
                if (lit0 & lit1 & lit2)
                    continue;
                const std::uint16_t* corner = faces[flag - lit].index;
                if (!lit0)
                    list.push_back({corner[0], corner[1]});
                if (!lit1)
                    list.push_back({corner[1], corner[2]});
                if (!lit2)
                    list.push_back({corner[2], corner[0]});
            }
        }
        lit += count + 1;
        neighbor += 3 * count;
    }
}

// Works from the light-facing flags and neighbours themselves, not from the
// silhouette lists, so it shows the newest light even before buildSilhouette.
void MeshModel::drawSilhouette()
{
    if (!castsShadow)
        return;
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_LINES);
    for (const MeshObject& object : objects) {
        const ShadowFace* shadow = object.shadowFaces;
        if (!shadow)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            if (!shadow[f].facesLight)
                continue;
            const std::uint16_t* corner = object.faces[f].index;
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = shadow[f].neighbor[k];
                if (n >= 0 && shadow[n].facesLight)
                    continue;
                const Vector3& to = object.vertices[corner[k]];
                const Vector3& from = object.vertices[corner[k == 2 ? 0 : k + 1]];
                glVertex3f(from.x, from.y, from.z);
                glVertex3f(to.x, to.y, to.z);
            }
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}
