/*
 * Writes and reads the program's log, one line per event. A single process-wide Estado, always
 * accessed under its mutex, holds the folder and the size limit that abrir sets. While the folder
 * is empty, evento writes nothing. When the log is open, evento formats the record with formatar,
 * rotates the files through girar when the new line would pass the limit, and appends the line.
 * Reading runs the other way: ler splits a line into time, kind and key=value fields with
 * lerValor, lerArquivo skips lines it cannot parse, and lerPasta joins the rotated files oldest
 * first.
 */
#include "registro/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace registro {

namespace {

// The one shared state of the log. Every function here locks mutex before touching pasta or
// tamanhoMaximo.
struct Estado {
    QMutex mutex;
    QString pasta;
    qint64 tamanhoMaximo = kTamanhoMaximo;
};

// Built on first use, which C++ makes thread-safe for a function-local static, so the log works
// even when called during static initialisation.
Estado& estado() {
    static Estado e;
    return e;
}

const QString kNomeArquivo = QStringLiteral("vestrel.log");

// Kinds and keys are single words, so a line splits on blanks before its values.
QString palavra(const QString& texto) {
    // Any character other than a letter, a digit, '_', '-' or '.' becomes '_', so "forma pag" is
    // written as "forma_pag". An empty word becomes "_" so that ler, which rejects an empty key,
    // can still read the line.
    QString s;
    for (const QChar c : texto) s += (c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.') ? c : QChar(u'_');
    return s.isEmpty() ? QStringLiteral("_") : s;
}

bool precisaAspas(const QString& valor) {
    // An empty value is written as "" so that it stays visible on the line.
    if (valor.isEmpty()) return true;
    for (const QChar c : valor)
        if (c.isSpace() || c == u'"' || c == u'\\' || c == u'=' || c.category() == QChar::Other_Control) return true;
    return false;
}

// Example: a value holding a"b is written as "a\"b", and a line break inside a value becomes \n,
// so each record stays on one line.
QString citar(const QString& valor) {
    if (!precisaAspas(valor)) return valor;
    QString s = QStringLiteral("\"");
    for (const QChar c : valor) {
        switch (c.unicode()) {
            case u'"':
                s += QStringLiteral("\\\"");
                break;
            case u'\\':
                s += QStringLiteral("\\\\");
                break;
            case u'\n':
                s += QStringLiteral("\\n");
                break;
            case u'\r':
                s += QStringLiteral("\\r");
                break;
            case u'\t':
                s += QStringLiteral("\\t");
                break;
            default:
                // Any other control character would still break the one-line rule.
                if (c.category() == QChar::Other_Control) {
                    s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
                } else {
                    s += c;
                }
        }
    }
    return s + u'"';
}

// The value that starts at `i`: quoted or plain. Moves `i` past it; false when a quote is not closed.
bool lerValor(const QString& linha, qsizetype& i, QString& valor) {
    valor.clear();
    if (i < linha.size() && linha.at(i) == u'"') {
        for (++i; i < linha.size(); ++i) {
            const QChar c = linha.at(i);
            if (c == u'"') {
                ++i;
                return true;
            }
            if (c == u'\\' && i + 1 < linha.size()) {
                const QChar e = linha.at(++i);
                bool hex = false;
                // Needs four more characters that parse as hexadecimal. Otherwise the 'u' is kept
                // as a plain letter.
                if (e == u'u' && i + 4 < linha.size()) {
                    const ushort codigo = linha.mid(i + 1, 4).toUShort(&hex, 16);
                    if (hex) {
                        valor += QChar(codigo);
                        i += 4;
                        continue;
                    }
                }
                valor += e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e == u't' ? QChar(u'\t') : e;
            } else {
                valor += c;
            }
        }
        // The line ended inside quotes; ler then rejects the whole line.
        return false;
    }
    while (i < linha.size() && linha.at(i) != u' ') valor += linha.at(i++);
    return true;
}

// Keeps the log within its size: the current file becomes .1, and each older one moves one up.
void girar(const QString& caminho) {
    // Runs from the oldest number down, so each rename goes to a name already freed; QFile::rename
    // does not overwrite an existing file. With three old files, .3 goes, .2 becomes .3, .1
    // becomes .2 and the current file becomes .1.
    QFile::remove(caminho + u'.' + QString::number(kArquivosAntigos));
    for (int n = kArquivosAntigos - 1; n >= 1; --n)
        QFile::rename(caminho + u'.' + QString::number(n), caminho + u'.' + QString::number(n + 1));
    QFile::rename(caminho, caminho + QStringLiteral(".1"));
}

QDateTime agora() {
    // With its offset, so a line reads the same wherever the file is opened.
    const QDateTime local = QDateTime::currentDateTime();
    // Fixing the offset makes the ISO text carry it, as in -03:00, rather than depend on the
    // reader's zone.
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

}  // namespace

// Linear search that returns the first match. Duplicate keys are kept in campos and read back in
// order.
QString Registro::valor(const QString& chave) const {
    for (const auto& [k, v] : campos)
        if (k == chave) return v;
    return {};
}

bool Registro::tem(const QString& chave) const {
    for (const auto& campo : campos)
        if (campo.first == chave) return true;
    return false;
}

QString pastaPadrao() {
    const QString estadoXdg = qEnvironmentVariable("XDG_STATE_HOME");
    if (!estadoXdg.isEmpty() && QDir::isAbsolutePath(estadoXdg))
        return QDir(estadoXdg).filePath(QStringLiteral("vestrel"));
    return QDir::home().filePath(QStringLiteral(".local/state/vestrel"));
}

// Only stores the settings. The folder and the file are made by the first evento.
void abrir(const QString& pasta, qint64 tamanhoMaximo) {
    QMutexLocker trava(&estado().mutex);
    estado().pasta = pasta;
    estado().tamanhoMaximo = tamanhoMaximo;
}

void fechar() {
    QMutexLocker trava(&estado().mutex);
    // With the folder empty, pasta() and arquivo() return empty and evento returns false without
    // writing.
    estado().pasta.clear();
}

QString pasta() {
    QMutexLocker trava(&estado().mutex);
    return estado().pasta;
}

QString arquivo() {
    QMutexLocker trava(&estado().mutex);
    return estado().pasta.isEmpty() ? QString() : QDir(estado().pasta).filePath(kNomeArquivo);
}

bool evento(const QString& tipo, const Campos& campos) {
    try {
        // The lock covers formatting, rotation and the write, so two threads of one process can
        // neither interleave lines nor rotate at the same moment.
        QMutexLocker trava(&estado().mutex);
        if (estado().pasta.isEmpty()) return false;
        const QByteArray linha = formatar({agora(), tipo, campos}).toUtf8() + '\n';
        if (!QDir().mkpath(estado().pasta)) return false;
        const QString caminho = QDir(estado().pasta).filePath(kNomeArquivo);
        const QFileInfo info(caminho);
        // A non-empty file rotates when the new line would pass the limit. For example, with a 1
        // MiB limit, a 1,048,500-byte file and a 100-byte line, the file moves to .1 first. An
        // empty file is never rotated, so one oversized line still gets written.
        if (info.exists() && info.size() > 0 && info.size() + linha.size() > estado().tamanhoMaximo) girar(caminho);
        QFile f(caminho);
        // Opened for each record and appended to: several windows of the program may write at once, and
        // nothing stays open between records.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
        // Returns false on a short write or a failed flush, so the caller learns that the record
        // may be lost.
        return f.write(linha) == linha.size() && f.flush();
    } catch (...) {
        return false;
    }
}

QString formatar(const Registro& registro) {
    // The time is written in ISO form with milliseconds and offset. The kind and the keys pass
    // through palavra and the values through citar, so ler can split the line on blanks.
    QString linha = registro.quando.toString(Qt::ISODateWithMs) + u' ' + palavra(registro.tipo);
    for (const auto& [chave, valor] : registro.campos) linha += u' ' + palavra(chave) + u'=' + citar(valor);
    return linha;
}

std::optional<Registro> ler(const QString& linha) {
    Registro r;
    const qsizetype fimData = linha.indexOf(u' ');
    // Fails when the line has no blank or starts with one.
    if (fimData <= 0) return std::nullopt;
    r.quando = QDateTime::fromString(linha.left(fimData), Qt::ISODateWithMs);
    if (!r.quando.isValid()) return std::nullopt;
    qsizetype i = fimData + 1;
    const qsizetype fimTipo = linha.indexOf(u' ', i);
    r.tipo = linha.mid(i, fimTipo < 0 ? -1 : fimTipo - i);
    if (r.tipo.isEmpty()) return std::nullopt;
    // A line that holds only a time and a kind is a valid record with no fields.
    i = fimTipo < 0 ? linha.size() : fimTipo;
    while (i < linha.size()) {
        if (linha.at(i) == u' ') {
            ++i;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=', i);
        if (igual < 0) return std::nullopt;
        const QString chave = linha.mid(i, igual - i);
        // A blank before '=' means the text is not a single key, as in "x y=1", so the line is
        // rejected.
        if (chave.isEmpty() || chave.contains(u' ')) return std::nullopt;
        i = igual + 1;
        QString valor;
        if (!lerValor(linha, i, valor)) return std::nullopt;
        r.campos.append({chave, valor});
    }
    return r;
}

QList<Registro> lerArquivo(const QString& caminho) {
    QList<Registro> registros;
    QFile f(caminho);
    // A file that is missing or unreadable gives an empty list, not an error.
    if (!f.open(QIODevice::ReadOnly)) return registros;
    while (!f.atEnd()) {
        QString linha = QString::fromUtf8(f.readLine());
        while (linha.endsWith(u'\n') || linha.endsWith(u'\r')) linha.chop(1);
        if (auto r = ler(linha)) registros.append(*r);
    }
    return registros;
}

QList<Registro> lerPasta(const QString& pasta) {
    const QString caminho = QDir(pasta).filePath(kNomeArquivo);
    QList<Registro> registros;
    // .3 down to .1 and then the current file, the reverse of girar's moves, so the records come
    // out oldest first; missing files add nothing.
    for (int n = kArquivosAntigos; n >= 1; --n) registros += lerArquivo(caminho + u'.' + QString::number(n));
    registros += lerArquivo(caminho);
    return registros;
}

}  // namespace registro
