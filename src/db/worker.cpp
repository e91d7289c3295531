#include "db/worker.h"

#include <QMetaObject>
#include <QtDebug>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "db/error.h"
#include "db/statementcache.h"
#include "db/transaction.h"

namespace db {

namespace {

// isc_cancelled: the statement was stopped by a cancel.
constexpr long kCancelled = 335544794L;

template <typename Test>
bool errorIs(const std::exception_ptr& e, Test test) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const Error& error) {
        return test(error);
    } catch (...) {
        return false;
    }
}

}  // namespace

struct Worker::Shared {
    explicit Shared(const ConnectionParams& p) : params(p) {}

    const ConnectionParams params;
    mutable std::mutex mutex;
    std::condition_variable wake;   // a job is queued, or the worker stops
    std::condition_variable ended;  // a job has ended, or been passed over
    std::deque<std::shared_ptr<Job>> waiting;
    std::shared_ptr<Job> running;
    std::deque<std::shared_ptr<Job>> endedJobs;  // not delivered yet, in the order they ended
    Connection* connection = nullptr;            // the worker's own, while its thread runs
    bool stopping = false;
    bool lost = false;
    std::thread thread;
};

bool Worker::Job::started() const {
    const std::lock_guard lock(shared_->mutex);
    return state_ != State::Waiting;
}

Worker::Worker(const ConnectionParams& params, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>(params)) {
    shared_->thread = std::thread([shared = shared_, this] { run(shared, this); });
}

Worker::~Worker() {
    stop();
}

void Worker::run(const std::shared_ptr<Shared>& s, Worker* owner) {
    Connection connection;
    connection.configure(s->params);
    Transaction transaction(connection, Transaction::Kind::ReadOnly);
    StatementCache statements(transaction);
    struct OwnContext : Context {
        OwnContext(Transaction& t, StatementCache& c) : t_(t), c_(c) {}
        Transaction& transaction() override { return t_; }
        StatementCache& statements() override { return c_; }
        Transaction& t_;
        StatementCache& c_;
    } context(transaction, statements);
    {
        const std::lock_guard lock(s->mutex);
        s->connection = &connection;
    }
    for (;;) {
        std::shared_ptr<Job> job;
        Work passedOver;  // a job taken back while it waited: its work goes here, on this thread
        {
            std::unique_lock lock(s->mutex);
            s->wake.wait(lock, [&] { return s->stopping || !s->waiting.empty(); });
            if (s->stopping) break;
            job = std::move(s->waiting.front());
            s->waiting.pop_front();
            if (job->state_ == Job::State::Cancelled) {
                passedOver = std::move(job->work_);
            } else {
                job->state_ = Job::State::Running;
                s->running = job;
            }
        }
        if (passedOver) {
            passedOver = nullptr;
            s->ended.notify_all();
            continue;
        }
        std::exception_ptr error;
        for (int attempt = 0; attempt < 2; ++attempt) {
            error = nullptr;
            try {
                job->work_(context);
            } catch (...) {
                error = std::current_exception();
            }
            // A cancel sent for the statement before this one may reach the server once that one has
            // ended, and stop this one: unless this job was the one taken back, it runs once more.
            if (!errorIs(error, [](const Error& e) { return e.hasCode(kCancelled); })) break;
            const std::lock_guard lock(s->mutex);
            if (job->state_ == Job::State::Cancelled) break;
        }
        Work done = std::move(job->work_);
        {
            const std::lock_guard lock(s->mutex);
            s->running.reset();
            if (!error) {
                s->lost = false;
            } else if (errorIs(error, [](const Error& e) { return e.isConnectionLost(); })) {
                s->lost = true;
            }
            if (job->state_ != Job::State::Cancelled) {
                job->state_ = Job::State::Ended;
                job->error_ = error;
                s->endedJobs.push_back(job);
            }
        }
        s->ended.notify_all();
        done = nullptr;
        // The owner outlives this thread: its destructor joins it first.
        QMetaObject::invokeMethod(owner, [owner] { owner->deliver(); }, Qt::QueuedConnection);
    }
    std::deque<std::shared_ptr<Job>> dropped;
    {
        const std::lock_guard lock(s->mutex);
        dropped.swap(s->waiting);
        s->connection = nullptr;
    }
    for (const std::shared_ptr<Job>& job : dropped) job->work_ = nullptr;
    statements.clear();
    try {
        transaction.rollback();
        connection.disconnect();
    } catch (const std::exception&) {
        // A lost attachment has nothing left to end; the connection lets it go as it is destroyed.
    }
}

std::shared_ptr<Worker::Job> Worker::post(Work work, WhenDone then) {
    auto job = std::make_shared<Job>();
    job->shared_ = shared_.get();
    job->work_ = std::move(work);
    job->then_ = std::move(then);
    {
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->stopping) {
            shared_->waiting.push_back(job);
            shared_->wake.notify_one();
            return job;
        }
        job->state_ = Job::State::Cancelled;
    }
    job->work_ = nullptr;
    job->then_ = {};
    return job;
}

void Worker::cancel(const std::shared_ptr<Job>& job) {
    if (!job) return;
    WhenDone dropped;
    {
        const std::lock_guard lock(shared_->mutex);
        switch (job->state_) {
            case Job::State::Waiting:
                // Its work is let go by the worker's thread as it passes it over.
                job->state_ = Job::State::Cancelled;
                break;
            case Job::State::Running:
                job->state_ = Job::State::Cancelled;
                if (shared_->connection) shared_->connection->cancelRunning();
                break;
            case Job::State::Ended:
                job->state_ = Job::State::Cancelled;
                std::erase(shared_->endedJobs, job);
                break;
            case Job::State::Delivered:
            case Job::State::Cancelled:
                break;
        }
        dropped = std::move(job->then_);
        job->then_ = {};
    }
}

bool Worker::wait(const std::shared_ptr<Job>& asked, std::chrono::milliseconds limit) {
    // Held here: a delivery may let go of the caller's own pointer (an opener forgets the opening whose
    // rows it has just taken), and the job is read once more after it.
    const std::shared_ptr<Job> job = asked;
    {
        std::unique_lock lock(shared_->mutex);
        const auto over = [&] { return job->state_ != Job::State::Waiting && job->state_ != Job::State::Running; };
        if (limit == std::chrono::milliseconds::max()) {
            shared_->ended.wait(lock, over);
        } else if (limit.count() > 0) {
            shared_->ended.wait_for(lock, limit, over);
        }
    }
    deliver();
    const std::lock_guard lock(shared_->mutex);
    return job->state_ == Job::State::Delivered || job->state_ == Job::State::Cancelled;
}

void Worker::waitForAll() {
    for (;;) {
        {
            std::unique_lock lock(shared_->mutex);
            shared_->ended.wait(
                lock, [&] { return shared_->stopping || (shared_->waiting.empty() && !shared_->running); });
            if (shared_->endedJobs.empty()) return;
        }
        deliver();
    }
}

bool Worker::busy() const {
    const std::lock_guard lock(shared_->mutex);
    return !shared_->waiting.empty() || shared_->running || !shared_->endedJobs.empty();
}

bool Worker::connectionLost() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->lost;
}

void Worker::deliver() {
    // One at a time, the lock let go before each: a delivery may post, wait and deliver in turn.
    for (;;) {
        std::shared_ptr<Job> job;
        WhenDone then;
        {
            const std::lock_guard lock(shared_->mutex);
            if (shared_->endedJobs.empty()) return;
            job = std::move(shared_->endedJobs.front());
            shared_->endedJobs.pop_front();
            job->state_ = Job::State::Delivered;
            then = std::move(job->then_);
            job->then_ = {};
        }
        try {
            if (job->error_) {
                if (then.failed) then.failed(job->error_);
            } else if (then.ok) {
                then.ok();
            }
        } catch (...) {
            if (uncaught_) {
                uncaught_(std::current_exception());
            } else {
                qWarning("db::Worker: a delivery failed and nobody was told");
            }
        }
    }
}

void Worker::stop() {
    std::vector<WhenDone> dropped;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        for (const std::shared_ptr<Job>& job : shared_->waiting) job->state_ = Job::State::Cancelled;
        if (shared_->running) {
            shared_->running->state_ = Job::State::Cancelled;
            if (shared_->connection) shared_->connection->cancelRunning();
            dropped.push_back(std::move(shared_->running->then_));
        }
        for (const std::shared_ptr<Job>& job : shared_->waiting) dropped.push_back(std::move(job->then_));
        for (const std::shared_ptr<Job>& job : shared_->endedJobs) {
            job->state_ = Job::State::Cancelled;
            dropped.push_back(std::move(job->then_));
        }
        shared_->endedJobs.clear();
    }
    shared_->wake.notify_all();
    shared_->ended.notify_all();
    if (shared_->thread.joinable()) shared_->thread.join();
}

}  // namespace db
