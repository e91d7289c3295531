/*
 * A separate thread waits up to the patience for stop() to set stopping_. On timeout it sets
 * rescued_ and calls rescue unlocked, so stop() can still lock and join. thread_ is declared last,
 * so the fields it reads exist before it starts.
 */
#include "watchdog.h"

namespace testsupport {

Watchdog::Watchdog(std::chrono::milliseconds patience, std::function<void()> rescue)
    : thread_([this, patience, rescue = std::move(rescue)] {
          std::unique_lock lock(mutex_);
          if (stopped_.wait_for(lock, patience, [this] { return stopping_; })) return;
          rescued_ = true;
          lock.unlock();
          rescue();
      }) {}

Watchdog::~Watchdog() {
    stop();
}

bool Watchdog::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    return rescued_;
}

}  // namespace testsupport
