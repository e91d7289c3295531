/*
 * Clears the file-permission overrides from the calling thread's effective capability set on
 * construction and puts the saved effective words back on destruction. When the effective uid is 0
 * and a firebird account exists, the constructor first adds that account's primary group to the
 * supplementary groups, and the destructor restores the old list. The destructor rereads the
 * current capability sets, so only the effective words change back.
 */
#include "permissionbits.h"

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <stdexcept>

namespace testsupport {

namespace {

// All three capability numbers are below 32, so they sit in the first of the two 32-bit data words
// and only data[0] needs masking.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Capabilities belong to a thread: the raw calls, since glibc wraps neither.
void capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    const long result = set ? syscall(SYS_capset, &header, data) : syscall(SYS_capget, &header, data);
    if (result != 0) throw std::runtime_error("cannot change the thread's capabilities");
}

}  // namespace

PermissionBitsHold::PermissionBitsHold() {
    // If the group is already listed, or getgroups or setgroups fails, groupsChanged_ stays false
    // and the destructor leaves the groups alone.
    if (const passwd* account = ::getpwnam("firebird"); account && ::geteuid() == 0) {
        const int count = ::getgroups(0, nullptr);
        groups_.resize(static_cast<std::size_t>(std::max(count, 0)));
        if (count >= 0 && ::getgroups(count, groups_.data()) == count &&
            std::find(groups_.begin(), groups_.end(), account->pw_gid) == groups_.end()) {
            std::vector<gid_t> with = groups_;
            with.push_back(account->pw_gid);
            groupsChanged_ = ::setgroups(with.size(), with.data()) == 0;
        }
    }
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
    if (groupsChanged_) ::setgroups(groups_.size(), groups_.data());
}

}  // namespace testsupport
