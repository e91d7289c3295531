#pragma once

// While one of these lives, the calling thread gives up the privilege to ignore file permission bits
// (root's CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER), so a read-only file or folder refuses
// root as it refuses an operator. The privileges come back when it ends. For a user without them it
// changes nothing, so a test that refuses a write runs the same way everywhere and is never skipped.
// Like an operator who may use the embedded database engine, the thread stays in the group of the
// Firebird server's account where one exists: the engine hands its lock files to that account.
#include <sys/types.h>

#include <vector>

namespace testsupport {

class PermissionBitsHold {
public:
    PermissionBitsHold();
    ~PermissionBitsHold();
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

private:
    unsigned effective_[2] = {0, 0};
    std::vector<gid_t> groups_;
    bool groupsChanged_ = false;
};

}  // namespace testsupport
