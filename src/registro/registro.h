#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The program's log: one plain-text line per event, in the user's state folder, for whoever supports
// the shop to read. A line reads
//     2026-03-15T10:42:07.311-03:00 inicio versao=0.1 ini=/home/loja/.config/vestrel/norvo.ini usuario=SYSDBA
// and is read back as fields: the date and time, the kind of event, then key=value pairs in the order
// written (a value with blanks, quotes, '=' or line breaks stands in double quotes, with \" \\ \n \r \t,
// and \uXXXX for any other control character).
// Nothing that is written here may carry the database password.
namespace registro {

using Campos = QList<std::pair<QString, QString>>;

struct Registro {
    QDateTime quando;
    QString tipo;
    Campos campos;

    // The value of the first field named `chave`; empty when there is none.
    QString valor(const QString& chave) const;
    bool tem(const QString& chave) const;
};

// The file grows to this size, then moves to vestrel.log.1 (the older ones to .2 and .3; the oldest goes).
inline constexpr qint64 kTamanhoMaximo = 1024 * 1024;
inline constexpr int kArquivosAntigos = 3;

// $XDG_STATE_HOME/vestrel, or ~/.local/state/vestrel when XDG_STATE_HOME is unset or not absolute.
QString pastaPadrao();

// Writes from now on into `pasta`/vestrel.log (the folder is made when the first record comes). Until
// this is called nothing is written, so programs and tests that do not ask for a log leave none.
void abrir(const QString& pasta, qint64 tamanhoMaximo = kTamanhoMaximo);
void fechar();
// The log's folder and file; empty while closed.
QString pasta();
QString arquivo();

// Appends one record with the current date and time. Never throws: a log that cannot be written (full
// disk, no rights) loses the record and the program goes on; the result says whether it was written.
bool evento(const QString& tipo, const Campos& campos = {});

// One record as its line, without the line break, and back. A line that is no record gives nothing.
QString formatar(const Registro& registro);
std::optional<Registro> ler(const QString& linha);
// Every record of a log file, oldest first; lines that are no record are skipped.
QList<Registro> lerArquivo(const QString& caminho);
// Every record kept in `pasta`, the rotated files included, oldest first.
QList<Registro> lerPasta(const QString& pasta);

}  // namespace registro
