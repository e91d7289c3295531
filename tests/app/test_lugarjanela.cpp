// Where the main window opens: inside the screen's free area whatever its size (a 1366 x 768 counter
// screen included), and as the operator left it last time on the workstation.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <optional>

#include "app/lugarjanela.h"
#include "janelateste.h"
#include "telateste.h"
#include "testdatabase.h"

namespace {

using app::LugarJanela;

const QSize kTamanho(1268, 812);       // the client area with the menu and status bars
const QMargins kMoldura(8, 31, 8, 8);  // a title bar and borders

struct CasoLugar {
    const char* nome;
    QRect disponivel;
    std::optional<LugarJanela> lembrado;
    LugarJanela esperado;
};

void PrintTo(const CasoLugar& c, std::ostream* os) {
    *os << c.nome;
}

class Lugar : public testing::TestWithParam<CasoLugar> {};

TEST_P(Lugar, KeepsTheWholeFrameOnTheScreen) {
    const CasoLugar& c = GetParam();
    const LugarJanela lugar = app::lugarInicial(c.disponivel, kTamanho, kMoldura, c.lembrado);
    EXPECT_EQ(lugar.geometria, c.esperado.geometria);
    EXPECT_EQ(lugar.maximizada, c.esperado.maximizada);
    EXPECT_TRUE(c.disponivel.contains(lugar.geometria.marginsAdded(kMoldura)));
}

INSTANTIATE_TEST_SUITE_P(
    Telas, Lugar,
    testing::Values(
        // 1920 x 1080 less a 40-pixel task bar: the designed size, centred.
        CasoLugar{"FullHdCentred", QRect(0, 0, 1920, 1040), std::nullopt, {QRect(326, 125, 1268, 812), false}},
        // The counter's 1366 x 768: 812 pixels do not fit in 728; maximised, and a normal size that fits.
        CasoLugar{"CounterScreenMaximised", QRect(0, 0, 1366, 728), std::nullopt, {QRect(8, 31, 1350, 689), true}},
        CasoLugar{"TooNarrowMaximised", QRect(0, 0, 1280, 984), std::nullopt, {QRect(8, 31, 1264, 945), true}},
        // A task bar at the top moves the free area down; a second screen right of the first.
        CasoLugar{"TaskBarOnTop", QRect(0, 40, 1920, 1040), std::nullopt, {QRect(326, 165, 1268, 812), false}},
        CasoLugar{"SecondScreen", QRect(1920, 0, 1920, 1040), std::nullopt, {QRect(2246, 125, 1268, 812), false}},
        // As left last time, when that fits.
        CasoLugar{"RememberedAsLeft",
                  QRect(0, 0, 1920, 1040),
                  LugarJanela{QRect(100, 80, 1400, 900), false},
                  {QRect(100, 80, 1400, 900), false}},
        CasoLugar{"RememberedMaximised",
                  QRect(0, 0, 1920, 1040),
                  LugarJanela{QRect(100, 80, 1400, 900), true},
                  {QRect(100, 80, 1400, 900), true}},
        // Left on a larger screen or further right: the same size, moved back inside.
        CasoLugar{"RememberedPastTheEdge",
                  QRect(0, 0, 1366, 728),
                  LugarJanela{QRect(900, 500, 1000, 600), false},
                  {QRect(358, 120, 1000, 600), false}},
        CasoLugar{"RememberedAboveTheTop",
                  QRect(0, 0, 1366, 728),
                  LugarJanela{QRect(50, -200, 1000, 600), false},
                  {QRect(50, 31, 1000, 600), false}},
        // Left larger than this screen holds: maximised, with a normal size that fits.
        CasoLugar{"RememberedTooLarge",
                  QRect(0, 0, 1366, 728),
                  LugarJanela{QRect(0, 0, 1600, 900), false},
                  {QRect(8, 31, 1350, 689), true}}),
    [](const testing::TestParamInfo<CasoLugar>& c) { return std::string(c.param.nome); });

class LugarNaJanela : public JanelaTeste {};

// The test screen is 1920 x 1080; what the window left is read back from the workstation's file.
TEST_F(LugarNaJanela, OpensInsideTheScreenAndAsItWasLeft) {
    escreverIni(iniPadrao());
    QTemporaryDir configuracao;
    const QString arquivo = QDir(configuracao.path()).filePath(QStringLiteral("janela.ini"));
    lugarJanela_ = arquivo;
    app::TfPrincipal& w = abrir();
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(tela.contains(w.frameGeometry())) << w.frameGeometry().y();
    EXPECT_EQ(w.centralWidget()->size(), QSize(1268, 772));
    EXPECT_FALSE(w.isMaximized());
    // Its controls fit what a 1366 x 768 screen leaves beside a 40-pixel task bar and the frame.
    const QSize menor = w.minimumSizeHint();
    EXPECT_LE(menor.width(), 1350);
    EXPECT_LE(menor.height(), 689);

    w.setGeometry(QRect(200, 150, 1300, 850));
    w.close();
    janela_.reset();
    // Kept on the workstation, not in norvo.ini, which every workstation shares.
    EXPECT_TRUE(QFile::exists(arquivo));
    QFile norvo(caminhoIni());
    ASSERT_TRUE(norvo.open(QIODevice::ReadOnly));
    EXPECT_FALSE(norvo.readAll().contains("Janela"));
    app::TfPrincipal& w2 = abrir();
    EXPECT_EQ(w2.geometry(), QRect(200, 150, 1300, 850));

    w2.showMaximized();
    w2.close();
    janela_.reset();
    app::TfPrincipal& w3 = abrir();
    EXPECT_TRUE(w3.isMaximized());
    // What "Restaurar" gives back.
    EXPECT_EQ(w3.normalGeometry(), QRect(200, 150, 1300, 850));
}

// The program itself on a 1366 x 768 screen: the whole window, status bar included, is on the screen.
TEST(ProgramaNaTela, OpensWithinA1366By768Screen) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString programa = pasta.filePath(QStringLiteral("vestrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTREL_PROGRAMA), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(pasta.filePath(QStringLiteral("norvo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FB]\r\nDatabase=" + testsupport::freshNorvoDatabase().toUtf8() +
              "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n");
    ini.close();
    const QString tela = pasta.filePath(QStringLiteral("tela.json"));
    ASSERT_TRUE(testsupport::escreverTelaOffscreen(tela, QSize(1366, 768)));

    QProcess vestrel;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + tela);
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
    vestrel.setProcessEnvironment(ambiente);
    vestrel.setProcessChannelMode(QProcess::MergedChannels);
    const QString foto = pasta.filePath(QStringLiteral("janela.png"));
    vestrel.start(programa, {QStringLiteral("--screenshot"), foto});
    ASSERT_TRUE(vestrel.waitForFinished(60000)) << vestrel.readAll().toStdString();
    ASSERT_EQ(vestrel.exitCode(), 0) << vestrel.readAll().toStdString();

    const QImage imagem(foto);
    ASSERT_FALSE(imagem.isNull());
    // Maximised: as wide as the screen, and no taller.
    EXPECT_GE(imagem.width(), 1300);
    EXPECT_LE(imagem.width(), 1366);
    EXPECT_LE(imagem.height(), 768);
}

}  // namespace
