/*
 * Fetches every row of a statement into packed memory blocks and reads values back out of them.
 * fill prepares the statement, builds a per-column copy plan and a worst-case row size, then has
 * the statement call append once per fetched message. append takes space from roomForRow and
 * writes an offset table followed by the values. cell finds a value through that table, and value
 * turns its bytes into a QVariant.
 */
#include "db/rows.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

#include "db/statement.h"

namespace db {

namespace {

// Marks a NULL cell in a row's offset table; cell turns it into nullptr.
constexpr quint32 kNullCell = ~quint32{0};
// Large enough that a list of tens of thousands of rows takes few blocks, small enough that a short
// list wastes little.
constexpr std::size_t kBlockBytes = 1024 * 1024;

// Reads through memcpy because rows are packed without padding, so a value's address need not suit
// its type's alignment.
template <typename T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

void Rows::clear() {
    // Rewinds to the first block without freeing any, so the next fill writes over the old bytes.
    block_ = 0;
    blockUsed_ = 0;
    rows_.clear();
}

int Rows::fill(Statement& statement) {
    clear();
    statement.prepare();
    columns_ = statement.columns();
    plan_.clear();
    maxRowBytes_ = 0;
    for (const ColumnLayout& col : columns_) {
        CopyPlan p{col.offset, col.nullOffset, col.length, CopyPlan::Kind::Fixed};
        if (col.sqlType == SQL_VARYING) p.kind = CopyPlan::Kind::Varying;
        if (col.sqlType == SQL_TEXT) p.kind = CopyPlan::Kind::Char;
        plan_.push_back(p);
        // Worst case per column is its offset, its full length and a 2-byte length prefix; one
        // CHAR(10) column gives 4 + 10 + 2 = 16.
        maxRowBytes_ += sizeof(quint32) + col.length + 2;
    }
    try {
        statement.fetch([this](const unsigned char* message) { append(message); });
    } catch (...) {
        clear();
        throw;
    }
    return count();
}

char* Rows::roomForRow() {
    // Moves on when a worst-case row might not fit, so a row never spans two blocks; with 1 MiB
    // blocks and 16-byte rows, that happens once more than 1048560 bytes are used.
    if (block_ < blocks_.size() && blockUsed_ + maxRowBytes_ > blocks_[block_].size) {
        ++block_;
        blockUsed_ = 0;
    }
    if (block_ == blocks_.size()) blocks_.emplace_back();
    Block& b = blocks_[block_];
    // A kept block too small for this result's widest row is replaced, not grown.
    if (b.size < maxRowBytes_) {
        b.size = std::max(kBlockBytes, maxRowBytes_);
        b.bytes.reset(new char[b.size]);
    }
    return b.bytes.get() + blockUsed_;
}

void Rows::append(const unsigned char* message) {
    char* const row = roomForRow();
    char* offsets = row;
    char* dst = row + plan_.size() * sizeof(quint32);
    const char* msg = reinterpret_cast<const char*>(message);
    for (const CopyPlan& col : plan_) {
        if (load<qint16>(msg + col.nullOffset) != 0) {
            std::memcpy(offsets, &kNullCell, sizeof kNullCell);
            offsets += sizeof kNullCell;
            continue;
        }
        const auto offset = static_cast<quint32>(dst - row);
        std::memcpy(offsets, &offset, sizeof offset);
        offsets += sizeof offset;
        const char* p = msg + col.offset;
        switch (col.kind) {
            case CopyPlan::Kind::Varying: {
                const std::size_t n = 2 + load<quint16>(p);
                std::memcpy(dst, p, n);
                dst += n;
                break;
            }
            case CopyPlan::Kind::Char: {
                // CHAR arrives padded to its full width; keep the value without the padding.
                quint16 len = static_cast<quint16>(col.length);
                while (len > 0 && p[len - 1] == ' ') --len;
                std::memcpy(dst, &len, 2);
                std::memcpy(dst + 2, p, len);
                dst += 2 + len;
                break;
            }
            case CopyPlan::Kind::Fixed:
                std::memcpy(dst, p, col.length);
                dst += col.length;
                break;
        }
    }
    // Only the bytes written are taken, so trimmed CHARs and short VARCHARs leave room for more
    // rows.
    blockUsed_ += static_cast<std::size_t>(dst - row);
    rows_.push_back(row);
}

int Rows::columnIndex(const QString& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

const char* Rows::cell(int row, int col) const {
    if (row < 0 || row >= count() || col < 0 || col >= static_cast<int>(columns_.size())) return nullptr;
    const char* r = rows_[static_cast<std::size_t>(row)];
    const auto offset = load<quint32>(r + static_cast<std::size_t>(col) * sizeof(quint32));
    return offset == kNullCell ? nullptr : r + offset;
}

QVariant Rows::value(int row, int col) const {
    const char* p = cell(row, col);
    if (!p) return {};
    const ColumnLayout& c = columns_[static_cast<std::size_t>(col)];
    switch (c.kind) {
        case ColumnKind::Text:
            return decodeText(c.charSet, p + 2, load<quint16>(p));
        case ColumnKind::Blob:
            return {};
        default:
            return decodeValue(c, reinterpret_cast<const unsigned char*>(p));
    }
}

}  // namespace db
