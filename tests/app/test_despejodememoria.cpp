// The database password is in the program's memory: a crash writes no core file, and the process is not
// dumpable, so no other program of the same user can read its memory either.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <string>

#include "app/despejodememoria.h"
#include "processoteste.h"
#include "testdatabase.h"

namespace {

// What a process may write into a core file: its soft and hard limits as /proc/<pid>/limits shows them
// ("unlimited" or a number of bytes), joined by a blank.
std::string limiteDoArquivoCore(qint64 pid) {
    QFile limites(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limites.open(QIODevice::ReadOnly)) return "<unreadable>";
    for (const QByteArray& linha : limites.readAll().split('\n'))
        if (linha.startsWith("Max core file size")) {
            const QList<QByteArray> campos = linha.mid(26).simplified().split(' ');
            return campos.size() < 2 ? "<unknown>" : (campos[0] + ' ' + campos[1]).toStdString();
        }
    return "<missing>";
}

// The program as the desktop starts it, from a session that allows core files of any size: once it is
// up (its database attached), it allows none.
TEST(DespejoDeMemoria, TheRunningProgramWritesNoCoreFile) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString programa = pasta.filePath(QStringLiteral("vestrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTREL_PROGRAMA), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString banco = testsupport::freshNorvoDatabase();
    QFile ini(pasta.filePath(QStringLiteral("norvo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FB]\r\nDatabase=" + banco.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n");
    ini.close();

    QProcess vestrel;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vestrel.setProcessEnvironment(ambiente);
    vestrel.setProcessChannelMode(QProcess::MergedChannels);
    vestrel.setChildProcessModifier([] {
        const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &semLimite);
    });
    vestrel.start(programa, {});
    ASSERT_TRUE(vestrel.waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    while (!temAberto(vestrel.processId(), QFileInfo(banco).canonicalFilePath()) && espera.elapsed() < 30000 &&
           vestrel.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(vestrel.state(), QProcess::Running) << vestrel.readAll().toStdString();

    EXPECT_EQ(limiteDoArquivoCore(vestrel.processId()), "0 0");

    ::kill(static_cast<pid_t>(vestrel.processId()), SIGTERM);
    if (!vestrel.waitForFinished(10000)) {
        vestrel.kill();
        vestrel.waitForFinished(5000);
    }
}

// What main() calls, in a process of its own that starts dumpable and with core files of any size:
// afterwards it is neither, the hard limit included.
TEST(DespejoDeMemoria, TheProcessIsNoLongerDumpableAndAllowsNoCoreFile) {
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // Only system calls here: the test program has threads, and the child has just one of them.
        const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_CORE, &semLimite) != 0 || ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0) ::_exit(10);
        if (!app::proibirDespejoDeMemoria()) ::_exit(11);
        if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) ::_exit(12);
        rlimit agora{};
        if (::getrlimit(RLIMIT_CORE, &agora) != 0 || agora.rlim_cur != 0 || agora.rlim_max != 0) ::_exit(13);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    // 10: the child could not set up; 11: refused; 12: still dumpable; 13: core files still allowed.
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

}  // namespace
