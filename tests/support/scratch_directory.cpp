/*
 * Gives a test a folder of its own below the system's temporary folder and makes it the current
 * directory for the whole process. The former directory is kept and restored before the folder is
 * deleted. The free functions read whole files and the folders named by environment variables.
 */
#include "tests/support/scratch_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory()
{
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "penumbrix-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    root = pattern;
    fs::current_path(root);
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    // Leaves the folder before removing it. The error code keeps both calls from throwing out of a
    // destructor.
    fs::current_path(previous, ignored);
    fs::remove_all(root, ignored);
}

void ScratchDirectory::write(const std::string& relativePath, const std::string& bytes) const
{
    // Must be relative: an absolute path on the right of `/` would replace the root.
    fs::path file = fs::path(root) / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ScratchDirectory::exists(const std::string& relativePath) const
{
    return fs::exists(fs::path(root) / relativePath);
}

std::string ScratchDirectory::read(const std::string& relativePath) const
{
    return fileBytes((fs::path(root) / relativePath).string());
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset name, from which no string may be built.
    return value ? value : "";
}

}  // namespace

std::string sourceDirectory()
{
    return environment("PENUMBRIX_SOURCE_DIR");
}

std::string testdataDirectory()
{
    return environment("PENUMBRIX_TESTDATA");
}

std::string binaryDirectory()
{
    return environment("PENUMBRIX_BINARY_DIR");
}
