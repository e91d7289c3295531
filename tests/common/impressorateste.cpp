/*
 * Runs a private CUPS daemon for tests. `apontarCliente` must come first: it sets CUPS_SERVER to a
 * per-process socket path. The constructor reads that path back, writes the daemon's three
 * configuration files into its own temporary folder, and starts cupsd in the foreground. It then
 * polls the socket until the daemon accepts. `trabalhos` reads the jobs back from the spool's
 * control and document files, and `texto` turns a job's PDF into text with pdftotext. The
 * destructor stops the daemon and removes the socket file.
 */
#include "impressorateste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {
namespace {

const char kCupsd[] = "/usr/sbin/cupsd";

QString socketCliente() {
    return qEnvironmentVariable("CUPS_SERVER");
}

// A path that does not fit in sun_path with its terminator is refused rather than truncated. A
// connect succeeds only once cupsd listens on the path.
bool aceitaConexao(const QString& caminho) {
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(caminho);
    if (bytes.size() >= qsizetype(sizeof endereco.sun_path)) return false;
    std::copy(bytes.begin(), bytes.end(), endereco.sun_path);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0) return false;
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(s);
    return ok;
}

void escrever(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// The job's name as the control file of the spool holds it: the IPP attribute "job-name", its name
// followed by a two-byte length and the UTF-8 value.
QString nomeDoTrabalho(const QByteArray& controle) {
    const QByteArray chave = "job-name";
    const qsizetype i = controle.indexOf(chave);
    // If fewer than two length bytes follow the first "job-name", the result is empty. For
    // "job-name" 00 04 "fatu", the length is 4 and the name is "fatu". `mid` stops at the data's
    // end if the length overshoots.
    if (i < 0 || i + chave.size() + 2 > controle.size()) return QString();
    const qsizetype inicio = i + chave.size() + 2;
    const quint16 tamanho = qFromBigEndian<quint16>(controle.constData() + i + chave.size());
    return QString::fromUtf8(controle.mid(inicio, tamanho));
}

}  // namespace

void ImpressoraTeste::apontarCliente() {
    // One socket per process: CTest runs test processes side by side.
    const QString pasta =
        QDir::temp().filePath(QStringLiteral("vestrel-cups-%1").arg(QCoreApplication::applicationPid()));
    // Under the temp folder: vestrel-cups-<pid>/cups.sock. The folder is created later, by the
    // constructor.
    qputenv("CUPS_SERVER", QDir(pasta).filePath(QStringLiteral("cups.sock")).toUtf8());
}

bool ImpressoraTeste::disponivel() {
    return QFileInfo(QString::fromLatin1(kCupsd)).isExecutable();
}

ImpressoraTeste::ImpressoraTeste() : pasta_(std::make_unique<QTemporaryDir>()), cupsd_(std::make_unique<QProcess>()) {
    const QString socket = socketCliente();
    // An empty CUPS_SERVER means `apontarCliente` was never called.
    if (socket.isEmpty()) throw std::runtime_error("ImpressoraTeste::apontarCliente() was not called");
    if (!pasta_->isValid()) throw std::runtime_error("no temporary folder for the print system");
    QDir().mkpath(QFileInfo(socket).absolutePath());
    // A socket file left by an earlier daemon at the same path would keep the new daemon from
    // binding it.
    QFile::remove(socket);
    const QDir raiz(pasta_->path());
    for (const char* sub : {"spool", "tmp", "cache", "state"}) raiz.mkpath(QString::fromLatin1(sub));

    // PreserveJobFiles and PreserveJobHistory keep the control and document files in the spool
    // that `trabalhos` reads. Allow all admits every client on the private socket.
    escrever(raiz.filePath(QStringLiteral("cupsd.conf")),
             "Listen " + socket.toUtf8() +
                 "\nLogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\nDirtyCleanInterval 0\n"
                 "WebInterface No\nBrowsing No\nDefaultAuthType None\n"
                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    const QByteArray r = raiz.path().toUtf8();
    escrever(raiz.filePath(QStringLiteral("cups-files.conf")),
             "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                 "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/access_log\nErrorLog " + r +
                 "/error_log\nPageLog " + r + "/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
    // A raw queue: what the program sends is what the job keeps. The documents stay in the spool; the
    // device itself throws them away.
    escrever(raiz.filePath(QStringLiteral("printers.conf")),
             "<DefaultPrinter PDF>\nInfo PDF\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n"
             "</DefaultPrinter>\n");

    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this QProcess, so the destructor can stop it. -c and -s
    // name the two files written above.
    cupsd_->start(QString::fromLatin1(kCupsd),
                  {QStringLiteral("-f"), QStringLiteral("-c"), raiz.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), raiz.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_->waitForStarted(5000)) throw std::runtime_error("cupsd did not start");
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 20 ms for up to 10 seconds, and stops early when the daemon has already exited.
    while (relogio.elapsed() < 10000) {
        if (aceitaConexao(socket)) return;
        if (cupsd_->state() == QProcess::NotRunning) break;
        QThread::msleep(20);
    }
    // The exception carries both the daemon's own output and its error_log, when that can be read.
    const QString saida = QString::fromUtf8(cupsd_->readAll());
    QFile log(raiz.filePath(QStringLiteral("error_log")));
    const QString erros = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    throw std::runtime_error(("cupsd did not come up: " + saida + erros).toStdString());
}

ImpressoraTeste::~ImpressoraTeste() {
    // SIGTERM first, then SIGKILL if it has not ended within 5 seconds.
    if (cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(5000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(2000);
        }
    }
    QFile::remove(socketCliente());
}

QList<ImpressoraTeste::Trabalho> ImpressoraTeste::trabalhos() const {
    QList<Trabalho> lista;
    const QDir spool(QDir(pasta_->path()).filePath(QStringLiteral("spool")));
    // Control files are c00001, c00002...; the first document of job n is d0000n-001.
    for (const QString& nome : spool.entryList({QStringLiteral("c*")}, QDir::Files, QDir::Name)) {
        QFile controle(spool.filePath(nome));
        if (!controle.open(QIODevice::ReadOnly)) continue;
        Trabalho t;
        t.id = nome.mid(1).toInt();
        t.nome = nomeDoTrabalho(controle.readAll());
        t.documento = spool.filePath(QStringLiteral("d%1-001").arg(t.id, 5, 10, QLatin1Char('0')));
        // A job whose first document file is absent is left out of the list.
        if (QFileInfo::exists(t.documento)) lista.append(t);
    }
    return lista;
}

QString ImpressoraTeste::texto(const Trabalho& trabalho) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), trabalho.documento, QStringLiteral("-")});
    // A failed run, a nonzero exit or a 20-second timeout all give an empty string.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace testsupport
