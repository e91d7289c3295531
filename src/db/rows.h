#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/column.h"

namespace db {

class Statement;

// The rows of one result, all fetched into memory: what a data set shows, and what a worker thread
// hands over to a data set of the window's (DataSet::openWith) without copying a value. One thread at a
// time uses it; moving it is cheap.
class Rows {
public:
    Rows() = default;
    Rows(Rows&&) noexcept = default;
    Rows& operator=(Rows&&) noexcept = default;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Runs `statement` and fetches every row of it, in place of any held before; returns how many.
    int fill(Statement& statement);
    // Forgets the rows; the memory stays for the next fill.
    void clear();

    const std::vector<ColumnLayout>& columns() const { return columns_; }
    int columnIndex(const QString& name) const;  // -1 when absent; letter case does not matter
    int count() const { return static_cast<int>(rows_.size()); }

    // A value's stored bytes (text as a 2-byte length and its bytes); nullptr for NULL.
    const char* cell(int row, int col) const;
    // A value as a QVariant; a BLOB reads as null here (its contents stay in the database).
    QVariant value(int row, int col) const;

private:
    char* roomForRow();
    void append(const unsigned char* message);

    std::vector<ColumnLayout> columns_;
    // Rows are packed into blocks that never move once filled, so a large list grows without copying
    // what it already holds. A row starts with one 32-bit offset per column (from the row's start; all
    // ones for NULL), then the values' bytes as they arrived (text as a 2-byte length and its bytes,
    // CHAR already stripped of its padding). Grown by hand: a std::vector would zero every byte it grows
    // by. The blocks stay across fills, so a reopen fills them again without growing.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t block_ = 0;      // the block being filled
    std::size_t blockUsed_ = 0;  // its bytes taken
    std::vector<const char*> rows_;
    // How each column is copied, worked out once per fill.
    struct CopyPlan {
        unsigned offset;
        unsigned nullOffset;
        unsigned length;
        enum class Kind : unsigned char { Fixed, Varying, Char } kind;
    };
    std::vector<CopyPlan> plan_;
    std::size_t maxRowBytes_ = 0;  // offsets included
};

}  // namespace db
