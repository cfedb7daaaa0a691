// The image readers against stb_image on the same 2048 x 2048 files in the
// same run, each also beside a plain read of its file (what no reader can
// beat), and the bilinear resampler beside one plain pass over its buffers.
// The files come from the data generator's writers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>
#include <unistd.h>

#include "bench/ratio_table.h"
#include "image/image_converters.h"
#include "image/image_readers.h"
#include "tools/scenegen/bmp_writer.h"
#include "tools/scenegen/jpeg_writer.h"
#include "tools/scenegen/tga_writer.h"

namespace {

// A multiple of the 64-pixel tile below, giving 32 x 32 whole tiles. A row is 6144 bytes, already
// a multiple of four, so the BMP rows need no padding.
constexpr int SIDE = 2048;

// A picture with flat areas (runs in a run-length file) and busy ones (raw
// packets, and the hard case for JPEG).
Picture picture()
{
    Picture out(SIDE, SIDE, 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            std::uint8_t* p = out.at(x, y);
            // Tiles whose indices add up to an even number are flat, the others busy. Pixel (130,
            // 10) lies in tile (2, 0), which is (200, 16, 0) throughout; pixel (130, 70) lies in
            // tile (2, 1) and gets noise. The highest index, 31, gives 248, which still fits a
            // byte.
            if ((x / 64 + y / 64) % 2 == 0) {
                p[0] = 200;
                p[1] = static_cast<std::uint8_t>(x / 64 * 8);
                p[2] = static_cast<std::uint8_t>(y / 64 * 8);
            } else {
                // A linear congruential step, wrapping modulo 2^32; the fixed seed gives the same
                // picture on every run. The low bits of such a generator repeat after short
                // periods, so the bytes below are taken from bit 16 up.
                noise = noise * 1664525u + 1013904223u;
                p[0] = static_cast<std::uint8_t>(y);
                p[1] = static_cast<std::uint8_t>(x + (noise >> 16));
                p[2] = static_cast<std::uint8_t>(noise >> 24);
            }
        }
    return out;
}

struct Files {
    std::string folder, bmp, tga, tgaRle, jpeg;
    bool written = false;
    Files()
    {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/penumbrix-bench-XXXXXX";
        folder = mkdtemp(pattern);
        bmp = folder + "/picture.bmp";
        tga = folder + "/picture.tga";
        tgaRle = folder + "/picture-rle.tga";
        jpeg = folder + "/picture.jpg";
        const Picture pixels = picture();
        // The chain stops at the first writer that fails, so written is true only when all four
        // succeeded.
        written = writeBmp24(bmp, pixels) && writeTga(tga, pixels, TgaPacking::Uncompressed) &&
                  writeTga(tgaRle, pixels, TgaPacking::RunLength) && writeJpeg(jpeg, pixels, 90);
    }
    // rmdir removes only an empty folder, so the files go first. For a file that was never written
    // remove just fails, and its result is ignored.
    ~Files()
    {
        for (const std::string& f : {bmp, tga, tgaRle, jpeg})
            std::remove(f.c_str());
        rmdir(folder.c_str());
    }
};

const Files& files()
{
    // Built on the first call, which the wrappers below make before their loop starts, so writing
    // the files is not timed and a run filtered to the resampling benchmarks writes none.
    static const Files made;
    return made;
}

void ours(benchmark::State& state, ImageReader reader, const std::string& path)
{
    // An error set before the loop makes the loop run no iterations.
    if (!files().written)
        state.SkipWithError("the files were not written");
    for (auto _ : state) {
        ImageData image = reader(path.c_str());
        if (!image.pixels)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(image.pixels);
        // The caller owns the reader's pixels. Freeing them inside the loop counts the release
        // here as the stb and plain-read loops count theirs.
        delete[] image.pixels;
    }
}

void stb(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        // The final 0 keeps the file's own channel count, so no channel conversion is timed.
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 0);
        if (!data)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(data);
        stbi_image_free(data);
    }
}

// The file read into a new buffer in one piece: what no reader can beat.
void plainRead(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // The offset at the end is the size. The position must go back to the start, or fread
        // would get nothing. Opening, sizing and allocating are timed with the read.
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        auto* buffer = new std::uint8_t[static_cast<std::size_t>(size)];
        const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer);
        delete[] buffer;
    }
}

// main joins these prefixes with a kind's suffix to name the benchmarks it compares, so renaming a
// function means changing its row too.
void BM_ReadBmp24(benchmark::State& state) { ours(state, readBmp, files().bmp); }
void BM_StbBmp24(benchmark::State& state) { stb(state, files().bmp); }
void BM_PlainReadBmp24(benchmark::State& state) { plainRead(state, files().bmp); }
void BM_ReadTga24(benchmark::State& state) { ours(state, readTga, files().tga); }
void BM_StbTga24(benchmark::State& state) { stb(state, files().tga); }
void BM_PlainReadTga24(benchmark::State& state) { plainRead(state, files().tga); }
void BM_ReadTga24RunLength(benchmark::State& state) { ours(state, readTga, files().tgaRle); }
void BM_StbTga24RunLength(benchmark::State& state) { stb(state, files().tgaRle); }
void BM_PlainReadTga24RunLength(benchmark::State& state) { plainRead(state, files().tgaRle); }
void BM_ReadJpeg(benchmark::State& state) { ours(state, readJpeg, files().jpeg); }
void BM_StbJpeg(benchmark::State& state) { stb(state, files().jpeg); }
void BM_PlainReadJpeg(benchmark::State& state) { plainRead(state, files().jpeg); }

ImageData sourceForResample()
{
    ImageData source;
    source.width = 1000;
    source.height = 1000;
    source.channels = 3;
    source.pixels = new std::uint8_t[1000 * 1000 * 3];
    // The values wrap modulo 256. k / 3000 is the row, since a row holds 1000 x 3 bytes: row 0
    // starts with 0, and row 1 with 3000 x 7 + 1 = 21001, which is 9 modulo 256.
    for (std::size_t k = 0; k < 1000 * 1000 * 3; ++k)
        source.pixels[k] = static_cast<std::uint8_t>(k * 7 + k / 3000);
    return source;
}

void BM_ResampleBilinear1000To1024(benchmark::State& state)
{
    ImageData source = sourceForResample();
    for (auto _ : state) {
        ImageData target = resampleBilinear(source, 1024, 1024);
        benchmark::DoNotOptimize(target.pixels);
        delete[] target.pixels;
    }
    delete[] source.pixels;
}

// One pass over the same buffers: every source byte read, every target byte
// written, into a target allocated as the resampler allocates its own.
void BM_PlainPassSourceAndTarget(benchmark::State& state)
{
    ImageData source = sourceForResample();
    const std::size_t sourceBytes = 1000 * 1000 * 3, targetBytes = 1024 * 1024 * 3;
    for (auto _ : state) {
        auto* target = new std::uint8_t[targetBytes];
        // The target bytes depend on this sum, so the compiler cannot drop the read loop as
        // unused. It cannot overflow: at most 3,000,000 x 255 = 765,000,000.
        unsigned sum = 0;
        for (std::size_t k = 0; k < sourceBytes; ++k)
            sum += source.pixels[k];
        for (std::size_t k = 0; k < targetBytes; ++k)
            target[k] = static_cast<std::uint8_t>(sum + k);
        benchmark::DoNotOptimize(target);
        delete[] target;
    }
    delete[] source.pixels;
}

BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadTga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTga24RunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTga24RunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadTga24RunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinear1000To1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassSourceAndTarget)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    struct Kind {
        const char* what;
        const char* name;
    };
    const Kind kinds[] = {{"BMP 24-bit", "Bmp24"},
                          {"TGA 24-bit uncompressed", "Tga24"},
                          {"TGA 24-bit run-length", "Tga24RunLength"},
                          {"JPEG (quality 90)", "Jpeg"}};
    std::vector<RatioRow> rows;
    for (const Kind& kind : kinds) {
        const std::string what = std::string(kind.what) + " 2048 x 2048 decode";
        // For Bmp24 this pairs BM_ReadBmp24 with BM_StbBmp24, and the next row pairs it with
        // BM_PlainReadBmp24, so the four kinds give eight rows.
        rows.push_back({what + ", vs stb_image", std::string("BM_Read") + kind.name, std::string("BM_Stb") + kind.name,
                        1.0});
        rows.push_back({what + ", vs a plain read of the file", std::string("BM_Read") + kind.name,
                        std::string("BM_PlainRead") + kind.name, 0});
    }
    rows.push_back({"bilinear resample 1000 x 1000 to 1024 x 1024, vs one plain pass over both buffers",
                    "BM_ResampleBilinear1000To1024", "BM_PlainPassSourceAndTarget", 0});
    return runRatioTable(argc, argv, rows);
}
