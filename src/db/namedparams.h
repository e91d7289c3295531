#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The statement text with every `:name` replaced by `?`, and the name of each `?` in order.
// Strings ('...' with '' escapes, q'{...}'), "quoted identifiers", -- and /* */ comments are copied
// untouched; so is the body of an EXECUTE BLOCK (whose :variables are the block's own).
struct ParsedStatement {
    QString sql;
    QStringList names;  // upper-cased, one per placeholder; a name may repeat
    QList<qsizetype> positions;  // where each placeholder stands in `sql`
};

ParsedStatement parseNamedParameters(const QString& text);

}  // namespace db
