// Whether libjpeg can decode a file at all, found by decoding it once with
// an error handler that keeps the library's message for the verdict and
// returns here, printing nothing. The whole
// stream is decoded, one row at a time, since a damaged scan is met only
// when its rows are read.
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "image/image_limits.h"
#include "image/file_signature.h"
#include "image/format_findings.h"

namespace {

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf fatal;
    char message[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
    JSAMPROW row;  // here rather than on the stack, which the jump leaves undefined
};

struct Decoded {
    bool tooLarge = false;
    int components = 0;
    unsigned width = 0;
    unsigned height = 0;
};

[[noreturn]] void onFatal(j_common_ptr info)
{
    Errors* errors = reinterpret_cast<Errors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->fatal, 1);
}

// Warnings (level -1) are counted and the first one kept, as the standard
// manager does before it prints it; trace messages are dropped.
void onMessage(j_common_ptr info, int level)
{
    Errors* errors = reinterpret_cast<Errors*>(info->err);
    if (level >= 0)
        return;
    if (errors->manager.num_warnings == 0)
        errors->manager.format_message(info, errors->firstWarning);
    ++errors->manager.num_warnings;
}

// Decodes the file; false with `errors.message` set when libjpeg gives up.
// Kept free of objects with destructors, which the jump would skip.
bool decodes(std::FILE* file, Errors& errors, Decoded& out)
{
    jpeg_decompress_struct decompressor;
    errors.row = nullptr;
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onFatal;
    errors.manager.emit_message = onMessage;
    if (setjmp(errors.fatal)) {
        delete[] errors.row;
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    jpeg_stdio_src(&decompressor, file);
    jpeg_read_header(&decompressor, TRUE);
    // Judged from the header, before the decompression starts, as the reader
    // judges it: starting is where libjpeg takes the memory for the whole of
    // a progressive image.
    out.width = decompressor.image_width;
    out.height = decompressor.image_height;
    out.tooLarge = checkedImageBytes(out.width, out.height,
                                     static_cast<std::uint64_t>(decompressor.num_components > 0
                                                                    ? decompressor.num_components
                                                                    : 0)) == 0;
    if (out.tooLarge) {
        jpeg_destroy_decompress(&decompressor);
        return true;
    }
    jpeg_start_decompress(&decompressor);
    out.components = decompressor.output_components;
    errors.row = new JSAMPLE[static_cast<std::size_t>(decompressor.output_width) *
                             static_cast<std::size_t>(out.components)];
    while (decompressor.output_scanline < decompressor.output_height)
        jpeg_read_scanlines(&decompressor, &errors.row, 1);
    jpeg_finish_decompress(&decompressor);
    delete[] errors.row;
    errors.row = nullptr;
    jpeg_destroy_decompress(&decompressor);
    return true;
}

}  // namespace

FormatFindings jpegFindings(const std::string& path)
{
    FormatFindings found;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return found;
    Errors errors;
    errors.message[0] = errors.firstWarning[0] = '\0';
    Decoded image;
    const bool decoded = decodes(file, errors, image);
    std::fclose(file);
    if (!decoded) {
        const std::string kind = formatOfHead(fileHead(path));
        std::string reason = "libjpeg cannot decode it: " + std::string(errors.message);
        if (!kind.empty() && kind != "JPEG")
            reason = "not a JPEG file: it holds " + whatItHolds(kind) + " (libjpeg: " + errors.message + ")";
        found.refusals.push_back(reason);
        return found;
    }
    if (image.tooLarge) {
        found.refusals.push_back("too large: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                 " pixels is more than the 256 MiB the reader takes");
        return found;
    }
    if (errors.firstWarning[0])
        found.notes.push_back(std::string("libjpeg warns \"") + errors.firstWarning +
                              "\" and the program uses what it decoded");
    if (image.components == 1)
        found.notes.push_back("greyscale: one channel, which the program makes an alpha-only texture, drawn plain white");
    else if (image.components == 4)
        found.notes.push_back("four colour components (CMYK): the program takes them as red, green, blue and alpha, "
                              "so the colours are wrong");
    return found;
}
