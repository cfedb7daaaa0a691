#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// More than a frame of the driver's buffers on the largest window.
constexpr int KEPT_BYTES = 64 * 1024 * 1024;

}  // namespace

void keepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, KEPT_BYTES);
#endif
}
