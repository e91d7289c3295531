// Index creation on the fixture database: which rows are taken, what each item row holds, and what
// stays when the walk stops.
#include <gtest/gtest.h>

#include <chrono>

#include "apoioindices.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"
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

class Indexacao : public testing::Test {
protected:
    Indexacao() {
        const db::ConnectionParams p{
            testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
        banco.configure(p);
        FDConnection1.configure(p);
        apoio_.configure(p);
        browser::configurarListaDocumentos(lista);
        indexing::configurarListasIndices(FDQuery1, FDQuery2, FDQuery3);
        FDQuery1.open();
    }

    void listar(const QString& sql) {
        lista.close();
        lista.setSql(sql);
        lista.open();
    }

    indexing::ResultadoIndexacao indexar(const QString& descricao, int filtro) {
        return indexing::indexar({FDConnection1, tr, lista, FDQuery1}, descricao, filtro);
    }

    void executar(const QString& sql) { apoio::executar(apoio_, sql); }
    qint64 valor(const QString& sql) { return inteiro(apoio_, sql); }
    QList<LinhaIndice> linhas(qint64 indice) { return apoio::linhasDoIndice(apoio_, indice); }

    // What each item of these documents should give, computed by the database from the items: the
    // quantity and the unit price at two places, and the total as their product.
    QList<LinhaIndice> linhasDosItens(const QString& documentos) {
        const QString unitario = QStringLiteral(
            "cast((vlr_total + vlr_frete + vlr_seguro + vlr_despesa - vlr_desc) / qtd_item as numeric(18,2))");
        return apoio::linhas(apoio_, QStringLiteral("select id_identificador, cast(qtd_item as numeric(18,2)), %1, "
                                                    "cast(cast(qtd_item as numeric(18,2)) * %1 as numeric(18,2)) "
                                                    "from tb_nfv_item where qtd_item <> 0 and id_nfvenda in (%2)")
                                         .arg(unitario, documentos));
    }

    QList<qint64> idsListados(bool ordens) {
        QList<qint64> ids;
        for (int r = 0; r < lista.rowCount(); ++r)
            if ((lista.asString(r, lista.fieldIndex(QStringLiteral("FIM"))) == QLatin1String("OR")) == ordens)
                ids.append(lista.asInteger(r, lista.fieldIndex(QStringLiteral("ID_NFVENDA"))));
        return ids;
    }

    static QString juntar(const QList<qint64>& ids) {
        QStringList s;
        for (qint64 id : ids) s.append(QString::number(id));
        return s.join(QLatin1Char(','));
    }

    db::Connection banco;
    db::Connection FDConnection1;
    db::Connection apoio_;
    db::Transaction tr{banco, db::Transaction::Kind::ReadCommittedNoWait};
    db::Transaction trFD{FDConnection1, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista{tr};
    db::DataSet FDQuery1{trFD};
    db::DataSet FDQuery2{trFD};
    db::DataSet FDQuery3{trFD};
};

TEST_F(Indexacao, AtTodosTakesTheMarkedDocumentsAndLeavesThemMarked) {
    executar(QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda in (10, 12)"));
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda <= 30"), 30));
    ASSERT_EQ(lista.rowCount(), 30);
    const quint64 aberturas = lista.openCount();

    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Fechamento"), kFiltroTodos);

    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    EXPECT_EQ(r.tomados, 2);
    EXPECT_EQ(r.indice, kNovoIndice);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 3);
    EXPECT_EQ(linhas(kNovoIndice), linhasDosItens(QStringLiteral("10, 12")));
    EXPECT_EQ(linhas(kNovoIndice).size(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where id_nfvenda in (10, 12) and index_zr = 1 "
                                   "and marcado_zr = 1")),
              2);
    // Only those two: the fixture's five indexed documents and these.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1")), 7);
    // Both lists reopened; the new index comes first.
    EXPECT_EQ(lista.openCount(), aberturas + 1);
    EXPECT_EQ(lista.currentRow(), 0);
    EXPECT_EQ(FDQuery1.asInteger(QStringLiteral("ID")), kNovoIndice);
    EXPECT_EQ(FDQuery1.asString(QStringLiteral("DESCRICAO")), QStringLiteral("Fechamento"));
}

TEST_F(Indexacao, AtSemIndexarTakesEveryListedDocumentAndLeavesTheOrders) {
    browser::FiltrosDocumentos filtros;
    filtros.filtroIndexado = kFiltroSemIndexar;
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(filtros);
    listar(consulta.sql);
    const QList<qint64> documentos = idsListados(false);
    const QList<qint64> ordens = idsListados(true);
    ASSERT_EQ(ordens.size(), 6);

    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Tudo"), kFiltroSemIndexar);

    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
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

void PrintTo(const CasoValores& caso, std::ostream* out) {
    *out << caso.nome;
}

class ValoresDoItem : public Indexacao, public testing::WithParamInterface<CasoValores> {};

TEST_P(ValoresDoItem, StoresTheDatabasesRoundingOfTheExactAmounts) {
    const qint64 doc = apoio::novoDocumento(apoio_, QStringLiteral("GR"), GetParam().itens);
    listar(apoio::listaOnde(QStringLiteral("id_nfvenda = %1").arg(doc)));
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Valores"), kFiltroSemIndexar);
    EXPECT_EQ(r.fim, FimIndexacao::Indexado);
    EXPECT_EQ(linhas(r.indice), GetParam().linhas);
    EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(doc)), 1);
}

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
        CasoValores{"zero_quantity_skipped", {{7, "0", "0"}, {8, "1", "7.9"}}, {{8, "1.00", "7.90", "7.90"}}},
        CasoValores{"no_items", {}, {}}),
    [](const testing::TestParamInfo<CasoValores>& c) { return std::string(c.param.nome); });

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
    listar(QString::fromLatin1(browser::kBaseListaDocumentos));
    const quint64 lista0 = lista.openCount();
    const quint64 indices0 = FDQuery1.openCount();
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Nada"), kFiltroTodos);
    EXPECT_EQ(r.fim, FimIndexacao::NadaMarcado);
    EXPECT_EQ(r.indice, 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai")), 2);
    EXPECT_EQ(lista.openCount(), lista0 + 1);
    EXPECT_EQ(FDQuery1.openCount(), indices0 + 1);
}

// The walk stops at the second document; every statement before it was committed on its own.
class ParadaNoMeio : public Indexacao {
protected:
    void SetUp() override {
        primeiro_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{7, "2", "30"}, {8, "1", "7.9"}});
        segundo_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{8, "1", "7.9"}, {9, "1", "5"}});
        terceiro_ = apoio::novoDocumento(apoio_, QStringLiteral("GR"), {{9, "1", "5"}});
        listar(
            apoio::listaOnde(QStringLiteral("id_nfvenda in (%1, %2, %3)").arg(primeiro_).arg(segundo_).arg(terceiro_)));
        // Newest first: the third document leads the list, the first one ends it.
        ASSERT_EQ(idsListados(false), (QList<qint64>{terceiro_, segundo_, primeiro_}));
        aberturas_ = {lista.openCount(), FDQuery1.openCount()};
    }

    void esperarQueFicou() {
        EXPECT_EQ(valor(QStringLiteral("select count(*) from xx_tb_index_zr_pai where id = %1").arg(kNovoIndice)), 1);
        EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(terceiro_)), 1);
        EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(primeiro_)), 0);
        EXPECT_EQ(std::make_pair(lista.openCount(), FDQuery1.openCount()), aberturas_);
    }

    qint64 primeiro_ = 0;
    qint64 segundo_ = 0;
    qint64 terceiro_ = 0;
    std::pair<quint64, quint64> aberturas_;
};

TEST_F(ParadaNoMeio, AFailingStatementKeepsWhatWasWrittenAndReopensNothing) {
    // A unit price beyond what the index column holds: the second item insert of that document fails.
    executar(QStringLiteral("update tb_nfv_item set qtd_item = 0.0001, vlr_total = 10000000000000 where id_nfvenda "
                            "= %1 and id_identificador = 9")
                 .arg(segundo_));
    try {
        indexar(QStringLiteral("Falha"), kFiltroSemIndexar);
        ADD_FAILURE() << "the insert did not fail";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("numeric value is out of range"))) << e.text().toStdString();
    }
    esperarQueFicou();
    // The third document whole, and the first item of the second.
    EXPECT_EQ(linhas(kNovoIndice), (QList<LinhaIndice>{{8, "1.00", "7.90", "7.90"}, {9, "1.00", "5.00", "5.00"}}));
    EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(segundo_)), 0);
}

TEST_F(ParadaNoMeio, ADocumentAnotherWorkstationHoldsFailsAtOnceAndKeepsWhatWasWritten) {
    db::Transaction edicao(apoio_, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'EM EDIÇÃO' where id_nfvenda = %1").arg(segundo_));
    editar.execute();  // held, not yet saved
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });
    try {
        indexar(QStringLiteral("Bloqueio"), kFiltroSemIndexar);
        ADD_FAILURE() << "expected a lock conflict";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
    }
    EXPECT_FALSE(vigia.stop()) << "the walk waited for the lock";
    editar.release();
    edicao.rollback();
    esperarQueFicou();
    // The second document's items went in before its flag met the lock.
    EXPECT_EQ(
        linhas(kNovoIndice),
        (QList<LinhaIndice>{{8, "1.00", "7.90", "7.90"}, {9, "1.00", "5.00", "5.00"}, {9, "1.00", "5.00", "5.00"}}));
    EXPECT_EQ(valor(QStringLiteral("select index_zr from tb_nfvenda where id_nfvenda = %1").arg(segundo_)), 0);
}

TEST_F(ParadaNoMeio, ADocumentThatNoLongerExistsEndsTheWalkSilently) {
    executar(QStringLiteral("delete from tb_nfvenda where id_nfvenda = %1").arg(segundo_));
    const indexing::ResultadoIndexacao r = indexar(QStringLiteral("Ausente"), kFiltroSemIndexar);
    EXPECT_EQ(r.fim, FimIndexacao::DocumentoAusente);
    EXPECT_EQ(r.tomados, 2);
    esperarQueFicou();
    EXPECT_EQ(linhas(kNovoIndice), (QList<LinhaIndice>{{9, "1.00", "5.00", "5.00"}}));
}

}  // namespace
