// The window's keys: F5 anywhere, Esc asking before leaving, Enter in the search box, and every other
// key going on to the control that has the focus.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "db/dataset.h"
#include "janelateste.h"

namespace {

// Counts the key presses a control receives.
class EspiaTeclas : public QObject {
public:
    // Parented to the control, so it is deleted with it.
    explicit EspiaTeclas(QWidget* alvo) : QObject(alvo) { alvo->installEventFilter(this); }
    int recebidas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Counts presses only; returning false lets every key still reach the control.
        if (e->type() == QEvent::KeyPress) ++recebidas;
        return false;
    }
};

class Teclas : public JanelaTeste {
protected:
    // Each test starts with the window open and the focus in the search box.
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
        ASSERT_EQ(janela().focusWidget(), controle<QLineEdit>(janela(), "edtpesquisa"));
    }
};

class F5 : public Teclas, public testing::WithParamInterface<Qt::KeyboardModifiers> {};

TEST_P(F5, ReopensTheListOnceWhateverTheModifiers) {
    app::TfPrincipal& w = janela();
    // openCount goes up once per reopening, so a doubled F5 would show as +2.
    const quint64 antes = listaDaGrade(w, "DBGrid1")->openCount();
    // The search box does not want F5 and Qt offers it to the box's parents: still one reopening.
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5, GetParam());
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), antes + 1);
    // A full reopening lists 100 ids.
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_TRUE(prompts_.entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Teclas, F5,
                         testing::Values(Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier),
                         [](const testing::TestParamInfo<Qt::KeyboardModifiers>& caso) {
                             // Names the cases by modifier; NoModifier falls to the default and is
                             // named Plain.
                             switch (caso.param.toInt()) {
                                 case Qt::ShiftModifier:
                                     return std::string("Shift");
                                 case Qt::ControlModifier:
                                     return std::string("Ctrl");
                                 case Qt::AltModifier:
                                     return std::string("Alt");
                                 default:
                                     return std::string("Plain");
                             }
                         });

TEST_F(Teclas, F5OnProdutosReopensTheDocumentListThoughTheTopBarIsDisabled) {
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    // The top bar is disabled on Produtos, yet F5 still reaches the document list.
    ASSERT_FALSE(controle<QFrame>(w, "p1")->isEnabled());
    const quint64 antes = listaDaGrade(w, "DBGrid1")->openCount();
    QTest::keyClick(alvoTeclado(), Qt::Key_F5);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), antes + 1);
    EXPECT_EQ(idsListados().size(), 100);
}

TEST_F(Teclas, F5AfterTypingWithoutSearchingRepeatsThePreviousSearch) {
    app::TfPrincipal& w = janela();
    // 2125 finds document 125 once Return is pressed.
    QTest::keyClicks(controle<QLineEdit>(w, "edtpesquisa"), QStringLiteral("2125"));
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_Return);
    ASSERT_EQ(idsListados(), QList<qint64>{125});

    controle<QLineEdit>(w, "edtpesquisa")->clear();
    QTest::keyClicks(controle<QLineEdit>(w, "edtpesquisa"), QStringLiteral("5128"));
    // 5128 is typed but never searched, so F5 repeats the last search sent, not the text in the
    // box.
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5);
    EXPECT_EQ(idsListados(), QList<qint64>{125});
}

TEST_F(Teclas, EnterInTheSearchBoxSearchesAndOtherKeysReachTheBox) {
    app::TfPrincipal& w = janela();
    EspiaTeclas espia(controle<QLineEdit>(w, "edtpesquisa"));
    QTest::keyClicks(controle<QLineEdit>(w, "edtpesquisa"), QStringLiteral("2125"));
    EXPECT_EQ(controle<QLineEdit>(w, "edtpesquisa")->text(), QStringLiteral("2125"));
    // Four characters typed, four presses received: the window lets ordinary keys through.
    EXPECT_EQ(espia.recebidas, 4);
    const quint64 antes = listaDaGrade(w, "DBGrid1")->openCount();
    // Key_Enter is the keypad key, where the other tests use Return; both search.
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_Enter);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), antes + 1);
    EXPECT_EQ(idsListados(), QList<qint64>{125});
    EXPECT_TRUE(prompts_.entries().isEmpty());
}

TEST_F(Teclas, EscAnsweredNoKeepsTheWindowAndTheKeyGoesNoFurther) {
    app::TfPrincipal& w = janela();
    EspiaTeclas espia(controle<QLineEdit>(w, "edtpesquisa"));
    prompts_.setNextAnswer(false);
    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_Escape);

    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries().first().kind, app::ScriptedPrompts::Kind::Question);
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Warning);
    EXPECT_EQ(prompts_.entries().first().text, QStringLiteral("Deseja Sair?"));
    EXPECT_TRUE(w.isVisible());
    // Esc is taken before the box, so the box gets no press at all.
    EXPECT_EQ(espia.recebidas, 0);
}

TEST_F(Teclas, EscAnsweredNoOnProdutosLeavesTheTypeAheadAlone) {
    app::TfPrincipal& w = janela();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    QWidget* alvo = alvoTeclado();
    EspiaTeclas espia(alvo);
    prompts_.setNextAnswer(false);
    QTest::keyClick(alvo, Qt::Key_Escape);

    EXPECT_EQ(prompts_.entries().size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(espia.recebidas, 0);
    // Esc types nothing into the products search and does not start its timer.
    EXPECT_TRUE(controle<QLineEdit>(w, "edtpesquisaproduto")->text().isEmpty());
    EXPECT_FALSE(controle<QTimer>(w, "TimerPesquisa")->isActive());
}

TEST_F(Teclas, EscAnsweredYesClosesTheWindow) {
    app::TfPrincipal& w = janela();
    prompts_.setNextAnswer(true);
    QTest::keyClick(alvoTeclado(), Qt::Key_Escape);
    EXPECT_EQ(prompts_.entries().size(), 1);
    // Answering yes closes the window.
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
