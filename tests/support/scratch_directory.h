// A fresh empty folder that the test works in: it becomes the working
// directory and is removed, with all it holds, at the end.
#pragma once

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return root; }

    // Writes a file below the folder (making its parent folders).
    void write(const std::string& relativePath, const std::string& bytes) const;
    bool exists(const std::string& relativePath) const;
    std::string read(const std::string& relativePath) const;

private:
    std::string root;
    std::string previous;
};

// A file's bytes, or "" when it cannot be read.
std::string fileBytes(const std::string& path);

// Folders given by the build: the source tree and the shared test files ("" if absent).
std::string sourceDirectory();
std::string testdataDirectory();
std::string binaryDirectory();
