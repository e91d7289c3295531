// Index creation on the fixture database: which rows are taken, what each item row holds, and what
// stays when the walk stops.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "apoiobanco.h"
#include "apoioindices.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "indexing/consultasindices.h"
#include "indexing/indexacao.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

using apoio::inteiro;
using apoio::LinhaIndice;
using indexing::FimIndexacao;
using indexing::kFiltroSemIndexar;
using indexing::kFiltroTodos;

// The fixture holds indexes 1 and 2; the next one gets 3.
constexpr qint64 kNovoIndice = 3;

// Fixture over a fresh copy of the fixture database with three attachments: `banco` reads the
// document list, `FDConnection1` reads the index lists and is handed to indexar, and `apoio_` sets
// up and checks rows outside both.
class Indexacao : public testing::Test {
protected:
    Indexacao() : Indexacao({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}) {}

    // Every attachment gets the same parameters; the lists are configured by the program's own
    // setup functions, and the index list is opened before any test runs.
    explicit Indexacao(const db::ConnectionParams& p) {
        banco.configure(p);
        FDConnection1.configure(p);
        apoio_.configure(p);
        browser::configurarListaDocumentos(lista);
        indexing::configurarListasIndices(FDQuery1, FDQuery2, FDQuery3);
        FDQuery1.open();
    }

    // Closing first lets the new SQL take effect; each call reopens the list once, so tests take
    // openCount baselines after listing.
    void listar(const QString& sql) {
        lista.close();
        lista.setSql(sql);
        lista.open();
    }

    // The same connection and data sets the test inspects are handed over, so reopenings and
    // current rows can be checked on them afterwards.
    indexing::ResultadoIndexacao indexar(const QString& descricao, int filtro) {
        return indexing::indexar({FDConnection1, lista, FDQuery1}, descricao, filtro);
    }

    void executar(const QString& sql) { apoio::executar(apoio_, sql); }
    qint64 valor(const QString& sql) { return inteiro(apoio_, sql); }
    QList<LinhaIndice> linhas(qint64 indice) { return apoio::linhasDoIndice(apoio_, indice); }

    // What each item of these documents should give, computed by the database from the items: the
    // quantity and the unit price at two places, and the total as their product.
    QList<LinhaIndice> linhasDosItens(const QString& documentos) { return linhasDosItensEm(apoio_, documentos); }

    // Static so tests can pass an attachment of their own. Items of zero quantity are left out.
    // For 3 units at a total of 10 with no charges: unit 10 / 3 = 3.33, total 3.00 × 3.33 = 9.99,
    // not 10.
    static QList<LinhaIndice> linhasDosItensEm(db::Connection& conexao, const QString& documentos) {
        const QString unitario = QStringLiteral(
            "cast((vlr_total + vlr_frete + vlr_seguro + vlr_despesa - vlr_desc) / qtd_item as numeric(18,2))");
        return apoio::linhas(conexao, QStringLiteral("select id_identificador, cast(qtd_item as numeric(18,2)), %1, "
                                                     "cast(cast(qtd_item as numeric(18,2)) * %1 as numeric(18,2)) "
                                                     "from tb_nfv_item where qtd_item <> 0 and id_nfvenda in (%2)")
                                          .arg(unitario, documentos));
    }

    // True gives the rows of kind OR, false every other row, both in the list's order.
    QList<qint64> idsListados(bool ordens) {
        QList<qint64> ids;
        for (int r = 0; r < lista.rowCount(); ++r)
            if ((lista.asString(r, lista.fieldIndex(QStringLiteral("FIM"))) == QLatin1String("OR")) == ordens)
                ids.append(lista.asInteger(r, lista.fieldIndex(QStringLiteral("ID_NFVENDA"))));
        return ids;
    }

    // Comma-separated ids for an SQL in list.
    static QString juntar(const QList<qint64>& ids) {
        QStringList s;
        for (qint64 id : ids) s.append(QString::number(id));
        return s.join(QLatin1Char(','));
    }

    db::Connection banco;
    db::Connection FDConnection1;
    db::Connection apoio_;
    db::Transaction tr{banco, db::Transaction::Kind::ReadOnly};
    db::Transaction trFD{FDConnection1, db::Transaction::Kind::ReadOnly};
    db::DataSet lista{tr};
    // The three index data sets share one read-only transaction on FDConnection1.
    db::DataSet FDQuery1{trFD};
    db::DataSet FDQuery2{trFD};
    db::DataSet FDQuery3{trFD};
};

TEST_F(Indexacao, AtTodosTakesTheMarkedDocumentsAndLeavesThemMarked) {
    executar(QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda in (10, 12)"));
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda <= 30"), 30));
    ASSERT_EQ(lista.rowCount(), 30);
    // Baseline taken after listing, so the check below counts only the reopening done by indexar.
    const quint64 aberturas = lista.openCount();

    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Fechamento"), kFiltroTodos);

    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    EXPECT_EQ(r.tomados, 2);
    EXPECT_EQ(r.indice, kNovoIndice);
    // The fixture's indexes 1 and 2 plus the new one.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 3);
    EXPECT_EQ(linhas(kNovoIndice), linhasDosItens(QStringLiteral("10, 12")));
    // Three item rows: one per item of non-zero quantity in documents 10 and 12.
    EXPECT_EQ(linhas(kNovoIndice).size(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where id_nfvenda in (10, 12) and index_zr = 1 "
                                   "and marcado_zr = 1")),
              2);
    // Only those two: the fixture's five indexed documents and these.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 7);
    // Both lists reopened; the new index comes first.
    EXPECT_EQ(lista.openCount(), aberturas + 1);
    // After reopening, both lists sit on their first row.
    EXPECT_EQ(lista.currentRow(), 0);
    EXPECT_EQ(FDQuery1.asInteger(QStringLiteral("ID")), kNovoIndice);
    EXPECT_EQ(FDQuery1.asString(QStringLiteral("DESCRICAO")), QStringLiteral("Fechamento"));
}

TEST_F(Indexacao, AtSemIndexarTakesEveryListedDocumentAndLeavesTheOrders) {
    browser::FiltrosDocumentos filtros;
    filtros.filtroIndexado = kFiltroSemIndexar;
    // The list is built by the same query builder the browser uses, with the Sem indexar filter.
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(filtros);
    listar(consulta.sql);
    const QList<qint64> documentos = idsListados(false);
    const QList<qint64> ordens = idsListados(true);
    // Six orders in that list, so the check that orders stay is not empty.
    ASSERT_EQ(ordens.size(), 6);

    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Tudo"), kFiltroSemIndexar);

    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    // Every listed document but the orders was taken.
    EXPECT_EQ(r.tomados, documentos.size());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda in (%1)")
                        .arg(juntar(documentos))),
              documentos.size());
    EXPECT_EQ(linhas(r.indice), linhasDosItens(juntar(documentos)));
    // Reopened with the same statement: the documents left it, the orders stayed.
    const QList<qint64> depois = idsListados(false);
    EXPECT_FALSE(std::any_of(depois.begin(), depois.end(), [&](qint64 id) { return documentos.contains(id); }));
    const QList<qint64> ordensDepois = idsListados(true);
    EXPECT_TRUE(std::all_of(ordens.begin(), ordens.end(), [&](qint64 id) { return ordensDepois.contains(id); }));
}

struct CasoValores {
    const char* nome;
    QList<apoio::ItemNovo> itens;
    QList<LinhaIndice> linhas;  // product 7 in every case
};

// Prints the case name so gtest reports show it instead of the raw bytes of the struct.
void PrintTo(const CasoValores& caso, std::ostream* out) {
    *out << caso.nome;
}

class ValoresDoItem : public Indexacao, public testing::WithParamInterface<CasoValores> {};

// The list holds only the new document, and Sem indexar takes every listed one, so the index holds
// exactly that document's items.
TEST_P(ValoresDoItem, StoresTheDatabasesRoundingOfTheExactAmounts) {
    const qint64 doc = apoio::novoDocumento(apoio_, QStringLiteral("GR"), GetParam().itens);
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda = %1").arg(doc)));
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Valores"), kFiltroSemIndexar);
    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    EXPECT_EQ(linhas(r.indice), GetParam().linhas);
    EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(doc)), 1);
}

// Each expected row follows the unit rule (total + freight + insurance + expenses − discount) /
// quantity at two places, then quantity × unit: 10.05 / 2 = 5.025 rounds up to 5.03, giving 10.06;
// (232 + 12 + 1.5 + 2.5 − 8) / 4 = 60.00, giving 240.00; 10 / 2.5 = 4.00, giving 10.00; and
// 12345678901.2345 keeps 12345678901.23.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresDoItem,
    testing::Values(
        // The total is recomputed from what was stored: 3 x 3.33.
        CasoValores{"three_for_ten", {{7, "3", "10"}}, {{7, "3.00", "3.33", "9.99"}}},
        // 1000.185 + 0.30 - 0.90 = 999.585 exactly; in binary floating point the sum falls short of the
        // half cent and rounds down to 999.58.
        CasoValores{"half_cent_after_charges",
                    {{7, "1", "1000.185", "0.3", "0", "0", "0.9"}},
                    {{7, "1.00", "999.59", "999.59"}}},
        CasoValores{"half_cent_unit_price", {{7, "2", "10.05"}}, {{7, "2.00", "5.03", "10.06"}}},
        CasoValores{"every_charge_and_a_discount",
                    {{7, "4", "232", "12", "1.5", "2.5", "8"}},
                    {{7, "4.00", "60.00", "240.00"}}},
        CasoValores{"fractional_quantity", {{7, "2.5", "10"}}, {{7, "2.50", "4.00", "10.00"}}},
        CasoValores{"eleven_digits_keep_their_cents",
                    {{7, "1", "12345678901.2345"}},
                    {{7, "1.00", "12345678901.23", "12345678901.23"}}},
        // No unit price without a quantity: the item gives no row, the document is flagged all the same.
        CasoValores{"zero_quantity_skipped", {{7, "0", "0"}, {8, "1", "7.9"}}, {{8, "1.00", "7.90", "7.90"}}}),
    [](const testing::TestParamInfo<CasoValores>& c) { return std::string(c.param.nome); });

// Three items of product 7: 1 at 15.00, 2 at 30 / 2 = 15.00 and 3 at 42 / 3 = 14.00; the two at
// 15.00 stay separate rows, one per item, sorted by quantity.
TEST_F(Indexacao, TheSameProductGivesOneRowPerItem) {
    const qint64 a = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{7, "2", "30"}});
    const qint64 b = apoio::novoDocumento(apoio_, QStringLiteral("NF"), {{7, "1", "15"}, {7, "3", "42"}});
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda in (%1, %2)").arg(a).arg(b)));
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Repetidos"), kFiltroSemIndexar);
    EXPECT_EQ(linhas(r.indice),
              (QList<LinhaIndice>{
                  {7, "1.00", "15.00", "15.00"}, {7, "2.00", "15.00", "30.00"}, {7, "3.00", "14.00", "42.00"}}));
}

TEST_F(Indexacao, NothingMarkedAtTodosCreatesNoIndexAndStillReopensBothLists) {
    executar(QStringLiteral("update tb_nfvenda set marcado_zr = 0"));
    // The unfiltered base list, with no document marked.
    listar(QString::fromLatin1(browser::kBaseListaDocumentos));
    const quint64 lista0 = lista.openCount();
    const quint64 indices0 = FDQuery1.openCount();
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Nada"), kFiltroTodos);
    EXPECT_EQ(r.fim, FimIndexacao::NadaMarcado);
    // No index was made, so no number is given.
    EXPECT_EQ(r.indice, 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 2);
    // Both lists are read again even though nothing was written.
    EXPECT_EQ(lista.openCount(), lista0 + 1);
    EXPECT_EQ(FDQuery1.openCount(), indices0 + 1);
}

// The walk stops at the second of three documents. Nothing of it is recorded, and both lists are read
// again so they show the database as it is.
enum class Parada { ValorForaDaFaixa, LinhaEmUso, DocumentoExcluido };

struct CasoParada {
    const char* nome;
    Parada parada;
};

void PrintTo(const CasoParada& caso, std::ostream* out) {
    *out << caso.nome;
}

class ParadaNoMeio : public Indexacao, public testing::WithParamInterface<CasoParada> {
protected:
    // Three new documents sharing products 8 and 9, so the second overlaps both neighbours.
    void SetUp() override {
        primeiro_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{7, "2", "30"}, {8, "1", "7.9"}});
        segundo_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{8, "1", "7.9"}, {9, "1", "5"}});
        terceiro_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{9, "1", "5"}});
        listar(
            apoio::listaOnde(QStringLiteral("id_nfvenda in (%1, %2, %3)").arg(primeiro_).arg(segundo_).arg(terceiro_)));
        // Newest first: the third document leads the list, the first one ends it.
        ASSERT_EQ(idsListados(false), (QList<qint64>{terceiro_, segundo_, primeiro_}));
    }

    qint64 primeiro_ = 0;
    qint64 segundo_ = 0;
    qint64 terceiro_ = 0;
};

TEST_P(ParadaNoMeio, LeavesNothingAndReadsBothListsAgain) {
    const Parada parada = GetParam().parada;
    // Another workstation's edit of the second document, not yet saved.
    db::Transaction edicao(apoio_, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    // Only the held-row case needs a watchdog; for the others it stays null.
    std::unique_ptr<testsupport::Watchdog> vigia;
    if (parada == Parada::ValorForaDaFaixa) {
        // A unit price beyond what the index column holds: the second item insert of that document fails.
        executar(QStringLiteral("update tb_nfv_item set qtd_item = 0.0001, vlr_total = 10000000000000 where "
                                "id_nfvenda = %1 and id_identificador = 9")
                     .arg(segundo_));
    } else if (parada == Parada::LinhaEmUso) {
        // Holds the second document's row in `edicao` until it is rolled back below.
        editar.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'EM EDIÇÃO' where id_nfvenda = %1").arg(segundo_));
        editar.execute();
        // If the walk blocks on that row, the edit is rolled back after ten seconds so the test
        // cannot hang.
        vigia = std::make_unique<testsupport::Watchdog>(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });
    } else {
        // Deleted after the list was read, so the list still offers it and the walk finds it gone.
        executar(QStringLiteral("delete from tb_nfvenda where id_nfvenda = %1").arg(segundo_));
    }
    // Baselines taken after the setup, so only the rereading done by indexar is counted.
    const quint64 aberturas = lista.openCount();
    const quint64 aberturasIndices = FDQuery1.openCount();

    if (parada == Parada::DocumentoExcluido) {
        // A deleted document ends the walk with a result, not an exception, and `releitura` is
        // left empty.
        const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Parada"), kFiltroSemIndexar);
        EXPECT_EQ(r.fim, FimIndexacao::DocumentoAusente);
        EXPECT_EQ(r.documento, segundo_);  // it has no number yet: its identifier
        EXPECT_EQ(r.indice, 0);
        EXPECT_FALSE(r.releitura.has_value());
    } else {
        // The other stops raise FalhaIndexacao naming the second document; the ADD_FAILURE line is
        // reached only if indexar returns.
        try {
            indexar(QStringLiteral("Parada"), kFiltroSemIndexar);
            ADD_FAILURE() << "the walk did not fail";
        } catch (const indexing::FalhaIndexacao& e) {
            EXPECT_EQ(e.documento(), segundo_);
            if (parada == Parada::LinhaEmUso) {
                EXPECT_TRUE(e.isLockConflict()) << e.what();
            } else {
                EXPECT_TRUE(e.text().contains(QLatin1String("numeric value is out of range"))) << e.what();
            }
        }
    }
    if (vigia) {
        EXPECT_FALSE(vigia->stop()) << "the walk waited for the row";
        // Released before the rollback frees the row.
        editar.release();
        edicao.rollback();
    }

    // Even the third document, walked before the stop, keeps no flag, and no index or item row of
    // the walk stays.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda in (%1, %2, %3)")
                        .arg(primeiro_)
                        .arg(segundo_)
                        .arg(terceiro_)),
              0);
    EXPECT_EQ(lista.openCount(), aberturas + 1);
    EXPECT_EQ(FDQuery1.openCount(), aberturasIndices + 1);
    // The second document is still listed unless it was deleted, so the rereading reflects the
    // database.
    EXPECT_EQ(idsListados(false).contains(segundo_), parada != Parada::DocumentoExcluido);
}

INSTANTIATE_TEST_SUITE_P(Paradas, ParadaNoMeio,
                         testing::Values(CasoParada{"ValueOutOfRange", Parada::ValorForaDaFaixa},
                                         CasoParada{"RowHeldByAnotherWorkstation", Parada::LinhaEmUso},
                                         CasoParada{"DocumentDeleted", Parada::DocumentoExcluido}),
                         [](const testing::TestParamInfo<CasoParada>& c) { return std::string(c.param.nome); });

// Faults in the middle of a walk over 64 marked documents, against a server of the test's own: a row
// that another workstation holds, every attachment thrown out, the server stopped. None of them may
// leave anything of the walk behind, and the next "Indexar" takes every marked document exactly once.
enum class Falha { LinhaEmUso, ConexoesDerrubadas, ServidorParado };

struct CasoFalha {
    const char* nome;
    Falha falha;
    bool listasRelidas;  // the database is there to read the lists again after the failure
};

void PrintTo(const CasoFalha& caso, std::ostream* out) {
    *out << caso.nome;
}

class FalhaNoMeio : public Indexacao, public testing::WithParamInterface<CasoFalha> {
protected:
    // One server for the whole suite; each test works on its own copy of the database.
    static void SetUpTestSuite() { servidor_ = new testsupport::FirebirdServer(); }
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
    }

    FalhaNoMeio() : Indexacao(noServidor()) {}

    // The static counter gives each test a copy under a new name, falha1.fdb, falha2.fdb and so
    // on, so no test sees another's changes.
    static db::ConnectionParams noServidor() {
        static int copias = 0;
        return {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("falha%1.fdb").arg(++copias))),
                QStringLiteral("SYSDBA"),
                testsupport::FirebirdServer::sysdbaPassword(),
                {}};
    }

    // What the database holds, read through an attachment of its own each time: the faults throw out
    // every attachment of the test as well.
    qint64 contar(const QString& sql) {
        db::Connection c;
        c.configure(params_);
        return inteiro(c, sql);
    }

    // Another workstation runs a statement in a transaction it keeps open.
    void outraEstacao(const QString& sql) {
        // Connection, transaction and statement are kept in members so the held row outlives this
        // call until the test releases and commits it.
        estacao_ = std::make_unique<db::Connection>();
        estacao_->configure(params_);
        edicao_ = std::make_unique<db::Transaction>(*estacao_, db::Transaction::Kind::Default);
        editar_ = std::make_unique<db::Statement>(*edicao_);
        editar_->setSql(sql);
        editar_->execute();
    }

    void SetUp() override {
        // Same database as the fixture's attachments, with the server's SYSDBA password.
        params_ = {banco.database(), QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}};
        {
            // Marking goes through a scoped attachment, closed at the end of the block before the
            // list is read.
            db::Connection c;
            c.configure(params_);
            executarEm(c, QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda >= 67"));
        }
        listar(apoio::listaOnde(QStringLiteral("id_nfvenda >= 67")));
        // Marked documents in list order, which is the order the walk takes them.
        for (int r = 0; r < lista.rowCount(); ++r)
            if (lista.asInteger(r, lista.fieldIndex(QStringLiteral("MARCADO"))) != 0)
                marcados_.append(lista.asInteger(r, lista.fieldIndex(QStringLiteral("ID_NFVENDA"))));
        ASSERT_EQ(marcados_.size(), 64);
        ASSERT_EQ(marcados_[30], 100);  // the 31st taken
    }

    static void executarEm(db::Connection& c, const QString& sql) { apoio::executar(c, sql); }

    static testsupport::FirebirdServer* servidor_;
    db::ConnectionParams params_;
    QList<qint64> marcados_;
    std::unique_ptr<db::Connection> estacao_;
    std::unique_ptr<db::Transaction> edicao_;
    std::unique_ptr<db::Statement> editar_;
};

testsupport::FirebirdServer* FalhaNoMeio::servidor_ = nullptr;

TEST_P(FalhaNoMeio, LeavesNothingAndTheRetryTakesEveryMarkedDocumentOnce) {
    const CasoFalha& caso = GetParam();
    const quint64 aberturas = lista.openCount();
    const quint64 aberturasIndices = FDQuery1.openCount();
    std::unique_ptr<testsupport::Watchdog> vigia;
    if (caso.falha == Falha::LinhaEmUso) {
        outraEstacao(QStringLiteral("update tb_nfvenda set obs_nf = 'EM EDIÇÃO' where id_nfvenda = 100"));
        // Twenty seconds before the held row is let go if the walk blocks on it.
        vigia = std::make_unique<testsupport::Watchdog>(std::chrono::seconds(20), [this] { edicao_->rollback(); });
    }
    // Called as the walk advances; at the 31st document, document 100, the attachments are thrown
    // out or the server is stopped, depending on the case, and nothing happens in the held-row
    // case, where document 100 is already held.
    const auto progresso = [&](int atual, int) {
        if (atual != 31) return;
        if (caso.falha == Falha::ConexoesDerrubadas) {
            testsupport::derrubarOutrasConexoes(params_);
        } else if (caso.falha == Falha::ServidorParado) {
            servidor_->stop();
        }
    };

    try {
        indexing::indexar({FDConnection1, lista, FDQuery1}, QStringLiteral("Fechamento"), kFiltroTodos, progresso);
        ADD_FAILURE() << "the walk did not fail";
    } catch (const indexing::FalhaIndexacao& e) {
        // A held row reports a lock conflict; the two other faults report a lost connection.
        EXPECT_TRUE(caso.falha == Falha::LinhaEmUso ? e.isLockConflict() : e.isConnectionLost()) << e.what();
        EXPECT_EQ(e.documento(), 5100);  // document 100, an NF
    }
    if (vigia) {
        EXPECT_FALSE(vigia->stop()) << "the walk waited for the row";
    }
    // Restarted before counting, since the counts need the server.
    if (caso.falha == Falha::ServidorParado) servidor_->restart();

    // Nothing of the walk: no index, no item row, no flag.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 2);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from xx_tb_index_zr_filha where id_pai > 2")), 0);
    // Only the fixture's five indexed documents stay flagged.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 5);
    // The lists show what the database holds.
    EXPECT_EQ(lista.isOpen(), caso.listasRelidas);
    EXPECT_EQ(FDQuery1.isOpen(), caso.listasRelidas);
    if (caso.listasRelidas) {
        EXPECT_EQ(lista.openCount(), aberturas + 1);
        EXPECT_EQ(FDQuery1.openCount(), aberturasIndices + 1);
    }

    // The other workstation saves; the operator lists again and indexes again.
    if (edicao_) {
        editar_->release();
        edicao_->commit();
    }
    // The list is read again, since it may be closed after the stopped server.
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda >= 67")));
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Fechamento"), kFiltroTodos);
    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    // All 64 marked documents are taken in one new index.
    EXPECT_EQ(r.tomados, 64);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id > 2")), 1);
    {
        // A fresh attachment for both the stored rows and the expected ones, apart from the
        // fixture's attachments that the fault may have thrown out.
        db::Connection c;
        c.configure(params_);
        EXPECT_EQ(apoio::linhasDoIndice(c, r.indice), linhasDosItensEm(c, juntar(marcados_)));
    }
    // Every flagged document is in the listed range: the retry flags exactly the 64 marked
    // documents and nothing outside them.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 64);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda >= 67")), 64);
}

INSTANTIATE_TEST_SUITE_P(Falhas, FalhaNoMeio,
                         testing::Values(CasoFalha{"RowHeldByAnotherWorkstation", Falha::LinhaEmUso, true},
                                         CasoFalha{"AttachmentsThrownOut", Falha::ConexoesDerrubadas, true},
                                         CasoFalha{"ServerStopped", Falha::ServidorParado, false}),
                         [](const testing::TestParamInfo<CasoFalha>& c) { return std::string(c.param.nome); });

}  // namespace
