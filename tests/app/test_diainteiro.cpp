// A whole day beside Norvo on a shared server: the window's reads and writes must not hold back the
// server's garbage collection of old record versions, which every workstation of the shop pays for.
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "janelateste.h"
#include "printing/saidarelatorio.h"
#include "report/report.h"

namespace {

// Prints go nowhere; only that they happened matters here.
struct SemPapel : printing::SaidaRelatorio {
    void visualizar(report::Report&) override {}
    printing::Envio imprimir(report::Report&) override {
        ++impressos;
        return {};
    }
    int impressos = 0;
};

struct Contadores {
    qint64 oldestSnapshot = 0;
    qint64 nextTransaction = 0;
};

class DiaInteiro : public JanelaTeste {
protected:
    DiaInteiro() { saida_ = &saida; }
    void TearDown() override { janela_.reset(); }

    // The database's counters as any other attachment sees them.
    Contadores contadores() {
        db::Connection c;
        c.configure(banco);
        db::Transaction t(c, db::Transaction::Kind::Default);
        db::DataSet d(t);
        d.setSql(QStringLiteral("select mon$oldest_snapshot, mon$next_transaction from mon$database"));
        d.open();
        return {d.asInteger(0, 0), d.asInteger(0, 1)};
    }

    SemPapel saida;
    std::unique_ptr<testsupport::FirebirdServer> servidor_;
    db::ConnectionParams banco;
};

TEST_F(DiaInteiro, ListsAndStatusWritesLetTheOldestSnapshotAdvance) {
    servidor_ = std::make_unique<testsupport::FirebirdServer>();
    banco = {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
             QStringLiteral("SYSDBA"),
             testsupport::FirebirdServer::sysdbaPassword(),
             {}};
    escreverIni("[FB]\r\nDatabase=" + banco.database.toUtf8() +
                "\r\nUser=SYSDBA\r\nPassword=" + banco.password.toUtf8() + "\r\n[Config]\r\nZR_MOD_Pedido=Grande\r\n");
    app::TfPrincipal& w = abrir();
    ASSERT_EQ(idsListados().size(), 100) << prompts_.messages().join(u'\n').toStdString();

    const Contadores antes = contadores();
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButton4"), Qt::LeftButton);  // F5 - Atualizar
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButton2"),
                          Qt::LeftButton);  // Imprimir: prints, then records the status
        QTest::mouseClick(controle<QToolButton>(w, "SpeedButton12"), Qt::LeftButton);  // Marcar
    }
    ASSERT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
    ASSERT_EQ(saida.impressos, 10);
    const Contadores depois = contadores();
    std::printf("oldest snapshot %lld -> %lld, next transaction %lld -> %lld\n", antes.oldestSnapshot,
                depois.oldestSnapshot, antes.nextTransaction, depois.nextTransaction);

    // Every transaction that had started before the run has ended, or holds nothing back.
    EXPECT_GE(depois.oldestSnapshot, antes.nextTransaction);
    EXPECT_GT(depois.nextTransaction, antes.nextTransaction + 10);
}

}  // namespace
