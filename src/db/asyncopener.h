#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/dataset.h"
#include "db/worker.h"

namespace db {

class StatementCache;

// Opens one data set elsewhere: on a worker's thread and attachment, or, without a worker, on the spot
// on the set's own transaction (the way every list opened before there were workers). Each opening runs
// the set's text and parameters as they stand when it is asked for, or what `fetch` makes of them, and
// hands the rows to the set on its own thread.
//
// An opening asked for while another is on its way replaces it (the older is cancelled at the server
// and its rows never shown) and takes over what was to run after it; a Reading::Shared request, or a
// Fresh one for the same text and values that the worker has not taken up yet, joins it instead. After
// asking, the set's thread waits up to the worker's patience() for the rows, so a quick answer comes
// before the screen would show the wait.
class AsyncOpener : public QObject, public DataSet::Opener {
    Q_OBJECT
public:
    // Fetches the rows of `sql` with `params` into `rows`, where it may run other texts through
    // `statements` first; on the worker's thread. Returns a note on how it went (lastNote()).
    using Fetch =
        std::function<QVariant(StatementCache& statements, const QString& sql, const Params& params, Rows& rows)>;

    // Installs itself as the set's opener. `worker` null: on the spot.
    AsyncOpener(DataSet& set, Worker* worker, QObject* parent = nullptr);
    // Takes back an opening on its way and lets the set go.
    ~AsyncOpener() override;

    // What each opening fetches, made on the set's thread as the opening is asked for, so it may take
    // along what that thread knows at that moment. Unset: the set's text with its values.
    void setFetch(std::function<Fetch()> make) { makeFetch_ = std::move(make); }
    // Openings from now on run on `worker` (null: on the spot), once the one on its way, if any, is in.
    void setWorker(Worker* worker);
    // Where a failure goes when the request gave no `failed`; unset, it is thrown from the delivery.
    void setReport(std::function<void(std::exception_ptr)> report) { report_ = std::move(report); }

    // Starts, on the worker, the opening a request about to come will ask for, before it can be asked
    // (at start-up, while the window is still being made), fetched by `fetch`. Its rows wait on the
    // side, and so does its failure: the next opening asked for with the same text and values, Fresh or
    // Shared, takes them (waiting for them like for its own while they are not in); an opening of
    // anything else, or any other reading, lets them go unseen. Nothing happens without a worker or
    // while an opening is on its way.
    void prefetch(const QString& sql, const Params& params, const Fetch& fetch);

    void open(DataSet& set, WhenDone then, Reading how) override;
    // An opening like reopen's that nobody waits for, not even the worker's patience: for a list that is
    // not on screen while it loads.
    void load(WhenDone then);
    void wait(DataSet& set) override;

    DataSet& dataSet() const { return set_; }
    Worker* worker() const { return worker_; }
    // An opening has been asked for and its rows are not in yet.
    bool pending() const { return pending_.has_value(); }
    // What the fetch of the last opening that came in said about itself.
    const QVariant& lastNote() const { return lastNote_; }

signals:
    // The set's thread stopped waiting for an opening on its way (true), or its rows came in (false).
    void pendingChanged(bool pending);
    // The rows of an opening are in and about to replace those shown.
    void aboutToSwap();
    // They have, and everything that was to run after them has run.
    void swapped();

private:
    struct Result {
        Rows rows;
        QVariant note;
    };
    struct Pending {
        std::shared_ptr<Worker::Job> job;
        QString sql;
        Params params;
        std::vector<WhenDone> then;
    };

    // An opening started ahead of its request (prefetch): what its delivery and the request share.
    struct Ahead {
        std::shared_ptr<Result> result = std::make_shared<Result>();
        std::exception_ptr error;
        bool ended = false;
        bool taken = false;
    };
    struct Prefetched {
        std::shared_ptr<Worker::Job> job;
        QString sql;
        Params params;
        std::shared_ptr<Ahead> ahead;
    };

    std::shared_ptr<Worker::Job> post(const QString& sql, const Params& params, Reading how);
    bool takePrefetched(const QString& sql, const Params& params, Reading how, WhenDone& then);
    void deliver(const Ahead& ahead);
    void dropPrefetched();
    void arrived(const std::shared_ptr<Result>& result);
    void failed(std::exception_ptr error);
    void runGuarded(const std::function<void()>& step);
    void waitBriefly();

    DataSet& set_;
    Worker* worker_;
    std::function<Fetch()> makeFetch_;
    std::function<void(std::exception_ptr)> report_;
    std::optional<Pending> pending_;
    std::optional<Prefetched> prefetched_;
    bool waitShown_ = false;
    bool waitsBriefly_ = true;
    QVariant lastNote_;
    // On the spot: the set's own transaction, its statements kept prepared between openings.
    std::unique_ptr<StatementCache> spot_;
};

}  // namespace db
