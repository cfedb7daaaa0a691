// Irrlicht 1.8's mesh loading on its null device, behind a plain interface:
// Irrlicht's headers are not C++20 (they name constructors by template-id),
// so they are compiled in this file alone, as C++17.
#pragma once

// The null device, made at the first call; false when it cannot be made.
bool irrlichtReady();
// Loads the mesh at `path` through the scene manager and takes it out of the
// mesh cache again, so that the next call reads the file anew. False when
// Irrlicht reads no mesh from it.
bool irrlichtLoadMesh(const char* path);
void irrlichtShutdown();
