#pragma once

#include <exception>
#include <functional>

namespace db {

// What to do once work that may end later has ended, on the thread that asked for it: `ok` when it
// succeeded, `failed` with its error otherwise. Either may be left empty.
struct WhenDone {
    std::function<void()> ok;
    std::function<void(std::exception_ptr)> failed;
};

}  // namespace db
