// Why the 3DS reader takes a file for damaged: the first thing in it that
// does not fit, told as the chunk where it lies and, in words for the
// person who made the file, what the chunk claims and what the file holds.
#pragma once

#include <cstdint>
#include <string>

struct ModelDamage {
    bool found = false;
    std::uint16_t chunk = 0;   // identifier of the chunk where it lies
    std::uint64_t offset = 0;  // file offset of that chunk's header
    std::string what;          // "the main chunk claims 1,091 bytes; the file has 545"
    long object = -1;          // index of the object it lies in (among the model's objects); -1: none
};

// A chunk in words: "the main chunk", "the vertex list", ..., or
// "chunk 0xB000" for one the reader does not know.
std::string chunkName(std::uint16_t id);

// A count of bytes with its thousands grouped: "1,091".
std::string groupedNumber(std::uint64_t value);

// A number of bytes in words, grouped: "1 byte", "1,091 bytes".
std::string bytesText(std::uint64_t count);
