// The Qt message boxes as the operator sees them: empty title, the given icon, the given buttons, and
// Qt's own button texts in Portuguese under Brazilian settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include "app/qtprompts.h"
#include "app/traducoes.h"

namespace {

// What the open box showed, copied before it is answered; the prompt call has returned by the time
// the test reads it.
struct CaixaVista {
    QString titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QString texto;
    QStringList botoes;
};

class CaixasQt : public testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // A null result means the translation could not be loaded, which the Portuguese test below
        // turns into a failure.
        traducao_ = app::carregarTraducoes(*QApplication::instance());
    }
    // Removes and deletes the translator and puts back the C locale, so later tests see Qt's
    // untranslated texts again.
    void TearDown() override {
        if (traducao_) {
            QCoreApplication::removeTranslator(traducao_);
            delete traducao_;
        }
        QLocale::setDefault(QLocale::c());
    }

    // Looks at the box once it is open and presses `resposta`.
    void responder(QMessageBox::StandardButton resposta) {
        // The prompt call blocks in the box's own event loop, so this zero-delay timer must be
        // queued before that call; it then fires inside that loop with the box already open.
        QTimer::singleShot(0, [this, resposta] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                ADD_FAILURE() << "no message box";
                return;
            }
            vista_.titulo = caixa->windowTitle();
            vista_.icone = caixa->icon();
            vista_.texto = caixa->text();
            // Buttons are sorted so the comparison does not depend on the order the box lays them
            // out.
            for (QAbstractButton* b : caixa->buttons()) vista_.botoes.append(b->text());
            vista_.botoes.sort();
            // Clicking ends the box's loop, and the prompt returns what this button means.
            caixa->button(resposta)->click();
        });
    }

    QTranslator* traducao_ = nullptr;
    CaixaVista vista_;
    // Declared before prompts_, so the window exists when prompts_ takes its address and is
    // destroyed after it.
    QWidget janela_;
    app::QtPrompts prompts_{&janela_};
};

TEST_F(CaixasQt, AQuestionHasAWarningIconYesAndNoInPortugueseAndNoTitle) {
    ASSERT_NE(traducao_, nullptr) << "qtbase_pt_BR not installed";
    responder(QMessageBox::No);
    EXPECT_FALSE(prompts_.question(app::Icon::Warning, QStringLiteral("Deseja Sair?")));
    EXPECT_TRUE(vista_.titulo.isEmpty());
    EXPECT_EQ(vista_.icone, QMessageBox::Warning);
    EXPECT_EQ(vista_.texto, QStringLiteral("Deseja Sair?"));
    // Sorted, "&Não" comes before "&Sim".
    EXPECT_EQ(vista_.botoes, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));

    // vista_ is not cleared and keeps appending buttons, so this second box is checked only by its
    // answer.
    responder(QMessageBox::Yes);
    EXPECT_TRUE(prompts_.question(app::Icon::Warning, QStringLiteral("Deseja Sair?")));
}

TEST_F(CaixasQt, AnErrorHasAnErrorIconAndOnlyOk) {
    responder(QMessageBox::Ok);
    prompts_.message(app::Icon::Error, QStringLiteral("Unable to write to /x/norvo.ini"));
    EXPECT_TRUE(vista_.titulo.isEmpty());
    EXPECT_EQ(vista_.icone, QMessageBox::Critical);
    EXPECT_EQ(vista_.texto, QStringLiteral("Unable to write to /x/norvo.ini"));
    EXPECT_EQ(vista_.botoes, QStringList{QStringLiteral("OK")});
}

}  // namespace
