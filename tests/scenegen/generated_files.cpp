/*
 * Finds files in the source tree's data folder and reads single channels of a decoded image,
 * whatever its byte order.
 */
#include "tests/scenegen/generated_files.h"


#include "image/image_readers.h"
#include "tests/support/scratch_directory.h"

std::string committedFile(const std::string& name)
{
    return sourceDirectory() + "/data/" + name;
}

DecodedImage::DecodedImage(const std::string& path)
{
    ImageReader reader = imageReaderFor(path.c_str());
    if (reader)
        image = reader(path.c_str());
}

std::uint8_t DecodedImage::sample(int x, int y, int channel) const
{
    const std::uint8_t* p = image.pixels + (static_cast<std::size_t>(y) * image.width + x) * image.channels;
    // Pixels stored blue first: channel 0 (red) comes from byte 2, while alpha stays at 3.
    if (image.bgr && channel < 3)
        return p[2 - channel];
    return p[channel];
}
