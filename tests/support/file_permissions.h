// The file permissions as an ordinary user meets them, also in a test that
// runs as the superuser: while a FilePermissionsHold lives, the calling
// thread has given up the two powers that pass over them (reading and
// searching any folder, reading and writing any file), so a folder or a file
// without permission refuses it as it refuses anyone. Both come back at the
// end. A test that runs as an ordinary user has neither anyway.
#pragma once

class FilePermissionsHold {
public:
    FilePermissionsHold();
    ~FilePermissionsHold();
    FilePermissionsHold(const FilePermissionsHold&) = delete;
    FilePermissionsHold& operator=(const FilePermissionsHold&) = delete;

    // False when the powers could not be given up (the test then proves nothing).
    bool holding() const { return held; }

private:
    bool held = false;
    bool dropped = false;
    unsigned effective[2] = {};
};
