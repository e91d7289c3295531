// The document search's query text and parameter, from the filters as they stand.
#include <gtest/gtest.h>

#include "browser/pesquisadocumentos.h"

namespace {

using browser::FiltrosDocumentos;

struct TextoCase {
    const char* name;
    FiltrosDocumentos filtros;
    const char* sql;
    QVariant pFiltro;  // invalid: the text has no pFiltro
};

FiltrosDocumentos filtros(const char* texto, int tipoPesquisa, int tipoDocumento, int indexado, int datas = 0,
                          QDate de = {}, QDate ate = {}) {
    FiltrosDocumentos f;
    f.textoPesquisa = QString::fromUtf8(texto);
    f.tipoPesquisa = tipoPesquisa;
    f.tipoDocumento = tipoDocumento;
    f.filtroIndexado = indexado;
    f.datas = datas;
    f.dataInicial = de;
    f.dataFinal = ate;
    return f;
}

class TextoDaPesquisa : public testing::TestWithParam<TextoCase> {};

TEST_P(TextoDaPesquisa, ComesFromTheBaseTextAndTheFilters) {
    const TextoCase& c = GetParam();
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(c.filtros);
    EXPECT_EQ(consulta.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(consulta.usaFiltro, c.pFiltro.isValid());
    if (c.pFiltro.isValid()) {
        EXPECT_EQ(consulta.pFiltro.typeId(), c.pFiltro.typeId());
        EXPECT_EQ(consulta.pFiltro, c.pFiltro);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Filtros, TextoDaPesquisa,
    testing::Values(
        TextoCase{"everything_at_first_item", filtros("", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc", {}},
        TextoCase{"worked_example",
                  filtros("  maria ", 1, 2, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 15)),
                  "select first 100 * from view_lista_nf_venda where 1=1 and cliente containing :pFiltro and fim = "
                  "'GR' and index_zr = 0 and (dt_emissao between '03/01/2026' and '03/15/2026') order by id_Nfvenda desc",
                  QVariant(QStringLiteral("maria"))},
        TextoCase{"number", filtros("123", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
                  QVariant(qint64{123})},
        TextoCase{"number_with_letters_searches_zero", filtros("12a", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
                  QVariant(qint64{0})},
        TextoCase{"number_beyond_32_bits_searches_zero", filtros("99999999999", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
                  QVariant(qint64{0})},
        TextoCase{"negative_number", filtros("-5", 0, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and nf_numero = :pFiltro order by id_Nfvenda desc",
                  QVariant(qint64{-5})},
        TextoCase{"blanks_only_is_no_text", filtros("   ", 1, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc", {}},
        TextoCase{"condicional_is_OR", filtros("", 0, 1, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and fim = 'OR' order by id_Nfvenda desc", {}},
        TextoCase{"NF", filtros("", 0, 3, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and fim = 'NF' order by id_Nfvenda desc", {}},
        TextoCase{"no_indexing_item_selected", filtros("", 0, 0, -1),
                  "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc", {}},
        TextoCase{"dates_only", filtros("", 0, 0, 0, 1, QDate(2026, 12, 31), QDate(2027, 1, 2)),
                  "select first 100 * from view_lista_nf_venda where 1=1 and (dt_emissao between '12/31/2026' and "
                  "'01/02/2027') order by id_Nfvenda desc",
                  {}},
        TextoCase{"client_text_kept_as_typed_inside", filtros(" Ana  Paula ", 1, 0, 0),
                  "select first 100 * from view_lista_nf_venda where 1=1 and cliente containing :pFiltro order by id_Nfvenda desc",
                  QVariant(QStringLiteral("Ana  Paula"))}),
    [](const testing::TestParamInfo<TextoCase>& tc) { return std::string(tc.param.name); });

}  // namespace
