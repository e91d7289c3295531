/*
 * Builds a db::Error from a failed call's status, carrying its formatted text and codes.
 */
#include "db/fbstatus.h"

#include <ibase.h>

namespace db {

Error errorFromStatus(Firebird::IUtil* util, Firebird::IStatus* status) {
    QList<long> codes;
    const intptr_t* v = status->getErrors();
    for (int i = 0; v && v[i] != isc_arg_end;) {
        const intptr_t arg = v[i];
        if (arg == isc_arg_gds) codes.append(static_cast<long>(v[i + 1]));
        // A cstring argument carries a length and a pointer, so it spans three entries; the others
        // span two.
        i += (arg == isc_arg_cstring) ? 3 : 2;
    }
    char buffer[2048];
    util->formatStatus(buffer, sizeof buffer, status);
    return Error(QString::fromUtf8(buffer).trimmed(), codes);
}

}  // namespace db
