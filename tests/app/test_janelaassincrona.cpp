// The window while its lists are read on workers: a tick of the automatic pass that comes while the list
// is still being read starts no second reading, and a window closed while a worker's statement runs ends
// it at the server and leaves no attachment behind (over TCP, to a server of the test's own), and a key
// typed on a look-up tab while its query runs shows at once.
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <future>
#include <memory>

#include "apoiobanco.h"
#include "db/asyncopener.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/rows.h"
#include "db/statement.h"
#include "db/statementcache.h"
#include "db/transaction.h"
#include "db/worker.h"
#include "firebirdserver.h"
#include "janelateste.h"
#include "printing/impressao.h"

namespace {

// Long enough that only a cancel ends it: every combination of four system tables' rows.
const QString kSemFim = QStringLiteral("select count(*) from rdb$fields a, rdb$fields b, rdb$fields c, rdb$fields d");

class JanelaAssincrona : public JanelaTeste {
protected:
    JanelaAssincrona() {
        // The window goes on without the rows: they come in with the event loop.
        esperaListas_ = std::chrono::milliseconds(0);
    }
    void TearDown() override { janela_.reset(); }  // detach before the server goes

    db::ConnectionParams parametros_;
    std::unique_ptr<testsupport::FirebirdServer> servidor_;

    void abrirNoServidor() {
        servidor_ = std::make_unique<testsupport::FirebirdServer>();
        parametros_ = {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
                       QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}};
        escreverIni("[FB]\r\nDatabase=" + parametros_.database.toUtf8() +
                    "\r\nUser=SYSDBA\r\nPassword=" + parametros_.password.toUtf8() + "\r\n");
        abrir();
        janela().esperarListas();
    }

    // A count read through an attachment of its own.
    qint64 contar(const QString& sql) { return testsupport::inteiro(parametros_, sql); }

    void esperarExecutando(const QString& texto) {
        const QString sql = QStringLiteral("select count(*) from mon$statements where mon$state = 1 and "
                                           "mon$sql_text = '%1'")
                                .arg(texto);
        while (contar(sql) == 0) QThread::msleep(20);
    }
};

TEST_F(JanelaAssincrona, ATickWhileTheListIsStillBeingReadStartsNoSecondReading) {
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
    {
        // Nothing waits to be printed: each pass reads the list once and ends.
        db::Connection outra;
        outra.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
        db::Transaction t(outra, db::Transaction::Kind::Default);
        for (const char* sql : {"update tb_nfvenda set statusimp = 1", "update tb_pedido_venda set statusimp = 1"}) {
            db::Statement s(t);
            s.setSql(QString::fromLatin1(sql));
            s.execute();
        }
        t.commit();
    }
    app::TfPrincipal& w = abrir();
    controle<QTimer>(w, "Timer1")->stop();
    w.esperarListas();
    const quint64 antes = listaDaGrade(w, "DBGrid1")->openCount();

    // The worker is held, so the pass's reading is still on its way when the next ticks come.
    std::promise<void> solta;
    w.trabalhadorDasListas()->post([f = solta.get_future().share()](db::Worker::Context&) { f.wait(); }, {});
    esgotar(controle<QTimer>(w, "Timer1"));
    EXPECT_TRUE(w.impressao().passando());
    esgotar(controle<QTimer>(w, "Timer1"));
    esgotar(controle<QTimer>(w, "Timer1"));
    solta.set_value();
    while (w.impressao().passando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.esperarListas();
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->openCount(), antes + 1);
    EXPECT_EQ(idsListados().size(), 100);
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
}

TEST_F(JanelaAssincrona, ClosingTheWindowDuringAWorkersStatementEndsItAndLeavesNoAttachment) {
    abrirNoServidor();
    ASSERT_EQ(idsListados().size(), 100) << prompts_.messages().join(u'\n').toStdString();
    bool entregue = false;
    janela().trabalhadorDasListas()->post(
        [](db::Worker::Context& c) {
            db::Rows linhas;
            c.statements().fetch(kSemFim, {}, linhas);
        },
        {[&entregue] { entregue = true; }, [&entregue](std::exception_ptr) { entregue = true; }});
    esperarExecutando(kSemFim);

    janela_.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(entregue);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0 and "
                                    "mon$attachment_id <> current_connection")),
              0);
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
}

// The rows come with the event loop, so the query of "ca" is still on its way when "b" is typed: the key
// shows and starts the pause again without waiting for it, and once the pause ends the rows shown are
// those of "cab", never the older text's.
TEST_F(JanelaAssincrona, AKeyTypedWhileALookUpRunsShowsAtOnceAndTheNewestTextsRowsAreShown) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    w.esperarListas();
    mostrarAba(controle<QWidget>(w, "TabSheet3"));
    QTimer* pausa = controle<QTimer>(w, "TimerPesquisa");
    QLineEdit* eco = controle<QLineEdit>(w, "edtpesquisaproduto");
    const db::AsyncOpener& abridor = w.abridorPesquisaProdutos();
    db::DataSet* produtos = listaDaGrade(w, "DBGrid4");

    for (const Qt::Key k : {Qt::Key_C, Qt::Key_A}) QTest::keyClick(alvoTeclado(), k);
    ASSERT_TRUE(pausa->isActive());
    disparar(pausa);
    ASSERT_TRUE(abridor.pending()) << "the look-up was read on the window's thread";
    const quint64 aberturas = produtos->openCount();

    QTest::keyClick(alvoTeclado(), Qt::Key_B);
    EXPECT_TRUE(abridor.pending()) << "the key waited for the query";
    EXPECT_EQ(eco->text(), QStringLiteral("Pesquisa: cab"));
    EXPECT_TRUE(pausa->isActive());
    EXPECT_EQ(produtos->openCount(), aberturas) << "the older text's rows came in before the key showed";

    disparar(pausa);
    w.esperarListas();
    QCoreApplication::processEvents();
    EXPECT_FALSE(abridor.pending());
    EXPECT_EQ(w.textoPesquisaProdutos(), QStringLiteral("cab"));
    // Every product whose name or description says "cab" (four in the test database), and no other.
    ASSERT_EQ(produtos->rowCount(), 4);
    const int nome = produtos->requireField(QStringLiteral("NOME"));
    const int descricao = produtos->requireField(QStringLiteral("DESC_CMPL"));
    for (int r = 0; r < produtos->rowCount(); ++r)
        EXPECT_TRUE(produtos->asString(r, nome).contains(QStringLiteral("CAB")) ||
                    produtos->asString(r, descricao).contains(QStringLiteral("CAB")))
            << produtos->asString(r, nome).toStdString();
    EXPECT_TRUE(prompts_.messages().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
}

}  // namespace
