// The document list runs through a bound on ID_NFVENDA: the rows must be exactly those of the search's
// own text, for every filter combination, on the fixture and on a copy with more than a hundred
// documents of each kind.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "filtrosdocumentos.h"
#include "testdatabase.h"

namespace {

using browser::FiltrosDocumentos;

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
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        browser::configurarListaDocumentos(lista_);
    }

    static void pesquisar(db::DataSet& lista, const FiltrosDocumentos& f) {
        browser::prepararListaDocumentos(lista, browser::montarConsultaDocumentos(f));
        lista.open();
    }

    // The same search through the list and through a set that runs the text as it stands.
    void compararCom(const FiltrosDocumentos& f) {
        db::DataSet texto(tr_);
        pesquisar(texto, f);
        pesquisar(lista_, f);
        EXPECT_EQ(lista_.sql(), texto.sql());  // what F5 and the passes repeat
        EXPECT_EQ(linhas(lista_), linhas(texto));
        // And again, as F5 or a pass reopens it.
        lista_.reopen();
        EXPECT_EQ(linhas(lista_), linhas(texto));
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

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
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

// The statements this attachment holds prepared, as the server's monitoring tables list them.
QStringList preparadas(db::Connection& banco) {
    db::Transaction t(banco, db::Transaction::Kind::Default);
    db::DataSet m(t);
    m.setSql(QStringLiteral("select mon$sql_text from mon$statements where mon$attachment_id = current_connection"));
    m.open();
    QStringList textos;
    for (int r = 0; r < m.rowCount(); ++r) textos << m.value(r, 0).toString();
    return textos;
}

TEST_F(ListaLimitada, AFullListComesFromTheBoundedTextAndNewDocumentsStillShow) {
    acrescentarDocumentos();
    pesquisar(lista_, {});
    ASSERT_EQ(lista_.rowCount(), 100);
    EXPECT_EQ(lista_.value(0, 0).toLongLong(), 1299);
    // The server sees the parameter as a question mark.
    const QString limitado =
        browser::limitarTexto(lista_.sql())->texto.replace(QStringLiteral(":limiteLista"), QStringLiteral("?"));
    EXPECT_TRUE(preparadas(banco_).contains(limitado)) << preparadas(banco_).join(u'\n').toStdString();
    EXPECT_FALSE(preparadas(banco_).contains(lista_.sql()));

    // A document saved meanwhile above the bound the last opening kept.
    db::Statement s(tr_);
    s.setSql(
        QStringLiteral("insert into tb_nfvenda (id_nfvenda, nf_numero, fim, dt_emissao) values (5000, 1, 'GR', "
                       "'2026-03-30')"));
    s.execute();
    tr_.commitRetaining();
    lista_.reopen();
    ASSERT_EQ(lista_.rowCount(), 100);
    EXPECT_EQ(lista_.value(0, 0).toLongLong(), 5000);
    EXPECT_EQ(lista_.value(99, 0).toLongLong(), 1201);
}

// A client's name searched for with a character the names' character set lacks: the bounded text too
// lists nothing, without the server's "Cannot transliterate".
TEST_F(ListaLimitada, ASearchTextNoNameCanHoldListsNothingThroughTheBound) {
    acrescentarDocumentos();
    for (const QString& texto : {QStringLiteral("Jo\U0001F600o"), QStringLiteral("\u738B")}) {
        const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(filtros("x", 1, 0, 0));
        lista_.close();
        lista_.setSql(c.sql);
        lista_.setSearchParam(QStringLiteral("pFiltro"), texto);
        EXPECT_NO_THROW(lista_.open()) << texto.toStdString();
        EXPECT_TRUE(lista_.isOpen());
        EXPECT_EQ(lista_.rowCount(), 0);
        EXPECT_NO_THROW(lista_.reopen());
        EXPECT_EQ(lista_.rowCount(), 0);
    }
}

TEST_F(ListaLimitada, AListItsOwnTextDidNotFillFillsOnceNewDocumentsArrive) {
    FiltrosDocumentos pedidos;
    pedidos.tipoDocumento = 2;  // the fixture has 98 "GR" documents
    pesquisar(lista_, pedidos);
    ASSERT_EQ(lista_.rowCount(), 98);
    lista_.reopen();
    EXPECT_EQ(lista_.rowCount(), 98);

    acrescentarDocumentos();
    lista_.reopen();
    db::DataSet texto(tr_);
    pesquisar(texto, pedidos);
    ASSERT_EQ(texto.rowCount(), 100);
    EXPECT_EQ(linhas(lista_), linhas(texto));
    lista_.reopen();  // and from then on through the bound that filled it
    EXPECT_EQ(linhas(lista_), linhas(texto));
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
    pesquisar(lista_, caso.filtros);

    db::Statement indexar(tr_);
    indexar.setSql(QStringLiteral("update tb_nfvenda set index_zr = 1 where id_nfvenda > :ultimaNaoIndexada"));
    indexar.setParam(QStringLiteral("ultimaNaoIndexada"), 2000 + caso.vendas - caso.indexadas);
    indexar.execute();
    tr_.commitRetaining();
    lista_.reopen();
    // Checked before the reference below prepares the text on this attachment.
    EXPECT_EQ(preparadas(banco_).contains(lista_.sql()), !caso.peloLimite)
        << preparadas(banco_).join(u'\n').toStdString();

    db::DataSet texto(tr_);
    pesquisar(texto, caso.filtros);
    EXPECT_EQ(lista_.sql(), texto.sql());
    EXPECT_EQ(linhas(lista_), linhas(texto));
    lista_.reopen();  // the next tick
    EXPECT_EQ(linhas(lista_), linhas(texto));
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

struct CasoTexto {
    const char* nome;
    const char* texto;
    const char* limitado;  // empty: runs as it stands
};

class TextoLimitado : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoLimitado, BoundsOnlyTheSearchsShapeAndKeepsItsConditionWhole) {
    const auto r = browser::limitarTexto(QString::fromUtf8(GetParam().texto));
    if (QString::fromUtf8(GetParam().limitado).isEmpty()) {
        EXPECT_FALSE(r.has_value());
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->texto, QString::fromUtf8(GetParam().limitado));
    EXPECT_EQ(r->linhas, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, TextoLimitado,
    testing::Values(
        CasoTexto{"base", "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc",
                  "select first 100 * from view_lista_nf_venda where id_nfvenda >= :limiteLista and (1=1) order by "
                  "id_Nfvenda desc"},
        CasoTexto{"filters",
                  "select first 100 * from view_lista_nf_venda where 1=1 and fim = 'GR' and index_zr = 0 order by "
                  "id_Nfvenda desc",
                  "select first 100 * from view_lista_nf_venda where id_nfvenda >= :limiteLista and (1=1 and fim = "
                  "'GR' and index_zr = 0) order by id_Nfvenda desc"},
        CasoTexto{"an_or_stays_inside",
                  "SELECT FIRST 100 * FROM VIEW_LISTA_NF_VENDA WHERE fim = 'OR' or fim = 'NF' ORDER BY ID_NFVENDA DESC",
                  "select first 100 * from view_lista_nf_venda where id_nfvenda >= :limiteLista and (fim = 'OR' or "
                  "fim = 'NF') order by id_Nfvenda desc"},
        CasoTexto{"other_order", "select first 100 * from view_lista_nf_venda where 1=1 order by cliente", ""},
        CasoTexto{"without_first", "select * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc", ""},
        CasoTexto{"other_view", "select first 100 * from v_clientes where 1=1 order by id_Nfvenda desc", ""}),
    [](const testing::TestParamInfo<CasoTexto>& c) { return std::string(c.param.nome); });

}  // namespace
