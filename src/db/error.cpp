#include "db/error.h"

#include <array>

namespace db {

namespace {

// Under "no wait" a record held by another transaction fails with one of these.
constexpr std::array<long, 4> kLockConflictCodes{335544345L, 335544336L, 335544451L, 335544878L};
// The attachment is gone: network lost, server shut down, or the attachment was deleted.
constexpr std::array<long, 6> kConnectionLostCodes{335544721L, 335544726L, 335544727L,
                                                   335544856L, 335544741L, 335544528L};

template <std::size_t N>
bool anyOf(const QList<long>& codes, const std::array<long, N>& wanted) {
    for (long c : codes)
        for (long w : wanted)
            if (c == w) return true;
    return false;
}

}  // namespace

Error::Error(const QString& text, QList<long> codes)
    : std::runtime_error(text.toStdString()), codes_(std::move(codes)) {}

bool Error::isLockConflict() const { return anyOf(codes_, kLockConflictCodes); }

bool Error::isConnectionLost() const { return anyOf(codes_, kConnectionLostCodes); }

}  // namespace db
