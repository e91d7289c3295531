#pragma once

// While one of these lives, the calling thread gives up the privilege to ignore file permission bits
// (root's CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER), so a read-only file or folder refuses
// root as it refuses an operator. The privileges come back when it ends. For a user without them it
// changes nothing, so a test that refuses a write runs the same way everywhere and is never skipped.
namespace testsupport {

class PermissionBitsHold {
public:
    PermissionBitsHold();
    ~PermissionBitsHold();
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

private:
    unsigned effective_[2] = {0, 0};
};

}  // namespace testsupport
