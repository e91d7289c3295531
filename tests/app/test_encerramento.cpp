// The program itself, as the desktop runs it: SIGTERM (logging out, shutting down) or SIGINT ends it
// within a second, without asking "Deseja Sair?".
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "processoteste.h"
#include "testdatabase.h"

namespace {

struct CasoSinal {
    const char* nome;
    int sinal;
};

void PrintTo(const CasoSinal& c, std::ostream* os) {
    *os << c.nome;
}

class Encerramento : public testing::TestWithParam<CasoSinal> {};

TEST_P(Encerramento, EndsTheProgramWithinASecondWithoutAsking) {
    // A program folder of its own: the program reads norvo.ini beside itself. Automatic printing is on,
    // so the window is idle with its timer running.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString programa = pasta.filePath(QStringLiteral("vestrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTREL_PROGRAMA), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString banco = testsupport::freshNorvoDatabase();
    QFile ini(pasta.filePath(QStringLiteral("norvo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FB]\r\nDatabase=" + banco.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n[Config]\r\nImp=1\r\n");
    ini.close();

    QProcess vestrel;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program's log goes to the test's folder, not to the home folder of whoever runs the tests.
    ambiente.insert(QStringLiteral("XDG_STATE_HOME"), pasta.path());
    vestrel.setProcessEnvironment(ambiente);
    vestrel.setProcessChannelMode(QProcess::MergedChannels);
    vestrel.start(programa, {});
    ASSERT_TRUE(vestrel.waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    while (!temAberto(vestrel.processId(), QFileInfo(banco).canonicalFilePath()) && espera.elapsed() < 30000 &&
           vestrel.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(vestrel.state(), QProcess::Running);
    QThread::msleep(500);  // the list loads and the window shows
    ASSERT_EQ(vestrel.state(), QProcess::Running);

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(vestrel.processId()), GetParam().sinal), 0);
    const bool terminou = vestrel.waitForFinished(1000);
    const qint64 gasto = relogio.elapsed();
    if (!terminou) {
        vestrel.kill();
        vestrel.waitForFinished(5000);
    }
    EXPECT_TRUE(terminou) << "still running " << gasto
                          << " ms after the signal; it said: " << vestrel.readAll().toStdString();
    EXPECT_EQ(vestrel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vestrel.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sinais, Encerramento,
                         testing::Values(CasoSinal{"SIGTERM", SIGTERM}, CasoSinal{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<CasoSinal>& c) { return std::string(c.param.nome); });

}  // namespace
