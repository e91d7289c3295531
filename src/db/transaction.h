#pragma once

#include <QByteArray>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// A transaction on one connection, started on first use.
class Transaction {
public:
    enum class Kind {
        // read committed + record version + no wait, for writes: a row another workstation holds fails at
        // once instead of freezing the window. Each write commits for real as soon as it is whole, so it
        // holds back nobody's garbage collection.
        ReadCommittedNoWait,
        // the same, read only: the lists. The server starts such a transaction as already committed, so it
        // may stay open all day without holding back the garbage collection of Norvo's old record
        // versions, and still sees every write committed since.
        ReadOnly,
        Default,  // the server's default (concurrency, wait): for tools and tests that build databases
    };

    Transaction(Connection& connection, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return connection_; }
    // Active means started on the connection's current attachment.
    bool isActive() const;
    // The transaction handle, starting it (and attaching) when needed.
    Firebird::ITransaction* handle();

    void start();
    void commit();
    // Commits and keeps the context: open data sets keep their rows and the transaction stays active.
    // Fails with "Transaction is not active" when it was never started.
    void commitRetaining();
    void rollback();

private:
    void releaseIfStale();
    QByteArray tpb() const;

    Connection& connection_;
    Kind kind_;
    Firebird::ITransaction* handle_ = nullptr;
    quint64 generation_ = 0;
};

}  // namespace db
