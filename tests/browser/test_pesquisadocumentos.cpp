// The document search's query text and parameter, from the filters as they stand, and what a client's
// name finds on a real database.
#include <gtest/gtest.h>

#include <QSet>

#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "filtrosdocumentos.h"
#include "testdatabase.h"

namespace {

using browser::FiltrosDocumentos;

struct TextoCase {
    const char* name;
    FiltrosDocumentos filtros;
    // Expected statement text, compared whole.
    const char* sql;
    // Expected bound value; its type is checked as well.
    QVariant pFiltro;  // invalid: the text has no pFiltro
};

using testsupport::filtros;

class TextoDaPesquisa : public testing::TestWithParam<TextoCase> {};

TEST_P(TextoDaPesquisa, ComesFromTheBaseTextAndTheFilters) {
    const TextoCase& c = GetParam();
    // The statement is built from the filters alone; only the typed text ever goes in as the
    // parameter.
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(c.filtros);
    EXPECT_EQ(consulta.sql, QString::fromUtf8(c.sql));
    // usaFiltro holds exactly when a parameter is expected.
    EXPECT_EQ(consulta.usaFiltro, c.pFiltro.isValid());
    if (c.pFiltro.isValid()) {
        // Type is checked on its own because QVariant equality can convert between types; a number
        // search must bind qint64 and a name search a string.
        EXPECT_EQ(consulta.pFiltro.typeId(), c.pFiltro.typeId());
        EXPECT_EQ(consulta.pFiltro, c.pFiltro);
    }
}

// Worked: "12a" and "99999999999" both bind 0, as text that isn't a 32-bit integer searches number
// 0, while "-5" binds -5. Dates go in as month/day/year, so 1 to 15 March 2026 becomes
// '03/01/2026' and '03/15/2026'. The third argument picks fim: 1 gives 'OR', 2 'GR', 3 'NF'. A
// name loses only its outer blanks, and a given collation is written in lower case, while an empty
// one leaves the plain comparison alone.
INSTANTIATE_TEST_SUITE_P(
    Filtros, TextoDaPesquisa,
    testing::Values(
        TextoCase{"everything_at_first_item",
                  filtros("", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc",
                  {}},
        TextoCase{
            "worked_example", filtros("  maria ", 1, 2, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 15)),
            "select first 100 * from view_lista_nf_venda where 1=1 and (cliente containing :pFiltro or cliente collate "
            "win_ptbr containing :pFiltro) and fim = "
            "'GR' and index_zr = 0 and (dt_emissao between '03/01/2026' and '03/15/2026') order by id_Nfvenda desc",
            QVariant(QStringLiteral("maria"))},
        TextoCase{
            "number", filtros("123", 0, 0, 0),
            "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
            QVariant(qint64{123})},
        TextoCase{
            "number_with_letters_searches_zero", filtros("12a", 0, 0, 0),
            "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
            QVariant(qint64{0})},
        TextoCase{
            "number_beyond_32_bits_searches_zero", filtros("99999999999", 0, 0, 0),
            "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
            QVariant(qint64{0})},
        TextoCase{
            "negative_number", filtros("-5", 0, 0, 0),
            "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
            QVariant(qint64{-5})},
        TextoCase{"blanks_only_is_no_text",
                  filtros("   ", 1, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc",
                  {}},
        TextoCase{"condicional_is_OR",
                  filtros("", 0, 1, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and fim = 'OR' order by id_Nfvenda desc",
                  {}},
        TextoCase{"NF",
                  filtros("", 0, 3, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and fim = 'NF' order by id_Nfvenda desc",
                  {}},
        TextoCase{"no_indexing_item_selected",
                  filtros("", 0, 0, -1),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc",
                  {}},
        TextoCase{"dates_only",
                  filtros("", 0, 0, 0, 1, QDate(2026, 12, 31), QDate(2027, 1, 2)),
                  "select first 100 * from view_lista_nf_venda where 1=1 and (dt_emissao between '12/31/2026' and "
                  "'01/02/2027') order by id_Nfvenda desc",
                  {}},
        // A name whose character set has no collation that ignores accents: the plain comparison alone.
        TextoCase{"client_without_a_collation", filtros("maria", 1, 0, 0, 0, {}, {}, ""),
                  "select first 100 * from view_lista_nf_venda where 1=1 and cliente containing :pFiltro order by "
                  "id_Nfvenda desc",
                  QVariant(QStringLiteral("maria"))},
        TextoCase{"client_under_another_collation", filtros("maria", 1, 0, 0, 0, {}, {}, "UNICODE_CI_AI"),
                  "select first 100 * from view_lista_nf_venda where 1=1 and (cliente containing :pFiltro or cliente "
                  "collate unicode_ci_ai containing :pFiltro) order by id_Nfvenda desc",
                  QVariant(QStringLiteral("maria"))},
        TextoCase{"client_text_kept_as_typed_inside", filtros(" Ana  Paula ", 1, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and (cliente containing :pFiltro or cliente "
                  "collate win_ptbr containing :pFiltro) order by id_Nfvenda desc",
                  QVariant(QStringLiteral("Ana  Paula"))}),
    [](const testing::TestParamInfo<TextoCase>& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------- a client's name on the database

struct CasoCliente {
    const char* nome;
    // Typed as the user would, in UTF-8.
    const char* digitado;  // UTF-8
    QList<int> clientes;   // whose documents and orders are listed
};

// Lets gtest print only the case's name instead of dumping its fields.
void PrintTo(const CasoCliente& c, std::ostream* os) {
    *os << c.nome;
}

// The fixture with one client's name typed without its accents, as shops often have them.
class PesquisaPorCliente : public testing::TestWithParam<CasoCliente> {
protected:
    // Runs once; renames client 10 to an unaccented name for all cases to find.
    static void SetUpTestSuite() {
        caminho_ = new QString(testsupport::freshNorvoDatabase());
        QString saida;
        ASSERT_EQ(testsupport::runIsql(*caminho_,
                                       QStringLiteral("update tb_fornecedor set nome = 'CONSTRUTORA SAO JOAO LTDA' "
                                                      "where id_fornec = 10;"),
                                       &saida),
                  0)
            << saida.toStdString();
    }
    static void TearDownTestSuite() {
        delete caminho_;
        caminho_ = nullptr;
    }

    void SetUp() override {
        banco_.configure({*caminho_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        // Prepares lista_ before each test's queries.
        browser::configurarListaDocumentos(lista_);
    }

    // The identifiers a text lists, in list order.
    QList<qint64> ids(const QString& sql, const QVariant& pFiltro) {
        // One dataset serves several statements in a test, so it is closed before its SQL changes.
        lista_.close();
        lista_.setSql(sql);
        // The parameter is bound as text through setSearchParam; statements with no parameter skip
        // it.
        if (pFiltro.isValid()) lista_.setSearchParam(QStringLiteral("pFiltro"), pFiltro.toString());
        lista_.open();
        QList<qint64> r;
        // Column 0 is taken as the row's identifier, kept in list order.
        for (int i = 0; i < lista_.rowCount(); ++i) r.append(lista_.asInteger(i, 0));
        return r;
    }

    static QString* caminho_;
    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
};

QString* PesquisaPorCliente::caminho_ = nullptr;

TEST_P(PesquisaPorCliente, IgnoresAccentsAndLetterCaseAndKeepsEveryRowOfThePlainComparison) {
    const CasoCliente& c = GetParam();
    // Second argument 1 searches by client name, as in the text cases above.
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(filtros(c.digitado, 1, 0, 0));
    // The typed text is a parameter, never part of the statement; and the list still runs through its bound.
    EXPECT_FALSE(consulta.sql.contains(QString::fromUtf8(c.digitado).trimmed(), Qt::CaseInsensitive));
    // The built statement must still be one limitarTexto recognises as bounded.
    EXPECT_TRUE(browser::limitarTexto(consulta.sql).has_value());

    const QList<qint64> listados = ids(consulta.sql, consulta.pFiltro);
    QStringList clientes;
    for (int id : c.clientes) clientes << QString::number(id);
    // Reference rows come straight from the view by client id, under the same bound and ordering;
    // an empty client list uses -1 so the in list is never empty and matches nothing.
    const QList<qint64> esperados = ids(
        QStringLiteral("select first 100 * from view_lista_nf_venda where idcliente in (%1) order by id_Nfvenda desc")
            .arg(clientes.isEmpty() ? QStringLiteral("-1") : clientes.join(u',')),
        {});
    // Compared in order, so the accent-insensitive search must also keep the list's ordering.
    EXPECT_EQ(listados, esperados);

    // Whatever the plain comparison finds is still there.
    const QList<qint64> simples = ids(QStringLiteral("select first 100 * from view_lista_nf_venda where 1=1 and "
                                                     "cliente containing :pFiltro order by id_Nfvenda desc"),
                                      consulta.pFiltro);
    const QSet<qint64> todos(listados.begin(), listados.end());
    // Every row the plain containing finds must also be among those listed.
    for (qint64 id : simples) EXPECT_TRUE(todos.contains(id)) << id;
}

// Worked: "são joão" finds only client 10, whose renamed name holds SAO JOAO; "maria" finds
// clients 3 and 7; "zzz" finds none, so both sides are empty.
INSTANTIATE_TEST_SUITE_P(
    Nomes, PesquisaPorCliente,
    testing::Values(
        // Client 2 is "João Conceição"; client 10 was typed "CONSTRUTORA SAO JOAO LTDA".
        CasoCliente{"unaccented_finds_both", "joao", {2, 10}},
        CasoCliente{"accented_finds_the_unaccented_too", "joão", {2, 10}},
        CasoCliente{"accented_capitals", "JOÃO", {2, 10}}, CasoCliente{"unaccented_capitals", "JOAO", {2, 10}},
        CasoCliente{"two_words_accented", "são joão", {10}},
        // "COMERCIAL DE MATERIAIS ELÉTRICOS E HIDRÁULICOS SÃO JOSÉ LTDA".
        CasoCliente{"two_words_unaccented", "sao jose", {4}}, CasoCliente{"cedilla_and_tilde_left_out", "gracas", {3}},
        CasoCliente{"cedilla_kept", "GRAÇAS", {3}}, CasoCliente{"two_clients_by_one_word", "conceicao", {2, 14}},
        CasoCliente{"circumflex_left_out", "antonio", {5}}, CasoCliente{"plain_text_as_before", "maria", {3, 7}},
        CasoCliente{"nobody", "zzz", {}}),
    [](const testing::TestParamInfo<CasoCliente>& c) { return std::string(c.param.nome); });

}  // namespace
