// Any bytes as a .tga file: readTga must stay inside its buffers (run-length
// packets included) and return either no image or one whose buffer holds
// what its sides say.
#include <cstdint>
#include <cstdio>

#include "image/image_readers.h"
#include "tests/image/reader_fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Short files still give an image of the size the header names (zeros
    // where data are missing), so a header naming tens of millions of
    // pixels costs a full allocation for a few bytes. The limits of such
    // sizes are tested elsewhere; here they only slow the search down.
    if (size >= 16 && static_cast<std::uint64_t>(data[12] | data[13] << 8) * (data[14] | data[15] << 8) > (1u << 22))
        return 0;
    const std::string& path = fuzzFilePath(".tga");
    if (!writeFuzzFile(path, data, size))
        return 0;
    ImageData image = readTga(path.c_str());
    checkImage(image);
    delete[] image.pixels;
    std::remove(path.c_str());
    return 0;
}
