/*
 * Converts between QString and Windows-1252 bytes, and decodes bytes of unknown encoding by trying
 * UTF-8 first. Bytes below 0x80 and from 0xA0 map to the same code unit. Bytes 0x80 to 0x9F go
 * through kHighControls, which encoding searches in reverse.
 */
#include "db/textcodec.h"

#include <QStringDecoder>
#include <array>

namespace db {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined (kept as is).
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool isValidUtf8(const char* data, qsizetype size) {
    // Stateless: the whole input is judged in this one call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder.decode(QByteArrayView(data, size));
    return !decoder.hasError();
}

QString fromWindows1252(const char* data, qsizetype size) {
    // One code unit per byte, so the output has exactly the input's length.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i)
            if (kHighControls[i] == u) mapped = static_cast<char>(0x80 + i);
        out.append(mapped);
    }
    return out;
}

QString decodeUnknownText(const char* data, qsizetype size) {
    // ASCII-only bytes are valid UTF-8 and decode the same either way.
    if (isValidUtf8(data, size)) return QString::fromUtf8(data, size);
    return fromWindows1252(data, size);
}

}  // namespace db
