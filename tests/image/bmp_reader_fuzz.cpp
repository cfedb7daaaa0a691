// Any bytes as a .bmp file: readBmp must stay inside its buffers and return
// either no image or one whose buffer holds what its sides say.
#include <cstdint>
#include <cstdio>

#include "image/image_readers.h"
#include "tests/image/reader_fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzzFilePath(".bmp");
    if (!writeFuzzFile(path, data, size))
        return 0;
    ImageData image = readBmp(path.c_str());
    checkImage(image);
    delete[] image.pixels;
    std::remove(path.c_str());
    return 0;
}
