// The marking commands on the fixture database: what each one writes, refuses, refreshes and leaves
// current.
#include <gtest/gtest.h>

#include <QLocale>
#include <chrono>
#include <stdexcept>

#include "browser/listadocumentos.h"
#include "browser/marcacao.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/executor.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

using browser::Marca;
using browser::Origem;
using browser::Resultado;

// Two connections open the same database file. banco_ holds the list on a read-only transaction,
// and segunda_ runs every marking statement. marcados() then reads through tr_ to confirm that
// banco_ sees segunda_'s writes.
class Marcacao : public testing::Test {
protected:
    void SetUp() override {
        // The path is fetched once and given to both connections, so segunda_ writes to the very
        // copy the list reads.
        const QString caminho = testsupport::freshNorvoDatabase();
        banco_.configure({caminho, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        segunda_.configure({caminho, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        browser::configurarListaDocumentos(lista_);
        lista_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // The document search as "Pesquisar" runs it, from `filtros_` as they stand.
    void pesquisar() {
        // pesquisas_ counts each run of this method. Tests use it to tell a new search, which
        // reads filtros_ again, from a reopen, which repeats the list's last text without passing
        // through here.
        ++pesquisas_;
        const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(filtros_);
        lista_.close();
        lista_.setSql(c.sql);
        if (c.usaFiltro) lista_.setParam(QStringLiteral("pFiltro"), c.pFiltro);
        lista_.open();
    }

    // The target hands the marking code three things: the list, a writer and a refresher. The
    // writer records each statement with the current row's ID_NFVENDA and FIM before running it,
    // so tests can check which row was current when each statement ran. The refresher runs a fresh
    // search, then calls depois.ok only when one is set.
    browser::AlvoMarcacao alvo() {
        return {lista_,
                [this](const QString& sql) {
                    // What the list holds at the moment of each statement: the walk's current row.
                    escritos_.append({sql, lista_.value(QStringLiteral("ID_NFVENDA")).toLongLong(),
                                      lista_.asString(QStringLiteral("FIM"))});
                    db::script(segunda_, sql);
                },
                [this](db::WhenDone depois) {
                    pesquisar();
                    if (depois.ok) depois.ok();
                }};
    }

    // Makes current the listed row of this identifier and kind.
    void irPara(qint64 id, const QString& fim) {
        // Both fields are matched because an order and a document can share an identifier, as 125
        // does. Matching the identifier alone could stop on the wrong row.
        ASSERT_TRUE(lista_.locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")}, {id, fim}))
            << id << " " << fim.toStdString();
    }

    qint64 idAtual() const { return lista_.value(QStringLiteral("ID_NFVENDA")).toLongLong(); }
    QString fimAtual() const { return lista_.asString(QStringLiteral("FIM")); }

    // The mark as the database has it now, read through the list's own connection.
    QList<qint64> marcados() {
        // A new DataSet is made on each call, so the result reflects the database at that moment,
        // not an earlier read.
        db::DataSet consulta(tr_);
        consulta.setSql(QStringLiteral("select id_nfvenda from tb_nfvenda where marcado_zr = 1 order by 1"));
        consulta.open();
        QList<qint64> ids;
        for (int r = 0; r < consulta.rowCount(); ++r) ids.append(consulta.asInteger(r, 0));
        return ids;
    }

    // One Escrito is kept per statement the writer ran, in the order they ran.
    struct Escrito {
        QString sql;
        qint64 id;
        QString fim;
    };

    db::Connection banco_;
    db::Connection segunda_;
    // ReadOnly: the list side writes nothing itself; every change reaches the database through
    // segunda_.
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadOnly};
    db::DataSet lista_{tr_};
    browser::FiltrosDocumentos filtros_;
    QList<Escrito> escritos_;
    int pesquisas_ = 0;
};

// The statement is a fixed text with the identifier written in, 1 for Marcar and 0 for Desmarcar.
TEST(ComandoMarca, IsTheFixedTextAndTheIdentifier) {
    EXPECT_EQ(browser::comandoMarca(Marca::Marcar, 120),
              QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda = 120"));
    EXPECT_EQ(browser::comandoMarca(Marca::Desmarcar, 7),
              QStringLiteral("update tb_nfvenda set marcado_zr = 0 where id_nfvenda = 7"));
}

// recusa expects Resultado::Recusado with nothing written. mesmoDocumentoDepois expects the same
// identifier and kind to be current after the refresh; otherwise row 0 is expected.
struct CasoUmaLinha {
    const char* nome;
    Marca marca;
    Origem origem;
    qint64 id;
    const char* fim;
    bool recusa;
    bool mesmoDocumentoDepois;  // otherwise the first row
};

class MarcarAtual : public Marcacao, public testing::WithParamInterface<CasoUmaLinha> {};

TEST_P(MarcarAtual, WritesTheCurrentDocumentAndReopens) {
    const CasoUmaLinha& c = GetParam();
    pesquisar();
    irPara(c.id, QString::fromLatin1(c.fim));
    const int linhaAntes = lista_.currentRow();
    const quint64 aberturas = lista_.openCount();
    const QString sql = lista_.sql();
    const QList<qint64> antes = marcados();
    // A filter changed since the search: a reopen repeats the last search and does not see it.
    filtros_.tipoDocumento = 3;

    const Resultado r = browser::marcarAtual(alvo(), c.marca, c.origem);

    // A refusal leaves everything untouched: no statement, no reopen (openCount is unchanged), the
    // same current row and the same marks.
    if (c.recusa) {
        EXPECT_EQ(r, Resultado::Recusado);
        EXPECT_TRUE(escritos_.isEmpty());
        EXPECT_EQ(lista_.openCount(), aberturas);
        EXPECT_EQ(lista_.currentRow(), linhaAntes);
        EXPECT_EQ(marcados(), antes);
        return;
    }
    EXPECT_EQ(r, Resultado::Feito);
    ASSERT_EQ(escritos_.size(), 1);
    EXPECT_EQ(escritos_[0].sql, browser::comandoMarca(c.marca, c.id));
    // One more opening, but pesquisas_ is still 1 and the text is unchanged. The single-row
    // command refreshes by reopening the last search, not by searching again, so the filter
    // changed just before it has no effect.
    EXPECT_EQ(lista_.openCount(), aberturas + 1);
    EXPECT_EQ(pesquisas_, 1);  // only the one that opened the list
    EXPECT_EQ(lista_.sql(), sql);
    EXPECT_EQ(marcados().contains(c.id), c.marca == Marca::Marcar);
    // Botao returns to the document that was marked, even when an order shares its number. Menu
    // leaves row 0 current.
    if (c.mesmoDocumentoDepois) {
        EXPECT_EQ(idAtual(), c.id);
        EXPECT_EQ(fimAtual(), QString::fromLatin1(c.fim));
        EXPECT_EQ(browser::documentoMarcado(lista_, lista_.currentRow()), c.marca == Marca::Marcar);
    } else {
        EXPECT_EQ(lista_.currentRow(), 0);
    }
}

// Both origins refuse when the current row is an order ("OR"), whichever mark is asked for.
INSTANTIATE_TEST_SUITE_P(
    Comandos, MarcarAtual,
    testing::Values(
        CasoUmaLinha{"MenuMarcarLeavesTheFirstRow", Marca::Marcar, Origem::Menu, 120, "GR", false, false},
        CasoUmaLinha{"MenuDesmarcarLeavesTheFirstRow", Marca::Desmarcar, Origem::Menu, 110, "GR", false, false},
        CasoUmaLinha{"ButtonMarcarKeepsTheDocument", Marca::Marcar, Origem::Botao, 120, "GR", false, true},
        CasoUmaLinha{"ButtonDesmarcarKeepsTheDocument", Marca::Desmarcar, Origem::Botao, 112, "NF", false, true},
        // Document 125 shares its number with an order: the button comes back to the document.
        CasoUmaLinha{"ButtonKeepsTheDocumentNotTheOrderOfTheSameNumber", Marca::Marcar, Origem::Botao, 125, "GR", false,
                     true},
        CasoUmaLinha{"MenuRefusesAnOrder", Marca::Marcar, Origem::Menu, 118, "OR", true, false},
        CasoUmaLinha{"ButtonRefusesAnOrder", Marca::Desmarcar, Origem::Botao, 129, "OR", true, false}),
    [](const testing::TestParamInfo<CasoUmaLinha>& i) { return std::string(i.param.nome); });

struct CasoTodas {
    const char* nome;
    Marca marca;
    Origem origem;
    qint64 id;
    const char* fim;
    bool recusa;
    bool mesmoDocumentoDepois;
};

class MarcarTodos : public Marcacao, public testing::WithParamInterface<CasoTodas> {};

TEST_P(MarcarTodos, WalksEveryListedDocumentAndSearchesAgain) {
    const CasoTodas& c = GetParam();
    pesquisar();
    irPara(c.id, QString::fromLatin1(c.fim));
    const int linhaAntes = lista_.currentRow();
    // These are the non-order rows in list order, which the walk must write in the same order. 94
    // of the 100 rows are documents, so six orders are listed.
    QList<qint64> documentos;  // the listed rows that are not orders, in list order
    for (int r = 0; r < lista_.rowCount(); ++r)
        if (lista_.asString(r, lista_.fieldIndex(QStringLiteral("FIM"))) != QLatin1String("OR"))
            documentos.append(lista_.asInteger(r, lista_.fieldIndex(QStringLiteral("ID_NFVENDA"))));
    ASSERT_EQ(documentos.size(), 94);

    const Resultado r = browser::marcarTodos(alvo(), c.marca, c.origem);

    // Only the button refuses to start on an order; the menu case starting on 118 "OR" walks
    // anyway. A refusal runs no new search, so pesquisas_ stays at the initial 1.
    if (c.recusa) {
        EXPECT_EQ(r, Resultado::Recusado);
        EXPECT_TRUE(escritos_.isEmpty());
        EXPECT_EQ(pesquisas_, 1);
        EXPECT_EQ(lista_.currentRow(), linhaAntes);
        return;
    }
    EXPECT_EQ(r, Resultado::Feito);
    QList<qint64> ids;
    // No statement was issued while an order's row was current. The statements match the documents
    // one for one and in list order. Afterwards pesquisas_ is 2, because an all-rows command
    // finishes with a fresh search, unlike the single-row reopen.
    for (const Escrito& e : escritos_) {
        EXPECT_NE(e.fim, QStringLiteral("OR")) << "a statement ran on an order's row";
        EXPECT_EQ(e.sql, browser::comandoMarca(c.marca, e.id));
        ids.append(e.id);
    }
    EXPECT_EQ(ids, documentos);
    EXPECT_EQ(pesquisas_, 2);
    if (c.mesmoDocumentoDepois) {
        EXPECT_EQ(idAtual(), c.id);
        EXPECT_EQ(fimAtual(), QString::fromLatin1(c.fim));
    } else {
        EXPECT_EQ(lista_.currentRow(), 0);
    }
    const QList<qint64> agora = marcados();
    for (const qint64 id : documentos) EXPECT_EQ(agora.contains(id), c.marca == Marca::Marcar) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, MarcarTodos,
    testing::Values(
        CasoTodas{"MenuMarcarTodosLeavesTheFirstRow", Marca::Marcar, Origem::Menu, 120, "GR", false, false},
        CasoTodas{"MenuStartsOnAnOrderToo", Marca::Marcar, Origem::Menu, 118, "OR", false, false},
        CasoTodas{"MenuDesmarcarTodos", Marca::Desmarcar, Origem::Menu, 110, "GR", false, false},
        CasoTodas{"ButtonMarcarTodosKeepsTheDocument", Marca::Marcar, Origem::Botao, 100, "NF", false, true},
        CasoTodas{"ButtonDesmarcarTodosKeepsTheDocument", Marca::Desmarcar, Origem::Botao, 112, "NF", false, true},
        CasoTodas{"ButtonRefusesToStartOnAnOrder", Marca::Marcar, Origem::Botao, 118, "OR", true, false},
        CasoTodas{"DesmarcarTodosButtonRefusesToStartOnAnOrder", Marca::Desmarcar, Origem::Botao, 40, "OR", true,
                  false}),
    [](const testing::TestParamInfo<CasoTodas>& i) { return std::string(i.param.nome); });

// The three orders are deleted through segunda_, and the list is searched again. The hundred rows
// then hold identifiers 130 down to 34, which is 97 documents, plus the 3 remaining orders. So 97
// statements are expected, and 34 to 130 end up marked.
TEST_F(Marcacao, AHundredRowsWithThreeOrdersTakeNinetySevenStatements) {
    pesquisar();
    // Three of the six orders gone: the hundred newest rows reach down to document 34.
    for (const int pedido : {40, 77, 95})
        db::script(segunda_, QStringLiteral("delete from tb_pedido_venda where id_pedido = %1").arg(pedido));
    pesquisar();
    ASSERT_EQ(lista_.rowCount(), 100);
    irPara(128, QStringLiteral("NF"));

    ASSERT_EQ(browser::marcarTodos(alvo(), Marca::Marcar, Origem::Menu), Resultado::Feito);

    EXPECT_EQ(escritos_.size(), 97);
    for (const Escrito& e : escritos_) EXPECT_NE(e.fim, QStringLiteral("OR"));
    QList<qint64> esperados;
    for (qint64 id = 34; id <= 130; ++id) esperados.append(id);
    EXPECT_EQ(marcados(), esperados);
}

// A third connection updates document 100 and leaves that update uncommitted. The watchdog rolls
// that edit back after 10 seconds, so a walk that blocked on the row still ends.
TEST_F(Marcacao, AWalkStoppedByARowInUseSearchesAgainSoTheListShowsWhatItWrote) {
    pesquisar();
    // Norvo holds document 100 in an edit not yet saved.
    db::Connection norvo;
    norvo.configure({banco_.database(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    db::Transaction edicao(norvo, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update tb_nfvenda set statusimp = statusimp where id_nfvenda = 100"));
    editar.execute();
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });

    // The walk must end in FalhaMarcacao with a lock conflict after 30 statements, 130 down to
    // 101, naming the value this test expects for document 100.
    try {
        browser::marcarTodos(alvo(), Marca::Marcar, Origem::Menu);
        ADD_FAILURE() << "the walk did not stop";
    } catch (const browser::FalhaMarcacao& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
        EXPECT_EQ(e.gravados(), 30);
        EXPECT_EQ(e.documento(), 5100);  // document 100, an NF
    }
    // stop() returning true would mean the watchdog had to roll back, that is, the statement
    // waited for the locked row instead of failing at once.
    EXPECT_FALSE(vigia.stop()) << "the statement waited for the row";
    // The statement is released before the rollback ends the edit and frees document 100.
    editar.release();
    edicao.rollback();

    // Documents 130 down to 101 were written, each committed on its own; the list was read again and
    // shows them marked.
    EXPECT_EQ(pesquisas_, 2);
    QList<qint64> esperados;
    for (qint64 id = 101; id <= 130; ++id) esperados.append(id);
    EXPECT_EQ(marcados(), esperados);
    const int colId = lista_.fieldIndex(QStringLiteral("ID_NFVENDA"));
    const int colFim = lista_.fieldIndex(QStringLiteral("FIM"));
    // For every row, documentoMarcado must agree with the database: true only for non-order rows
    // above 100.
    for (int r = 0; r < lista_.rowCount(); ++r) {
        const qint64 id = lista_.asInteger(r, colId);
        const bool ordem = lista_.asString(r, colFim) == QLatin1String("OR");
        EXPECT_EQ(browser::documentoMarcado(lista_, r), !ordem && id > 100) << id;
    }
    EXPECT_EQ(lista_.currentRow(), 0);
}

// The new search lists only "GR" rows, so the button's NF 128 is gone and row 0, a "GR", is
// current. 128 is still marked because the walk ran over the list as it stood before that search.
TEST_F(Marcacao, AButtonWhoseDocumentIsNoLongerListedLeavesTheFirstRow) {
    pesquisar();
    irPara(128, QStringLiteral("NF"));
    filtros_.tipoDocumento = 2;  // "Pedido": the search now lists no NF

    ASSERT_EQ(browser::marcarTodos(alvo(), Marca::Marcar, Origem::Botao), Resultado::Feito);

    EXPECT_EQ(lista_.currentRow(), 0);
    EXPECT_EQ(fimAtual(), QStringLiteral("GR"));
    EXPECT_TRUE(marcados().contains(128));  // the walk covered the list as it stood
}

// On an empty list, both origins return Feito without writing anything. Each still runs one more
// search and one more opening, and the list stays open.
TEST_F(Marcacao, AnAllRowsCommandOnAnEmptyListWritesNothingAndStillSearches) {
    filtros_.textoPesquisa = QStringLiteral("999999");
    pesquisar();
    ASSERT_EQ(lista_.rowCount(), 0);
    for (const Origem origem : {Origem::Menu, Origem::Botao}) {
        const int pesquisas = pesquisas_;
        const quint64 aberturas = lista_.openCount();
        EXPECT_EQ(browser::marcarTodos(alvo(), Marca::Marcar, origem), Resultado::Feito);
        EXPECT_EQ(pesquisas_, pesquisas + 1);
        EXPECT_EQ(lista_.openCount(), aberturas + 1);
        EXPECT_TRUE(lista_.isOpen());
    }
    EXPECT_TRUE(escritos_.isEmpty());
}

// On an empty list, marcarAtual throws std::runtime_error with a message for each mark, and no
// statement is issued.
TEST_F(Marcacao, ASingleRowCommandOnAnEmptyListSaysSoAndWritesNothing) {
    filtros_.textoPesquisa = QStringLiteral("999999");
    pesquisar();
    ASSERT_EQ(lista_.rowCount(), 0);
    for (const Marca marca : {Marca::Marcar, Marca::Desmarcar}) {
        try {
            browser::marcarAtual(alvo(), marca, Origem::Menu);
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), marca == Marca::Marcar
                                                       ? QStringLiteral("Não há documento na lista para marcar.")
                                                       : QStringLiteral("Não há documento na lista para desmarcar."));
        }
    }
    EXPECT_TRUE(escritos_.isEmpty());
}

}  // namespace
