#pragma once

#include <QByteArray>
#include <QString>

namespace db {

bool isValidUtf8(const char* data, qsizetype size);
// Windows-1252, not Latin-1: bytes 0x80 to 0x9F carry the euro sign, typographic quotes and so on.
QString fromWindows1252(const char* data, qsizetype size);
QByteArray toWindows1252(const QString& text);
// Bytes of unknown encoding (a column of character set NONE): UTF-8 when valid, else Windows-1252.
QString decodeUnknownText(const char* data, qsizetype size);

}  // namespace db
