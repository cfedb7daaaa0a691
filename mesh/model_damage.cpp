/*
 * Turns chunk identifiers and byte counts into the English phrases that damage messages are put
 * together from. The functions share no state, and bytesText builds on groupedNumber.
 */
#include "mesh/model_damage.h"

#include <cstdio>

std::string chunkName(std::uint16_t id)
{
    switch (id) {
    case 0x4D4D:
        return "the main chunk";
    case 0x0002:
        return "the version chunk";
    case 0x3D3D:
        return "the editor chunk";
    case 0xAFFF:
        return "the material chunk";
    case 0xA000:
        return "the material name";
    case 0xA020:
        return "the diffuse colour";
    case 0xA200:
        return "the texture map";
    case 0xA300:
        return "the texture file name";
    case 0x4000:
        return "the object chunk";
    case 0x4100:
        return "the mesh chunk";
    case 0x4110:
        return "the vertex list";
    case 0x4120:
        return "the face list";
    case 0x4130:
        return "the face material group";
    case 0x4140:
        return "the texture coordinate list";
    default: {
        char name[16];
        // Takes 13 of the 16 bytes: eight characters of prefix, four hex digits, which hold any
        // 16-bit id, and the closing NUL.
        std::snprintf(name, sizeof name, "chunk 0x%04X", id);
        return name;
    }
    }
}

std::string groupedNumber(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in where the digits still to come are a multiple of three: for 1091 at k =
        // 1, giving 1,091. Without k > 0, 545 would become ,545.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += ',';
        grouped += digits[k];
    }
    return grouped;
}

std::string bytesText(std::uint64_t count)
{
    // Zero takes the plural: 0 bytes.
    return groupedNumber(count) + (count == 1 ? " byte" : " bytes");
}
