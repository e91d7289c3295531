#pragma once

#include <firebird/Interface.h>

#include "db/error.h"

namespace db {

// A status object with its throwing wrapper, disposed at scope exit.
class StatusHolder {
public:
    explicit StatusHolder(Firebird::IMaster* master) : status_(master->getStatus()), wrapper_(status_) {}
    ~StatusHolder() { status_->dispose(); }
    StatusHolder(const StatusHolder&) = delete;
    StatusHolder& operator=(const StatusHolder&) = delete;

    Firebird::ThrowStatusWrapper& wrapper() { return wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// The client's own text for a failed call, with every code of the status vector.
Error errorFromStatus(Firebird::IUtil* util, Firebird::IStatus* status);

}  // namespace db
