/*
 * Opens one DataSet's rows either inline on spot_, a statement cache over the set's transaction,
 * or as a job on a Worker. pending_ holds the single opening on its way and every WhenDone that
 * waits on it. prefetched_ holds an opening started before its request. open first offers the
 * request to takePrefetched, then joins, replaces or posts a job, and then waits briefly. Every
 * opening ends in arrived or failed, which clear pending_ before any callback runs.
 */
#include "db/asyncopener.h"

#include <QScopedValueRollback>

#include <utility>

#include "db/statementcache.h"

namespace db {

namespace {

// A custom fetch gives the note; the statement cache path leaves it an empty QVariant. With
// AfterWrite the same fetch is passed to readAfterWrite instead of being run directly.
QVariant fetchRows(const AsyncOpener::Fetch& fetch, StatementCache& statements, const QString& sql,
                   const Params& params, Rows& rows, Reading how) {
    QVariant note;
    const auto once = [&] {
        if (fetch) {
            note = fetch(statements, sql, params, rows);
        } else {
            statements.fetch(sql, params, rows);
        }
    };
    if (how == Reading::AfterWrite) {
        readAfterWrite(once);
    } else {
        once();
    }
    return note;
}

}  // namespace

AsyncOpener::AsyncOpener(DataSet& set, Worker* worker, QObject* parent)
    : QObject(parent), set_(set), worker_(worker) {
    // spot_ is built before the opener installs itself, so an opening without a worker always
    // finds its cache.
    if (!worker_) spot_ = std::make_unique<StatementCache>(set.transaction());
    set_.setOpener(this);
}

// Order matters: the prefetch and the pending job are cancelled first. The set is released only if
// this object is still its opener.
AsyncOpener::~AsyncOpener() {
    dropPrefetched();
    if (pending_ && worker_) worker_->cancel(pending_->job);
    if (set_.opener() == this) set_.setOpener(nullptr);
}

void AsyncOpener::setWorker(Worker* worker) {
    if (worker == worker_) return;
    dropPrefetched();
    // This blocks while an opening is pending on the old worker, so no opening is left pending
    // across a change of worker. spot_ is made once and then kept.
    wait(set_);
    worker_ = worker;
    if (!worker_ && !spot_) spot_ = std::make_unique<StatementCache>(set_.transaction());
}

void AsyncOpener::open(DataSet& set, WhenDone then, Reading how) {
    Q_ASSERT(&set == &set_);
    const QString sql = set_.sql();
    const Params params = set_.params();
    if (!worker_) {
        auto result = std::make_shared<Result>();
        // A Pending with a null job carries the callbacks, so arrived and failed handle this
        // inline opening like a worker's.
        pending_ = Pending{nullptr, sql, params, {}};
        pending_->then.push_back(std::move(then));
        try {
            result->note = fetchRows(makeFetch_ ? makeFetch_() : Fetch(), *spot_, sql, params, result->rows, how);
        } catch (...) {
            failed(std::current_exception());
            return;
        }
        arrived(result);
        return;
    }
    if (takePrefetched(sql, params, how, then)) return;
    if (pending_) {
        // Reading::Shared always joins. Fresh joins only a job that has not started and has the
        // same text and values. For example, two Fresh requests with different values cancel the
        // first, and both callbacks then run on the second request's rows.
        const bool join = how == Reading::Shared || (how == Reading::Fresh && !pending_->job->started() &&
                                                     pending_->sql == sql && pending_->params == params);
        if (!join) {
            worker_->cancel(pending_->job);
            pending_->job = post(sql, params, how);
            pending_->sql = sql;
            pending_->params = params;
        }
    } else {
        pending_ = Pending{post(sql, params, how), sql, params, {}};
    }
    pending_->then.push_back(std::move(then));
    waitBriefly();
}

std::shared_ptr<Worker::Job> AsyncOpener::post(const QString& sql, const Params& params, Reading how) {
    // Each job gets its own Result. The fetch is made here, on the set's thread, at the moment of
    // asking.
    auto result = std::make_shared<Result>();
    return worker_->post(
        [fetch = makeFetch_ ? makeFetch_() : Fetch(), sql, params, how, result](Worker::Context& context) {
            result->note = fetchRows(fetch, context.statements(), sql, params, result->rows, how);
        },
        {[this, result] { arrived(result); }, [this](std::exception_ptr error) { failed(std::move(error)); }});
}

void AsyncOpener::prefetch(const QString& sql, const Params& params, const Fetch& fetch) {
    // A later prefetch replaces an earlier one that was never taken.
    if (!worker_ || pending_) return;
    dropPrefetched();
    auto ahead = std::make_shared<Ahead>();
    // What comes back is kept until a request takes it, and delivered then as that request's own.
    const auto ended = [this, ahead](std::exception_ptr error) {
        // Whichever comes second, the end of the job or the taking, does the delivery.
        ahead->ended = true;
        ahead->error = std::move(error);
        if (ahead->taken) deliver(*ahead);
    };
    auto job = worker_->post(
        [fetch, sql, params, result = ahead->result](Worker::Context& context) {
            result->note = fetchRows(fetch, context.statements(), sql, params, result->rows, Reading::Fresh);
        },
        {[ended] { ended(nullptr); }, [ended](std::exception_ptr error) { ended(std::move(error)); }});
    prefetched_ = Prefetched{std::move(job), sql, params, std::move(ahead)};
}

bool AsyncOpener::takePrefetched(const QString& sql, const Params& params, Reading how, WhenDone& then) {
    if (!prefetched_) return false;
    // Any other reading, a different text or values, or an opening already on its way discards the
    // prefetch, and open then posts normally.
    if (pending_ || (how != Reading::Fresh && how != Reading::Shared) || prefetched_->sql != sql ||
        prefetched_->params != params) {
        dropPrefetched();
        return false;
    }
    // Clearing prefetched_ first keeps dropPrefetched from cancelling the job that this request
    // now owns.
    const Prefetched taken = *std::exchange(prefetched_, std::nullopt);
    pending_ = Pending{taken.job, sql, params, {}};
    pending_->then.push_back(std::move(then));
    if (taken.ahead->ended) {
        // In already: delivered on the spot, as an opening without a worker would be.
        deliver(*taken.ahead);
        return true;
    }
    // From here on it is this request's opening like any other: a later one joins or replaces it.
    taken.ahead->taken = true;
    waitBriefly();
    return true;
}

void AsyncOpener::deliver(const Ahead& ahead) {
    if (ahead.error) {
        failed(ahead.error);
    } else {
        arrived(ahead.result);
    }
}

void AsyncOpener::dropPrefetched() {
    if (!prefetched_) return;
    // worker_ is set here: prefetch runs only with a worker, and setWorker drops the prefetch
    // before switching.
    worker_->cancel(std::exchange(prefetched_, std::nullopt)->job);
}

void AsyncOpener::load(WhenDone then) {
    // The rollback turns waitBriefly off for this call only and restores the previous value
    // afterwards.
    const QScopedValueRollback<bool> unwaited(waitsBriefly_, false);
    open(set_, std::move(then), Reading::Fresh);
}

void AsyncOpener::waitBriefly() {
    if (!pending_) return;
    if (!waitsBriefly_) return;
    const std::shared_ptr<Worker::Job> job = pending_->job;
    // No patience: the rows come with the event loop even when the worker has them already.
    if (worker_->patience().count() > 0 && worker_->wait(job, worker_->patience())) return;
    // pending_ is checked again because the wait may already have delivered the rows.
    // pendingChanged(true) is emitted at most once per opening.
    if (pending_ && !waitShown_) {
        waitShown_ = true;
        emit pendingChanged(true);
    }
}

void AsyncOpener::wait(DataSet& set) {
    Q_ASSERT(&set == &set_);
    while (pending_ && worker_) worker_->wait(pending_->job, std::chrono::milliseconds::max());
}

void AsyncOpener::runGuarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // With no report_, the exception leaves runGuarded unchanged.
        if (!report_) throw;
        report_(std::current_exception());
    }
}

void AsyncOpener::arrived(const std::shared_ptr<Result>& result) {
    // Callbacks are moved out and pending_ is cleared before anything runs, so a callback may
    // start a new opening. The order is aboutToSwap, openWith, pendingChanged(false) only if true
    // was emitted, the ok callbacks, then swapped.
    std::vector<WhenDone> then = std::move(pending_->then);
    pending_.reset();
    emit aboutToSwap();
    lastNote_ = result->note;
    runGuarded([&] { set_.openWith(std::move(result->rows)); });
    if (std::exchange(waitShown_, false)) emit pendingChanged(false);
    for (WhenDone& t : then)
        if (t.ok) runGuarded(t.ok);
    emit swapped();
}

void AsyncOpener::failed(std::exception_ptr error) {
    // The set is closed on failure. Each callback with its own failed handler gets the error; the
    // others share a single report. With no report_, the error is rethrown and any later callbacks
    // do not run.
    std::vector<WhenDone> then = std::move(pending_->then);
    pending_.reset();
    set_.close();
    if (std::exchange(waitShown_, false)) emit pendingChanged(false);
    bool told = false;
    for (WhenDone& t : then) {
        if (t.failed) {
            runGuarded([&] { t.failed(error); });
        } else if (!told) {
            told = true;
            if (!report_) std::rethrow_exception(error);
            runGuarded([&] { report_(error); });
        }
    }
}

}  // namespace db
