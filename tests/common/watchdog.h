#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// Runs `rescue` on a thread of its own when the test has not called stop() within `patience`. A test
// that must see a statement fail at once, not wait for a lock, hands it the release of that lock: a
// waiting statement then fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds patience, std::function<void()> rescue);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Stops the watch; true when `rescue` had to run.
    bool stop();

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

}  // namespace testsupport
