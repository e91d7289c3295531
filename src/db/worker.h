#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "db/connection.h"
#include "db/whendone.h"

namespace db {

class StatementCache;
class Transaction;

// A thread of its own with an attachment of its own, for reads that must not hold up the thread that
// asks for them (the window's). Jobs run one at a time, in the order posted, in a read-only transaction
// of the worker's (read committed: each read sees every write committed before it starts). What a job
// was posted with comes back on the asking thread, as a queued call or inside wait(), never on the
// worker's: nothing there may touch what the asking thread owns.
//
// The worker attaches when its first job runs, with the parameters it was given (connect timeout
// included). Destroying it (or stop()) cancels the running statement at the server, drops the jobs
// still waiting, ends its transaction and detaches, before it returns.
class Worker : public QObject {
    Q_OBJECT
    struct Shared;

public:
    // What a job works with, on the worker's thread.
    class Context {
    public:
        virtual ~Context() = default;
        virtual Transaction& transaction() = 0;
        // Statements kept prepared from one job to the next, by their text.
        virtual StatementCache& statements() = 0;
    };

    class Job;
    using Work = std::function<void(Context&)>;

    explicit Worker(const ConnectionParams& params, QObject* parent = nullptr);
    ~Worker() override;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues `work`. Once it has run, `then.ok` (or `then.failed` with what it threw) runs on this
    // object's thread, in the order the jobs were posted. What `work` captures must be safe to let go
    // on either thread; it is let go on the worker's.
    std::shared_ptr<Job> post(Work work, WhenDone then);
    // Takes a job back: a waiting one never runs, a running one is stopped at the server, a finished
    // one is not delivered. Its `then` never runs after this returns.
    void cancel(const std::shared_ptr<Job>& job);
    // Waits at most `limit` for `job` to end, then delivers every job that has ended, in order. True
    // when `job` has been delivered (or taken back).
    bool wait(const std::shared_ptr<Job>& job, std::chrono::milliseconds limit);
    // Waits for every job posted so far, and for those their deliveries post, delivering them all.
    void waitForAll();
    // Whether jobs are waiting, running, or ended and not delivered yet.
    bool busy() const;

    // How long the asking thread waits for a result before it goes on without it (the openers of
    // opener.h use it): long enough that a quick answer comes before the screen would change, short
    // enough that the window never seems to stop.
    std::chrono::milliseconds patience() const { return patience_; }
    void setPatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // Whether the last job that ran found its attachment lost (the next one attaches again).
    bool connectionLost() const;

    // What a delivered `then` throws goes here; unset, it is dropped with a warning.
    void setUncaught(std::function<void(std::exception_ptr)> handler) { uncaught_ = std::move(handler); }

    // Cancels what runs, drops what waits and detaches; later posts never run. Destruction does it too.
    void stop();

    class Job {
    public:
        // Once the worker has taken it up; a job that has started may not see a write committed since.
        bool started() const;

    private:
        friend class Worker;
        enum class State { Waiting, Running, Ended, Delivered, Cancelled };
        Shared* shared_ = nullptr;  // the worker's state, which outlives every job of it
        State state_ = State::Waiting;
        Work work_;
        WhenDone then_;
        std::exception_ptr error_;
    };

private:
    void deliver();
    static void run(const std::shared_ptr<Shared>& shared, Worker* owner);

    std::shared_ptr<Shared> shared_;
    std::chrono::milliseconds patience_{10};
    std::function<void(std::exception_ptr)> uncaught_;
};

}  // namespace db
