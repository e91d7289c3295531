// The two printing check boxes: each click saves the box, and "Impressão Automática" runs Timer1.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "janelateste.h"

namespace {

class Caixas : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }
};

TEST_F(Caixas, ImpressaoAutomaticaIsSavedAndRunsTheTimerWhileTicked) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox2"), Qt::LeftButton);
    EXPECT_TRUE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("Imp")), QStringLiteral("1"));
    EXPECT_TRUE(controle<QTimer>(w, "Timer1")->isActive());
    // Its first run comes a full interval later.
    EXPECT_EQ(controle<QTimer>(w, "Timer1")->interval(), 5000);
    EXPECT_GT(controle<QTimer>(w, "Timer1")->remainingTime(), 4000);

    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox2"), Qt::LeftButton);
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("Imp")), QStringLiteral("0"));
    EXPECT_FALSE(controle<QTimer>(w, "Timer1")->isActive());
    // Only the question about the documents already waiting, which the first tick asked.
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
}

TEST_F(Caixas, SelecionarImpressoraIsSavedAndLeavesTheTimerAlone) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("ImpSelecao")), QStringLiteral("1"));
    EXPECT_FALSE(controle<QTimer>(w, "Timer1")->isActive());
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("ImpSelecao")), QStringLiteral("0"));
    // The rest of the file is as it was.
    EXPECT_EQ(lerIni(QStringLiteral("FB"), QStringLiteral("Database")), banco_);
}

TEST_F(Caixas, ASavedStateSurvivesARestart) {
    QTest::mouseClick(controle<QCheckBox>(janela(), "CheckBox2"), Qt::LeftButton);
    janela_.reset();
    app::TfPrincipal& w = abrir();
    EXPECT_TRUE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_TRUE(controle<QTimer>(w, "Timer1")->isActive());
}

TEST_F(Caixas, ARefusedWriteIsShownAndTheTimerKeepsItsState) {
    app::TfPrincipal& w = janela();
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox2"), Qt::LeftButton);
    ASSERT_TRUE(controle<QTimer>(w, "Timer1")->isActive());

    // Tests run as root, so a read-only file would still be written: a folder in its place is not.
    ASSERT_TRUE(QFile::remove(caminhoIni()));
    ASSERT_TRUE(QDir().mkdir(caminhoIni()));
    QTest::mouseClick(controle<QCheckBox>(w, "CheckBox2"), Qt::LeftButton);

    EXPECT_EQ(prompts_.messages(),
              QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(caminhoIni())});
    EXPECT_EQ(prompts_.entries().last().icon, app::Icon::Error);
    EXPECT_FALSE(controle<QCheckBox>(w, "CheckBox2")->isChecked());
    EXPECT_TRUE(controle<QTimer>(w, "Timer1")->isActive());
    // The window is still usable.
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5);
    EXPECT_EQ(idsListados().size(), 100);
}

}  // namespace
