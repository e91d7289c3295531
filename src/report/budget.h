#pragma once

#include "report/preparedpages.h"

#include <QSet>

namespace report {

// What the prepared sheets take so far, held to the bounds that no real template reaches (limits.h):
// add() throws Error naming the bound an item passes. Memory is what the items themselves hold; a
// picture shared by many items counts once.
class Budget {
public:
    void clear() { *this = Budget(); }
    void add(const PreparedItem& item);

private:
    qsizetype objects_ = 0;
    qint64 characters_ = 0;
    qint64 bytes_ = 0;
    QSet<qint64> images_;
};

}  // namespace report
