// The document list opens on a worker, through a bound on ID_NFVENDA: the rows it shows once an opening
// is in must be exactly those of the search's own text, for every filter combination, on the fixture and
// on a copy with more than a hundred documents of each kind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/worker.h"
#include "filtrosdocumentos.h"
#include "testdatabase.h"

namespace {

using browser::Abertura;
using browser::FiltrosDocumentos;

// Deliveries come back as queued calls, which need an application to be posted to.
class Aplicacao : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char nome[] = "test_browser";
        static char* argv[] = {nome, nullptr};
        new QCoreApplication(argc, argv);  // kept for the whole run
    }
};
[[maybe_unused]] testing::Environment* const kAplicacao = testing::AddGlobalTestEnvironment(new Aplicacao);

using testsupport::filtros;

// Every value of every row. Rows that share an identifier (an order and a sales document) come in no
// fixed order between themselves, in the search's own text too: they are compared as a set.
QList<QStringList> linhas(const db::DataSet& lista) {
    QList<QStringList> todas;
    for (int r = 0; r < lista.rowCount(); ++r) {
        QStringList valores;
        for (int c = 0; c < lista.fieldCount(); ++c) valores << lista.value(r, c).toString();
        todas.append(valores);
    }
    const int id = lista.fieldIndex(QStringLiteral("ID_NFVENDA"));
    for (auto i = todas.begin(); i != todas.end();) {
        auto fim = std::find_if(i, todas.end(), [&](const QStringList& l) { return l[id] != (*i)[id]; });
        std::sort(i, fim);
        i = fim;
    }
    return todas;
}

class ListaLimitada : public testing::Test {
protected:
    void SetUp() override {
        params_ = {testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
        banco_.configure(params_);
        worker_ = std::make_unique<db::Worker>(params_);
        // The window goes on without the rows: they come in only when the test waits for them.
        worker_->setPatience(std::chrono::milliseconds(0));
        lista_ = std::make_unique<browser::ListaDocumentos>(tr_, worker_.get());
        lista_->abridor().setReport([](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& erro) {
                ADD_FAILURE() << erro.what();
            }
        });
    }
    void TearDown() override {
        lista_.reset();
        worker_.reset();
    }

    db::DataSet& lista() { return lista_->dados(); }

    // Runs the search as "Pesquisar" does and waits for its rows.
    void pesquisar(const FiltrosDocumentos& f) {
        lista_->pesquisar(browser::montarConsultaDocumentos(f));
        worker_->waitForAll();
    }
    // Opens the list again with its text, as F5 and the passes do, and waits for its rows.
    void reabrir() {
        lista().reopen({});
        worker_->waitForAll();
    }

    // The search's text as it stands, on the list's own transaction, with nothing between.
    static void pesquisarComoEsta(db::DataSet& lista, const browser::ConsultaDocumentos& c) {
        browser::prepararListaDocumentos(lista, c);
        lista.open();
    }

    // The same search through the list and through a set that runs the text as it stands.
    void compararCom(const FiltrosDocumentos& f) {
        const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(f);
        db::DataSet texto(tr_);
        pesquisarComoEsta(texto, c);
        pesquisar(f);
        EXPECT_EQ(lista().sql(), texto.sql());  // what F5 and the passes repeat
        EXPECT_EQ(linhas(lista()), linhas(texto));
        // And again, as F5 or a pass reopens it.
        reabrir();
        EXPECT_EQ(linhas(lista()), linhas(texto));
        // A full list is one the bounded text lists too, bounded at its last row: a search the builder
        // makes that cannot be bounded shows here.
        if (texto.rowCount() < c.linhas) return;
        db::DataSet limitado(tr_);
        limitado.setSql(c.sqlLimitado);
        if (c.usaFiltro) limitado.setParam(QStringLiteral("pFiltro"), c.pFiltro);
        limitado.setParam(QStringLiteral("limiteLista"),
                          texto.value(texto.rowCount() - 1, texto.fieldIndex(QStringLiteral("ID_NFVENDA"))));
        ASSERT_NO_THROW(limitado.open()) << c.sqlLimitado.toStdString();
        EXPECT_EQ(linhas(limitado), linhas(texto));
    }

    // 150 sales documents and 150 orders above the fixture's, their identifiers interleaved, spread over
    // kinds, clients, dates and the index flag, so every filter keeps some of them.
    void acrescentarDocumentos() {
        db::Statement venda(tr_);
        venda.setSql(QStringLiteral(
            "insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente, id_natope, id_vendedor, "
            "id_fmapgto, id_parcela, index_zr, statusimp) values (:id, :numero, :fim, :emissao, :cliente, 1, 1, 1, 1, "
            ":indexado, 1)"));
        db::Statement ordem(tr_);
        ordem.setSql(QStringLiteral(
            "insert into tb_pedido_venda (id_pedido, num_pedido, dt_emissao, id_cliente, id_vendedor, id_fmapgto, "
            "id_parcela, statusimp) values (:id, :numero, :emissao, :cliente, 1, 1, 1, 1)"));
        for (int i = 0; i < 150; ++i) {
            const QDate emissao = QDate(2026, 3, 1).addDays(i % 20);
            venda.setParam(QStringLiteral("id"), 1000 + 2 * i);
            venda.setParam(QStringLiteral("numero"), 9000 + i);
            venda.setParam(QStringLiteral("fim"), i % 3 == 0 ? QStringLiteral("NF") : QStringLiteral("GR"));
            venda.setParam(QStringLiteral("emissao"), emissao);
            venda.setParam(QStringLiteral("cliente"), 1 + i % 14);
            venda.setParam(QStringLiteral("indexado"), i % 7 == 0 ? 1 : 0);
            venda.execute();
            ordem.setParam(QStringLiteral("id"), 1001 + 2 * i);
            ordem.setParam(QStringLiteral("numero"), 700 + i);
            ordem.setParam(QStringLiteral("emissao"), emissao);
            ordem.setParam(QStringLiteral("cliente"), 1 + (i + 5) % 14);
            ordem.execute();
        }
        tr_.commitRetaining();
    }

    db::ConnectionParams params_;
    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    std::unique_ptr<db::Worker> worker_;
    std::unique_ptr<browser::ListaDocumentos> lista_;
};

struct CasoFiltro {
    const char* nome;
    FiltrosDocumentos filtros;
};

// The filter combinations of the search's own tests, and a few that leave fewer than a hundred rows.
const CasoFiltro kFiltros[] = {
    {"everything_at_first_item", filtros("", 0, 0, 0)},
    {"worked_example", filtros("  maria ", 1, 2, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 15))},
    {"number", filtros("123", 0, 0, 0)},
    {"number_of_a_new_document", filtros("9005", 0, 0, 0)},
    {"number_with_letters_searches_zero", filtros("12a", 0, 0, 0)},
    {"negative_number", filtros("-5", 0, 0, 0)},
    {"blanks_only_is_no_text", filtros("   ", 1, 0, 0)},
    {"condicional_is_OR", filtros("", 0, 1, 0)},
    {"pedido_is_GR", filtros("", 0, 2, 0)},
    {"NF", filtros("", 0, 3, 0)},
    {"sem_indexar", filtros("", 0, 0, 1)},
    {"no_indexing_item_selected", filtros("", 0, 0, -1)},
    {"dates_only", filtros("", 0, 0, 0, 1, QDate(2026, 3, 1), QDate(2026, 3, 15))},
    {"dates_reversed_list_nothing", filtros("", 0, 0, 0, 1, QDate(2026, 3, 15), QDate(2026, 3, 1))},
    {"client", filtros("maria", 1, 0, 0)},
    {"client_text_kept_as_typed_inside", filtros(" Ana  Paula ", 1, 0, 0)},
    {"client_NF_sem_indexar", filtros("a", 1, 3, 1)},
};

struct CasoLista {
    CasoFiltro filtro;
    bool comMaisDocumentos;
};

void PrintTo(const CasoLista& c, std::ostream* os) {
    *os << c.filtro.nome << (c.comMaisDocumentos ? " over a hundred of each kind" : " fixture");
}

class MesmasLinhas : public ListaLimitada, public testing::WithParamInterface<CasoLista> {};

TEST_P(MesmasLinhas, AsTheSearchsOwnText) {
    if (GetParam().comMaisDocumentos) acrescentarDocumentos();
    compararCom(GetParam().filtro.filtros);
}

std::vector<CasoLista> casosLista() {
    std::vector<CasoLista> casos;
    for (bool mais : {false, true})
        for (const CasoFiltro& f : kFiltros) casos.push_back({f, mais});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Filtros, MesmasLinhas, testing::ValuesIn(casosLista()),
                         [](const testing::TestParamInfo<CasoLista>& c) {
                             return std::string(c.param.filtro.nome) +
                                    (c.param.comMaisDocumentos ? "_over_a_hundred_of_each_kind" : "_fixture");
                         });

TEST_F(ListaLimitada, AFullListComesFromTheBoundedTextAndNewDocumentsStillShow) {
    acrescentarDocumentos();
    pesquisar({});
    ASSERT_EQ(lista().rowCount(), 100);
    EXPECT_EQ(lista().value(0, 0).toLongLong(), 1299);
    EXPECT_EQ(lista_->ultimaAbertura(), Abertura::PeloLimite);

    // A document saved meanwhile above the bound the last opening kept.
    db::Statement s(tr_);
    s.setSql(
        QStringLiteral("insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao) values (5000, 1, 'GR', "
                       "'2026-03-30')"));
    s.execute();
    tr_.commitRetaining();
    reabrir();
    ASSERT_EQ(lista().rowCount(), 100);
    EXPECT_EQ(lista().value(0, 0).toLongLong(), 5000);
    EXPECT_EQ(lista().value(99, 0).toLongLong(), 1201);
    EXPECT_EQ(lista_->ultimaAbertura(), Abertura::PeloLimite);
}

// Until an opening's rows are in, the list shows the rows it had and says it is updating.
TEST_F(ListaLimitada, TheRowsShownStayUntilTheSearchsOwnAreIn) {
    pesquisar({});
    const QList<QStringList> antes = linhas(lista());
    lista_->pesquisar(browser::montarConsultaDocumentos(filtros("", 0, 3, 0)));
    EXPECT_TRUE(lista_->atualizando());
    EXPECT_EQ(browser::estadoListaDocumentos(*lista_), QStringLiteral("Atualizando a lista de documentos…"));
    EXPECT_EQ(linhas(lista()), antes);
    worker_->waitForAll();
    EXPECT_FALSE(lista_->atualizando());
    EXPECT_NE(linhas(lista()), antes);
    for (int r = 0; r < lista().rowCount(); ++r)
        EXPECT_EQ(lista().asString(r, lista().fieldIndex(QStringLiteral("FIM"))), QStringLiteral("NF"));
}

// A client's name searched for with a character the names' character set lacks: the bounded text too
// lists nothing, without the server's "Cannot transliterate".
TEST_F(ListaLimitada, ASearchTextNoNameCanHoldListsNothingThroughTheBound) {
    acrescentarDocumentos();
    for (const QString& texto : {QStringLiteral("Jo\U0001F600o"), QStringLiteral("\u738B")}) {
        browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(filtros("x", 1, 0, 0));
        c.pFiltro = texto;
        lista_->pesquisar(c);
        worker_->waitForAll();
        EXPECT_TRUE(lista().isOpen()) << texto.toStdString();
        EXPECT_EQ(lista().rowCount(), 0);
        reabrir();
        EXPECT_TRUE(lista().isOpen());
        EXPECT_EQ(lista().rowCount(), 0);
    }
}

TEST_F(ListaLimitada, AListItsOwnTextDidNotFillFillsOnceNewDocumentsArrive) {
    FiltrosDocumentos pedidos;
    pedidos.tipoDocumento = 2;  // the fixture has 98 "GR" documents
    pesquisar(pedidos);
    ASSERT_EQ(lista().rowCount(), 98);
    reabrir();
    EXPECT_EQ(lista().rowCount(), 98);

    acrescentarDocumentos();
    reabrir();
    const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(pedidos);
    db::DataSet texto(tr_);
    pesquisarComoEsta(texto, c);
    ASSERT_EQ(texto.rowCount(), 100);
    EXPECT_EQ(linhas(lista()), linhas(texto));
    reabrir();  // and from then on through the bound that filled it
    EXPECT_EQ(linhas(lista()), linhas(texto));
    EXPECT_EQ(lista_->ultimaAbertura(), Abertura::PeloLimite);
}

// Sales documents above everything else, newest last, none indexed: `quantos` of kind `fim` from
// identifier 2001 up, the server inserting them itself so that ten thousand cost little.
void acrescentarVendas(db::Transaction& tr, int quantos, const char* fim) {
    db::Statement s(tr);
    s.setSql(
        QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao, id_cliente, index_zr) "
                       "values (2001 + :i, 20001 + :i, '%2', '2026-04-01', 1 + mod(:i, 14), 0); i = i + 1; end end")
            .arg(quantos)
            .arg(QString::fromLatin1(fim)));
    s.execute();
    tr.commitRetaining();
}

struct CasoIndexacao {
    const char* nome;
    FiltrosDocumentos filtros;
    int vendas;       // new sales documents, all "GR"
    int indexadas;    // the newest of them that "Indexar" marks after the first opening
    bool peloLimite;  // the refresh needs no run of the text as it stands
};

void PrintTo(const CasoIndexacao& c, std::ostream* os) {
    *os << c.nome;
}

// "Indexar" marks the newest documents of a "Sem Indexar" list, then the list is refreshed: the rows
// that remain lie below the bound that filled it before, and the refresh must still list exactly what
// the search's own text lists, through a deeper bound where one fills it.
class DepoisDeIndexar : public ListaLimitada, public testing::WithParamInterface<CasoIndexacao> {};

TEST_P(DepoisDeIndexar, TheRefreshListsWhatTheSearchsOwnTextLists) {
    const CasoIndexacao& caso = GetParam();
    acrescentarVendas(tr_, caso.vendas, "GR");
    pesquisar(caso.filtros);

    db::Statement indexar(tr_);
    indexar.setSql(QStringLiteral("update tb_nfvenda set index_zr = 1 where id_nfvenda > :ultimaNaoIndexada"));
    indexar.setParam(QStringLiteral("ultimaNaoIndexada"), 2000 + caso.vendas - caso.indexadas);
    indexar.execute();
    tr_.commitRetaining();
    reabrir();
    EXPECT_EQ(lista_->ultimaAbertura(), caso.peloLimite ? Abertura::PeloLimite : Abertura::ComoEsta);

    const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(caso.filtros);
    db::DataSet texto(tr_);
    pesquisarComoEsta(texto, c);
    EXPECT_EQ(lista().sql(), texto.sql());
    EXPECT_EQ(linhas(lista()), linhas(texto));
    reabrir();  // the next tick
    EXPECT_EQ(linhas(lista()), linhas(texto));
}

INSTANTIATE_TEST_SUITE_P(
    SemIndexar, DepoisDeIndexar,
    testing::Values(
        // The next hundred lie within ten lists' depth of the newest.
        CasoIndexacao{"the_listed_hundred", filtros("", 0, 0, 1), 1200, 100, true},
        // Within a hundred lists' depth.
        CasoIndexacao{"ten_lists", filtros("", 0, 0, 1), 12000, 1000, true},
        // The rest lie deeper than any bound reaches (the fixture's own documents).
        CasoIndexacao{"all_new_but_fifty", filtros("", 0, 0, 1), 1200, 1150, false},
        // Fewer than a hundred match at all: only the text as it stands can show the list is whole.
        CasoIndexacao{"NF_leaves_fewer_than_a_hundred", filtros("", 0, 3, 1), 1200, 100, false},
        CasoIndexacao{"NF_nothing_indexed", filtros("", 0, 3, 1), 1200, 0, false}),
    [](const testing::TestParamInfo<CasoIndexacao>& c) { return std::string(c.param.nome); });

// A text the search did not make (one set on the list's data set directly) runs as it stands.
TEST_F(ListaLimitada, ATextTheSearchDidNotMakeRunsAsItStands) {
    acrescentarDocumentos();
    pesquisar({});
    lista().setSql(QStringLiteral("select first 100 * from view_lista_nf_venda where fim = 'OR' order by id_nfvenda desc"));
    reabrir();
    EXPECT_EQ(lista_->ultimaAbertura(), Abertura::ComoEsta);
    EXPECT_EQ(lista_->linhasMaximas(), 0);
    ASSERT_EQ(lista().rowCount(), 100);
    EXPECT_EQ(browser::estadoListaDocumentos(*lista_), QStringLiteral("100 documentos"));
}

}  // namespace
