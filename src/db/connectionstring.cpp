/*
 * Turns a Firebird connection string into a ConnectionTarget by trying its forms in order: a
 * protocol URL, then the "\\host\path" form, then "host:path" with an optional bracketed IPv6
 * address, and otherwise a local path. Two helpers split the part before the path, one for the
 * "host/port" spelling and one for the URL spelling "host:port".
 */
#include "db/connectionstring.h"

#include <QRegularExpression>

namespace db {

namespace {

// "host", "host/port" or "[v6]/port" before the colon that starts the path.
void splitHostPort(const QString& node, ConnectionTarget& target) {
    QString host = node;
    // The slash search starts at the closing bracket; "[::1]/3051" gives bracket 4, slash 5, port
    // "3051", and then host "::1" once the brackets are stripped.
    const int bracket = host.startsWith(u'[') ? host.indexOf(u']') : -1;
    const int slash = host.indexOf(u'/', bracket < 0 ? 0 : bracket);
    if (slash >= 0) {
        target.port = host.mid(slash + 1);
        host.truncate(slash);
    }
    // An unclosed '[' leaves bracket at -1, so the host is kept as written, bracket included.
    if (bracket > 0) host = host.mid(1, bracket - 1);
    target.host = host;
}

// "host[:port]/path" of the URL forms.
void splitUrl(const QString& rest, ConnectionTarget& target) {
    const int slash = rest.indexOf(u'/');
    QString node = slash < 0 ? rest : rest.left(slash);
    // Without a slash there is no path, and the database stays empty.
    target.database = slash < 0 ? QString() : rest.mid(slash + 1);
    const int bracket = node.startsWith(u'[') ? node.indexOf(u']') : -1;
    // The last colon counts only when it is after the bracket, so "[::1]:3051" yields port "3051"
    // and host "::1", and the colons inside the brackets are never taken for a port.
    const int colon = node.lastIndexOf(u':');
    if (colon > bracket) {
        target.port = node.mid(colon + 1);
        node.truncate(colon);
    }
    if (bracket > 0) node = node.mid(1, bracket - 1);
    target.host = node;
}

}  // namespace

ConnectionTarget parseConnectionString(const QString& connection) {
    ConnectionTarget target;
    const QString text = connection.trimmed();

    static const QRegularExpression url(QStringLiteral("^(inet4|inet6|inet|wnet|xnet)://(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = url.match(text); m.hasMatch()) {
        // xnet is a local protocol: everything after "://" is the database, and the host stays
        // empty, so isLocal() holds.
        if (m.captured(1).compare(QLatin1String("xnet"), Qt::CaseInsensitive) == 0) {
            target.database = m.captured(2);
        } else {
            splitUrl(m.captured(2), target);
        }
        return target;
    }
    if (text.startsWith(QLatin1String("\\\\"))) {
        // "\\srv\db.fdb" finds the third backslash at index 5, giving host "srv" and database
        // "db.fdb"; with no third backslash the database is empty.
        const int end = text.indexOf(u'\\', 2);
        target.host = text.mid(2, end < 0 ? -1 : end - 2);
        target.database = end < 0 ? QString() : text.mid(end + 1);
        return target;
    }

    int colon = -1;
    if (text.startsWith(u'[')) {
        const int bracket = text.indexOf(u']');
        if (bracket > 0) colon = text.indexOf(u':', bracket);
    } else {
        colon = text.indexOf(u':');
    }
    // One letter before the colon is a Windows drive, and a path that starts with a slash is a path.
    const bool drive = colon == 1 && text.at(0).isLetter();
    // Either no colon or a leading one, "C:\x.fdb", "/a:b" or a backslash before the colon all
    // keep the whole text as a local path; "srv/3051:/data/x.fdb" goes on to split.
    if (colon <= 0 || drive || text.startsWith(u'/') || text.left(colon).contains(u'\\')) {
        target.database = text;
        return target;
    }
    splitHostPort(text.left(colon), target);
    target.database = text.mid(colon + 1);
    return target;
}

}  // namespace db
