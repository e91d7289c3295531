// A main connection lost while the window is open: the next use reports it, the one after attaches again,
// through the embedded engine and over TCP to a server of the test's own.
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "app/areastatus.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "janelateste.h"

namespace {

struct Ligacao {
    const char* nome;
    bool tcp;
};

void PrintTo(const Ligacao& l, std::ostream* os) {
    *os << l.nome;
}

std::string barra(app::TfPrincipal& w, const char* area) {
    return app::textoNaBarra(w.statusBar(), QString::fromLatin1(area)).toStdString();
}

class ConexaoPerdida : public JanelaTeste, public testing::WithParamInterface<Ligacao> {
protected:
    void TearDown() override { janela_.reset(); }  // detach before the server goes

    std::unique_ptr<testsupport::FirebirdServer> servidor_;
};

TEST_P(ConexaoPerdida, F5ShowsTheClientsTextAndTheNextF5ListsAgain) {
    db::ConnectionParams banco{banco_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}};
    if (GetParam().tcp) {
        servidor_ = std::make_unique<testsupport::FirebirdServer>();
        banco = {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
                 QStringLiteral("SYSDBA"),
                 testsupport::FirebirdServer::sysdbaPassword(),
                 {}};
    }
    escreverIni("[FB]\r\nDatabase=" + banco.database.toUtf8() +
                "\r\nUser=SYSDBA\r\nPassword=" + banco.password.toUtf8() + "\r\n");
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(idsListados().size(), 100) << prompts_.messages().join(u'\n').toStdString();

    // Another attachment throws every other one out, as an administrator would.
    {
        db::Connection outra;
        outra.configure(banco);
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
    EXPECT_FALSE(texto.contains(QStringLiteral("cursor"))) << texto.toStdString();  // the loss, not its echo
    EXPECT_FALSE(texto.contains(banco.password));
    EXPECT_FALSE(w.qryNfSaidaGrade->isOpen());
    EXPECT_FALSE(w.banco.isConnected());
    EXPECT_TRUE(w.isVisible());
    // The status bar says so until the next use attaches again.
    EXPECT_EQ(barra(w, "lblConexao"), "Sem conexão com o banco de dados");
    EXPECT_EQ(barra(w, "lblLista"), "");

    QTest::keyClick(w.edtpesquisa, Qt::Key_F5);
    EXPECT_EQ(prompts_.entries().size(), 1) << prompts_.entries().last().text.toStdString();
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_TRUE(w.banco.isConnected());
    EXPECT_EQ(barra(w, "lblConexao"), "Conectado ao banco de dados");
    EXPECT_EQ(barra(w, "lblLista"), "100 documentos mais recentes");
}

INSTANTIATE_TEST_SUITE_P(Ligacoes, ConexaoPerdida, testing::Values(Ligacao{"Embutida", false}, Ligacao{"Tcp", true}),
                         [](const testing::TestParamInfo<Ligacao>& l) { return std::string(l.param.nome); });

}  // namespace
