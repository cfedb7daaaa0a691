// The image readers against stb_image on the same files in the same run,
// and the bilinear resampler beside one plain pass over its buffers. Run
// with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N
// so that ours and the peer's runs take turns; quote the ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>
#include <unistd.h>

#include "image/image_converters.h"
#include "image/image_readers.h"

namespace {

constexpr int SIDE = 2048;

void put16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A picture with flat areas (runs) and busy areas (raw packets), blue first.
std::vector<std::uint8_t> picture()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(SIDE) * SIDE * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * SIDE + x) * 3];
            if ((x / 64 + y / 64) % 2 == 0) {
                p[0] = static_cast<std::uint8_t>(y / 64 * 8);
                p[1] = static_cast<std::uint8_t>(x / 64 * 8);
                p[2] = 200;
            } else {
                noise = noise * 1664525u + 1013904223u;
                p[0] = static_cast<std::uint8_t>(noise >> 24);
                p[1] = static_cast<std::uint8_t>(x + (noise >> 16));
                p[2] = static_cast<std::uint8_t>(y);
            }
        }
    return pixels;
}

std::string bmpFile(const std::vector<std::uint8_t>& pixels)
{
    std::string out = "BM";
    const std::uint32_t bytes = static_cast<std::uint32_t>(pixels.size());
    put32(out, 54 + bytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, SIDE);
    put32(out, SIDE);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, bytes);
    for (int k = 0; k < 4; ++k)
        put32(out, 0);
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return out;
}

std::string tgaFile(const std::vector<std::uint8_t>& pixels, bool runLength)
{
    std::string out;
    out.push_back(0);
    out.push_back(0);
    out.push_back(static_cast<char>(runLength ? 10 : 2));
    out.append(9, '\0');
    put16(out, SIDE);
    put16(out, SIDE);
    out.push_back(24);
    out.push_back(0);
    if (!runLength) {
        out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        return out;
    }
    const std::size_t count = pixels.size() / 3;
    auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(&pixels[a * 3], &pixels[b * 3], 3) == 0; };
    for (std::size_t k = 0; k < count;) {
        std::size_t run = 1;
        while (k + run < count && run < 128 && same(k, k + run))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<char>(0x80 | (run - 1)));
            out.append(reinterpret_cast<const char*>(&pixels[k * 3]), 3);
            k += run;
            continue;
        }
        std::size_t raw = 1;
        while (k + raw < count && raw < 128 && !(k + raw + 1 < count && same(k + raw, k + raw + 1)))
            ++raw;
        out.push_back(static_cast<char>(raw - 1));
        out.append(reinterpret_cast<const char*>(&pixels[k * 3]), raw * 3);
        k += raw;
    }
    return out;
}

struct Files {
    std::string folder, bmp, tga, tgaRle;
    Files()
    {
        char pattern[] = "/tmp/penumbrix-bench-XXXXXX";
        folder = mkdtemp(pattern);
        const std::vector<std::uint8_t> pixels = picture();
        bmp = write("picture.bmp", bmpFile(pixels));
        tga = write("picture.tga", tgaFile(pixels, false));
        tgaRle = write("picture-rle.tga", tgaFile(pixels, true));
    }
    ~Files()
    {
        for (const std::string& f : {bmp, tga, tgaRle})
            std::remove(f.c_str());
        rmdir(folder.c_str());
    }
    std::string write(const char* name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};

const Files& files()
{
    static const Files made;
    return made;
}

void ours(benchmark::State& state, ImageReader reader, const std::string& path)
{
    for (auto _ : state) {
        ImageData image = reader(path.c_str());
        if (!image.pixels)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(image.pixels);
        delete[] image.pixels;
    }
}

void stb(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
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

void BM_ReadBmp24(benchmark::State& state) { ours(state, readBmp, files().bmp); }
void BM_StbBmp24(benchmark::State& state) { stb(state, files().bmp); }
void BM_PlainReadBmp24(benchmark::State& state) { plainRead(state, files().bmp); }
void BM_ReadTga24(benchmark::State& state) { ours(state, readTga, files().tga); }
void BM_StbTga24(benchmark::State& state) { stb(state, files().tga); }
void BM_ReadTga24RunLength(benchmark::State& state) { ours(state, readTga, files().tgaRle); }
void BM_StbTga24RunLength(benchmark::State& state) { stb(state, files().tgaRle); }

ImageData sourceForResample()
{
    ImageData source;
    source.width = 1000;
    source.height = 1000;
    source.channels = 3;
    source.pixels = new std::uint8_t[1000 * 1000 * 3];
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

}  // namespace

BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTga24RunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTga24RunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinear1000To1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassSourceAndTarget)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
