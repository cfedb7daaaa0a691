/*
 * Takes two capabilities out of the calling thread's effective set and puts the saved set back at
 * the end. The permitted set stays untouched, which is what allows them to be raised again.
 */
#include "tests/support/file_permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both bits lie in the first of the two 32-bit words that version 3 uses for each set.
constexpr unsigned BYPASS = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

FilePermissionsHold::FilePermissionsHold()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    effective[0] = data[0].effective;
    effective[1] = data[1].effective;
    if ((data[0].effective & BYPASS) == 0) {
        held = true;
        return;
    }
    data[0].effective &= ~BYPASS;
    dropped = capabilities(data, true);
    held = dropped;
}

FilePermissionsHold::~FilePermissionsHold()
{
    if (!dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    data[0].effective = effective[0];
    data[1].effective = effective[1];
    capabilities(data, true);
}
