// A main connection lost while the window is open: the next use reports it, the one after attaches again,
// through the embedded engine and over TCP to a server of the test's own.
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include <firebird/Interface.h>
#include <ibase.h>

#include "app/areastatus.h"
#include "browser/marcacao.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/fbclient.h"
#include "db/worker.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "apoiobanco.h"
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

// The server's number for an attachment, as current_connection gives it inside it.
qint64 numeroConexao(const db::Connection& conexao) {
    const unsigned char pedido[] = {isc_info_attachment_id, isc_info_end};
    unsigned char resposta[16] = {};
    conexao.client().call([&](Firebird::ThrowStatusWrapper& st) {
        conexao.attachment()->getInfo(&st, sizeof pedido, pedido, sizeof resposta, resposta);
    });
    // The item, its length in two bytes, then the number, least significant byte first.
    EXPECT_EQ(resposta[0], isc_info_attachment_id);
    const int tamanho = resposta[1] | (resposta[2] << 8);
    qint64 numero = 0;
    for (int i = tamanho - 1; i >= 0; --i) numero = (numero << 8) | resposta[3 + i];
    return numero;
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
    testsupport::derrubarOutrasConexoes(banco);

    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5);
    ASSERT_EQ(prompts_.entries().size(), 1);
    EXPECT_EQ(prompts_.entries().first().icon, app::Icon::Error);
    const QString texto = prompts_.entries().first().text;
    // What happened and what it means for the list, in Portuguese; the client's own text below it.
    EXPECT_TRUE(texto.startsWith(QStringLiteral(
        "A lista de documentos não foi atualizada e fica vazia até a próxima pesquisa. A conexão com o banco de "
        "dados foi perdida; a próxima operação conecta de novo.\n\n")))
        << texto.toStdString();
    EXPECT_FALSE(texto.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty()) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("cursor"))) << texto.toStdString();  // the loss, not its echo
    EXPECT_FALSE(texto.contains(banco.password));
    EXPECT_FALSE(listaDaGrade(w, "DBGrid1")->isOpen());
    // The list reads on its worker's attachment: that is the one that met the loss.
    EXPECT_TRUE(w.trabalhadorDasListas()->connectionLost());
    EXPECT_TRUE(w.isVisible());
    // The status bar says so until the next use attaches again.
    EXPECT_EQ(barra(w, "lblConexao"), "Sem conexão com o banco de dados");
    EXPECT_EQ(barra(w, "lblLista"), "");

    QTest::keyClick(controle<QLineEdit>(w, "edtpesquisa"), Qt::Key_F5);
    EXPECT_EQ(prompts_.entries().size(), 1) << prompts_.entries().last().text.toStdString();
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_FALSE(w.trabalhadorDasListas()->connectionLost());
    EXPECT_EQ(barra(w, "lblConexao"), "Conectado ao banco de dados");
    EXPECT_EQ(barra(w, "lblLista"), "100 documentos mais recentes");
}

INSTANTIATE_TEST_SUITE_P(Ligacoes, ConexaoPerdida, testing::Values(Ligacao{"Embutida", false}, Ligacao{"Tcp", true}),
                         [](const testing::TestParamInfo<Ligacao>& l) { return std::string(l.param.nome); });

// The server throws attachments out between two commands: the main one alone, or every one. No
// command reports a failure after its write was committed, the first one that meets the loss of its own
// attachment says so and records nothing, and the next one attaches again.
struct Perda {
    const char* nome;
    bool todas;  // every attachment, the second connection's among them; otherwise the main one alone
};

void PrintTo(const Perda& p, std::ostream* os) {
    *os << p.nome;
}

class EscritaAposPerda : public JanelaTeste, public testing::WithParamInterface<Perda> {
protected:
    void TearDown() override { janela_.reset(); }

    qint64 valor(const QString& sql) { return testsupport::inteiro(banco, sql); }

    void executar(const QString& sql) {
        db::Connection c;
        c.configure(banco);
        db::Transaction t(c, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(sql);
        s.execute();
        s.release();
        t.commit();
    }

    void marcar(qint64 id) {
        db::DataSet& lista = *listaDaGrade(janela(), "DBGrid1");
        ASSERT_TRUE(
            lista.locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")}, {id, QStringLiteral("GR")}));
        QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton12"), Qt::LeftButton);
    }

    std::unique_ptr<testsupport::FirebirdServer> servidor_;
    db::ConnectionParams banco;
};

TEST_P(EscritaAposPerda, MarcarAndIndexarRecordOnceAndSayWhatHappened) {
    servidor_ = std::make_unique<testsupport::FirebirdServer>();
    banco = {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
             QStringLiteral("SYSDBA"),
             testsupport::FirebirdServer::sysdbaPassword(),
             {}};
    escreverIni("[FB]\r\nDatabase=" + banco.database.toUtf8() +
                "\r\nUser=SYSDBA\r\nPassword=" + banco.password.toUtf8() + "\r\n");
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(idsListados().size(), 100) << prompts_.messages().join(u'\n').toStdString();
    const qint64 principal = numeroConexao(w.conexaoBanco());
    executar(GetParam().todas
                 ? QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection")
                 : QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(principal));

    marcar(120);
    if (GetParam().todas) {
        ASSERT_EQ(prompts_.entries().size(), 1);
        const QString texto = prompts_.entries()[0].text;
        EXPECT_EQ(prompts_.entries()[0].icon, app::Icon::Error);
        EXPECT_TRUE(
            texto.startsWith(QStringLiteral("Marcação cancelada: nada foi gravado. A conexão com o banco de "
                                            "dados foi perdida; a próxima operação conecta de novo.\n\n")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(banco.password));
        EXPECT_EQ(valor(QStringLiteral("select marcado_zr from tb_nfvenda where id_nfvenda = 120")), 0);
        prompts_.clear();
        marcar(120);
    }
    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select marcado_zr from tb_nfvenda where id_nfvenda = 120")), 1);
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->asInteger(QStringLiteral("ID_NFVENDA")), 120);
    EXPECT_TRUE(browser::documentoMarcado(*listaDaGrade(w, "DBGrid1"), listaDaGrade(w, "DBGrid1")->currentRow()));

    // Documents 110, 112 and 120: one index, told once.
    prompts_.setNextAnswer(true);
    prompts_.setNextInput(QStringLiteral("Depois da queda"));
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages(), QStringList{QStringLiteral("Produtos indexados com sucesso.")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 3);
    prompts_.clear();
    marcar(121);
    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select marcado_zr from tb_nfvenda where id_nfvenda = 121")), 1);
}

INSTANTIATE_TEST_SUITE_P(Perdas, EscritaAposPerda,
                         testing::Values(Perda{"MainAttachment", false}, Perda{"EveryAttachment", true}),
                         [](const testing::TestParamInfo<Perda>& p) { return std::string(p.param.nome); });

}  // namespace
