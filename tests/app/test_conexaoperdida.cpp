// A main connection lost while the window is open: the next use reports it, the one after attaches again.
#include <QLineEdit>
#include <QTest>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "janelateste.h"

namespace {

using ConexaoPerdida = JanelaTeste;

TEST_F(ConexaoPerdida, F5ShowsTheClientsTextAndTheNextF5ListsAgain) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(idsListados().size(), 100);

    // Another attachment throws every other one out, as an administrator would.
    {
        db::Connection outra;
        outra.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        db::Transaction t(outra, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        s.execute();
        s.release();
        t.commit();
    }

    QTest::keyClick(w.edtpesquisa, Qt::Key_F5);
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Error);
    const QString texto = prompts_.entries().first().text;
    EXPECT_FALSE(texto.isEmpty());
    EXPECT_FALSE(texto.contains(QStringLiteral("masterkey")));
    EXPECT_FALSE(w.qryNfSaidaGrade->isOpen());
    EXPECT_TRUE(w.isVisible());

    QTest::keyClick(w.edtpesquisa, Qt::Key_F5);
    EXPECT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_TRUE(w.banco.isConnected());
}

}  // namespace
