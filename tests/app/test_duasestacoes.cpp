// Two workstations with automatic printing on, each with its own connections over TCP to one server:
// every new document is printed by exactly one of them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/tfprincipal.h"
#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "janelateste.h"
#include "printing/saidarelatorio.h"
#include "report/report.h"
#include "scriptedprompts.h"

namespace {

// Keeps the name of every job; a job takes a moment to go out, and the window's loop runs meanwhile,
// as it does while a print dialog waits or a print is spooled.
struct Spool : printing::SaidaRelatorio {
    // The list is held by reference, not copied: both workstations get the fixture's one list, so
    // a document printed by either lands in the same place and a double print shows as a repeated
    // name.
    explicit Spool(QStringList& trabalhos) : trabalhos_(trabalhos) {}
    void visualizar(report::Report&) override {}
    // The name is recorded before the pause, and qWait lets timers fire while the job is still
    // going out. This gives the other workstation's timer, or this window's own next tick, the
    // chance to pick up the same document mid-print.
    printing::Envio imprimir(report::Report& r) override {
        trabalhos_ << r.documentName();
        QTest::qWait(2);
        return {printing::Envio::Resultado::Enviado, QStringLiteral("PDF")};
    }
    QStringList& trabalhos_;
};

// One workstation: its own folder with its own norvo.ini, prompts, spool and window. The window is
// declared last so it is destroyed first, before the prompts and spool it was given pointers to.
struct Estacao {
    Estacao(const QString& database, QStringList& trabalhos) : spool(trabalhos) {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("norvo.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini must be on disk before the window is built, because the window takes its
        // settings from pastaPrograma; Imp=1 is what the test later checks as CheckBox2 ticked,
        // with Timer1 running.
        ini.write("[FB]\r\nDatabase=" + database.toUtf8() +
                  "\r\nUser=SYSDBA\r\nPassword=" + testsupport::FirebirdServer::sysdbaPassword().toUtf8() +
                  "\r\n[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\nImp=1\r\n");
        ini.close();
        app::TfPrincipal::Opcoes opcoes;
        opcoes.pastaPrograma = pasta.path();
        opcoes.prompts = &prompts;
        opcoes.pastaRel = QStringLiteral(VESTREL_REL_DIR);
        opcoes.saida = &spool;
        janela = std::make_unique<app::TfPrincipal>(opcoes);
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    }

    QTemporaryDir pasta;
    app::ScriptedPrompts prompts;
    Spool spool;
    std::unique_ptr<app::TfPrincipal> janela;
};

// Documents arrive in rajadas bursts of porRajada each.
struct CasoChegada {
    const char* nome;
    int rajadas;
    int porRajada;
};

void PrintTo(const CasoChegada& c, std::ostream* os) {
    *os << c.nome;
}

class DuasEstacoes : public testing::TestWithParam<CasoChegada> {
protected:
    void SetUp() override {
        servidor_ = std::make_unique<testsupport::FirebirdServer>();
        database_ = servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb")));
        // Only the new documents are waiting.
        executarComoNorvo({QStringLiteral("update tb_nfvenda set statusimp = 1"),
                           QStringLiteral("update tb_pedido_venda set statusimp = 1")});
    }
    void TearDown() override {
        estacoes_.clear();  // detach before the server goes
    }

    // Every command of the list runs in one transaction with one commit, so a whole burst becomes
    // visible to both workstations at the same moment.
    void executarComoNorvo(const QStringList& comandos) {
        db::Connection norvo;
        norvo.configure({database_, QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}});
        db::Transaction t(norvo, db::Transaction::Kind::Default);
        for (const QString& sql : comandos) {
            db::Statement s(t);
            s.setSql(sql);
            s.execute();
        }
        t.commit();
    }

    std::unique_ptr<testsupport::FirebirdServer> servidor_;
    QString database_;
    QStringList trabalhos_;
    std::vector<std::unique_ptr<Estacao>> estacoes_;
};

TEST_P(DuasEstacoes, EachNewDocumentIsPrintedOnce) {
    const CasoChegada& c = GetParam();
    // Both stations append to the same trabalhos_. A 10 ms interval instead of the usual 5000
    // makes the two timers' passes overlap many times while a burst is handled.
    for (int i = 0; i < 2; ++i) {
        estacoes_.push_back(std::make_unique<Estacao>(database_, trabalhos_));
        app::TfPrincipal& w = *estacoes_.back()->janela;
        ASSERT_TRUE(controle<QCheckBox>(w, "CheckBox2")->isChecked())
            << estacoes_.back()->prompts.messages().join(u'\n').toStdString();
        controle<QTimer>(w, "Timer1")->setInterval(10);
    }

    QStringList esperados;
    for (int r = 0; r < c.rajadas; ++r) {
        QStringList novos;
        for (int k = 0; k < c.porRajada; ++k) {
            // Numbers run on across bursts. With the only case, 1 burst of 30, r is 0 and k runs 0
            // to 29, giving 3000 to 3029.
            const int numero = 3000 + r * c.porRajada + k;
            esperados << QStringLiteral("Pedido %1").arg(numero);
            novos << QStringLiteral(
                         "insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente, id_natope, "
                         "id_vendedor, id_fmapgto, id_parcela) values (null, %1, 'GR', '2026-03-21', 2, 1, 1, 1, 1)")
                         .arg(numero);
        }
        executarComoNorvo(novos);
        const auto todosSairam = [&] {
            for (const QString& e : esperados)
                if (!trabalhos_.contains(e)) return false;
            return true;
        };
        // Waits at most 3000 × 10 ms, about 30 seconds. Running out of time fails nothing here;
        // the missing documents show up in the counts below.
        for (int i = 0; i < 3000 && !todosSairam(); ++i) QTest::qWait(10);
    }
    QTest::qWait(300);  // more passes on both sides find nothing left
    // With the timers stopped, no job can be added while the list is counted.
    for (const auto& e : estacoes_) controle<QTimer>(*e->janela, "Timer1")->stop();

    // Every expected document starts at 0, so one never printed still counts, as a document with 0
    // jobs. A name that was not expected adds a key of its own, which the size check catches.
    QMap<QString, int> porDocumento;
    for (const QString& e : esperados) porDocumento[e] = 0;
    for (const QString& t : trabalhos_) ++porDocumento[t];
    QMap<int, int> histograma;  // jobs per document -> documents
    for (int n : porDocumento) ++histograma[n];
    QStringList resumo;
    for (auto h = histograma.cbegin(); h != histograma.cend(); ++h)
        resumo << QStringLiteral("%1 document(s) with %2 job(s)").arg(h.value()).arg(h.key());
    // Exactly one job for each of the 30 documents: {1: 30}. One document printed twice would
    // instead give {1: 29, 2: 1}.
    EXPECT_EQ(histograma, (QMap<int, int>{{1, int(esperados.size())}})) << resumo.join(u", ").toStdString();
    EXPECT_EQ(porDocumento.size(), esperados.size());  // nothing else was printed
    for (const auto& e : estacoes_)
        EXPECT_TRUE(e->prompts.entries().isEmpty()) << e->prompts.messages().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Chegadas, DuasEstacoes, testing::Values(CasoChegada{"one_burst_of_30", 1, 30}),
                         [](const testing::TestParamInfo<CasoChegada>& c) { return std::string(c.param.nome); });

}  // namespace
