/*
 * Holds the SQL texts of the index tables and the column lists of the three index grids. The walk
 * in indexacao.cpp inserts a parent row, then one item row per priced document item, marks each
 * document, and recomputes totals. configurarListasIndices ties each of the three grid queries to
 * its select text and its columns. Each grid query then ends its read once its rows are fetched.
 */
#include "indexing/consultasindices.h"

#include "browser/camposlista.h"
#include "db/dataset.h"
#include "printing/querytexts.h"

namespace indexing {

// The walk reads the returned ID and binds it as :codigo of kSqlInsereItem for every item of the
// same index.
const char kSqlInsereIndice[] =
    "Insert into xx_tb_index_zr_pai (id, descricao, data, hora) values \n"
    "(0,:descricao,current_date,current_time) returning id";

const char kSqlInsereItem[] =
    "Insert into xx_tb_index_zr_filha (id_pai, id_identificador, qt, vlr_unit, totalprodutos) values \n"
    "(:codigo,:ident,:qt,:unit,:totalprod)";

// Each of these four texts ends at "= ", so appending an identifier such as 42 gives "... where
// id_pai = 42".
const char kSqlRecalculaTotais[] = "update xx_tb_index_zr_filha set totalprodutos = qt * vlr_unit where id_pai = ";
const char kSqlMarcaIndexado[] = "update tb_nfvenda set index_zr = 1 where id_nfvenda = ";
const char kSqlApagaItens[] = "delete from xx_tb_index_zr_filha where id_pai = ";
const char kSqlApagaIndice[] = "delete from xx_tb_index_zr_pai where id = ";

// The left join keeps an index with no items in the list: count(qt) is then 0 and the summed total
// is null.
const char kSqlIndices[] =
    "select xx_tb_index_zr_pai.id, descricao, data, hora, count(qt) as qt, sum(fi.totalprodutos) as total from "
    "xx_tb_index_zr_pai\n"
    "left join xx_tb_index_zr_filha fi on fi.id_pai  = xx_tb_index_zr_pai.id\n"
    "group by 1,2,3,4\n"
    "order by id desc";

// Rows of one index with the same product and unit price are summed into one row. The left join
// keeps items with no v_estoque row, leaving prod_serv and cod_barra empty.
const char kSqlItensIndice[] =
    "select  id_pai, xx_tb_index_zr_filha.id_identificador, sum(qt) as qt, vlr_unit, prod_serv, cod_barra, "
    "sum(totalprodutos) as totalprodutos from xx_tb_index_zr_filha\n"
    "left join (select prod_serv, id_identificador, cod_barra from v_estoque) est on est.id_identificador = "
    "xx_tb_index_zr_filha.id_identificador\n"
    "where xx_tb_index_zr_filha.id_pai = :id\n"
    "group by 1,2,4,5,6\n"
    "order by prod_serv asc";

// It groups by every column except the two sums (6 and 8), so each product and unit price gives
// one print row.
const char kSqlImpressaoIndice[] =
    "select fpai.id, descricao, data, hora, fi.id_identificador, sum(qt) as qt, vlr_unit, "
    "sum(fi.totalprodutos) as totalprodutos, prod_serv, cod_barra from xx_tb_index_zr_pai fpai left join "
    "xx_tb_index_zr_filha fi on fi.id_pai  = fpai.id left join (select id_identificador, prod_serv, "
    "cod_barra from v_estoque) est on est.id_identificador = fi.id_identificador where fpai.id = :codigo "
    "group by 1,2,3,4,5,7,9,10 order by est.prod_serv asc";

QString textoDocumento() {
    return printing::textoConsulta(printing::ConsultaDocumento::NfSaida);
}

namespace {

// In each grid's order.
constexpr browser::CampoLista kCamposIndices[] = {
    {"ID", "Código", 0, true, false},    {"DESCRICAO", "Descrição", 40, true, false},
    {"HORA", "Horário", 0, true, false}, {"DATA", "Data", 0, true, false},
    {"QT", "Qtd.", 0, true, false},      {"TOTAL", "Total", 0, true, true},
};

constexpr browser::CampoLista kCamposItens[] = {
    {"ID_PAI", "", 0, false, false},
    {"ID_IDENTIFICADOR", "Identificador", 0, true, false},
    // About 459 pixels in the grid's font.
    {"PROD_SERV", "Descrição", 55, true, false},
    {"COD_BARRA", "Cód. Barra", 18, true, false},
    {"VLR_UNIT", "Vlr. Unit", 0, true, true},
    {"QT", "Qtd.", 0, true, false},
    {"TOTALPRODUTOS", "Total Produtos", 0, true, true},
};

constexpr browser::CampoLista kCamposImpressao[] = {
    {"ID", "", 0, true, false},        {"DESCRICAO", "", 0, true, false},    {"DATA", "", 0, true, false},
    {"HORA", "", 0, true, false},      {"TOTALPRODUTOS", "", 0, true, true}, {"ID_IDENTIFICADOR", "", 0, true, false},
    {"QT", "", 0, true, false},        {"VLR_UNIT", "", 0, true, true},      {"PROD_SERV", "", 0, true, false},
    {"COD_BARRA", "", 0, true, false},
};

}  // namespace

void configurarListasIndices(db::DataSet& FDQuery1, db::DataSet& FDQuery2, db::DataSet& FDQuery3) {
    // FDQuery2 needs :id and FDQuery3 needs :codigo bound before they open; FDQuery1 takes no
    // parameter.
    FDQuery1.setSql(QString::fromLatin1(kSqlIndices));
    FDQuery2.setSql(QString::fromLatin1(kSqlItensIndice));
    FDQuery3.setSql(QString::fromLatin1(kSqlImpressaoIndice));
    browser::declararCampos(FDQuery1, kCamposIndices);
    browser::declararCampos(FDQuery2, kCamposItens);
    browser::declararCampos(FDQuery3, kCamposImpressao);
    // The second connection commits every statement by itself: the lists' reads end as soon as their
    // rows are fetched.
    for (db::DataSet* q : {&FDQuery1, &FDQuery2, &FDQuery3}) q->setCommitAfterOpen(true);
}

}  // namespace indexing
