#include "permissionbits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Capabilities belong to a thread: the raw calls, since glibc wraps neither.
void capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    const long result = set ? syscall(SYS_capset, &header, data) : syscall(SYS_capget, &header, data);
    if (result != 0) throw std::runtime_error("cannot change the thread's capabilities");
}

}  // namespace

PermissionBitsHold::PermissionBitsHold() {
    __user_cap_data_struct data[2]{};
    capabilities(data, false);
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    data[0].effective &= ~kOverrides;
    capabilities(data, true);
}

PermissionBitsHold::~PermissionBitsHold() {
    __user_cap_data_struct data[2]{};
    try {
        capabilities(data, false);
        data[0].effective = effective_[0];
        data[1].effective = effective_[1];
        capabilities(data, true);
    } catch (const std::runtime_error&) {
        // The permitted set still holds them; nothing else to do from a destructor.
    }
}

}  // namespace testsupport
