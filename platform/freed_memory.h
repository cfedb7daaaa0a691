// How the C library's allocator treats memory that is freed.
#pragma once

// Keeps freed memory in the process for the next allocation instead of
// giving it back to the system as soon as some is free. The OpenGL driver
// allocates and frees its vertex, upload and binning buffers frame after
// frame; given back each time, every frame takes them from the system again
// a page at a time (two thousand page faults a frame on llvmpipe, about a
// fifth of the frame's time with many rasteriser threads). Call it once, at
// the start. Resident memory then stays at its highest mark, up to the
// amount kept, rather than falling and rising with every frame.
void keepFreedMemory();
