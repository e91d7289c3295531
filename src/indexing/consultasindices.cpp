#include "indexing/consultasindices.h"

#include "db/dataset.h"
#include "printing/consultarapida.h"

namespace indexing {

const char kSqlInsereIndice[] =
    "Insert into xx_tb_index_zr_pai (id, descricao, data, hora) values \n"
    "(0,:descricao,current_date,current_time) returning id";

const char kSqlDocumento[] =
    "select * from tb_nfvenda  left join tb_nfv_item on tb_nfvenda.id_nfvenda = tb_nfv_item.id_nfvenda  "
    "left join tb_fornecedor on tb_fornecedor.id_fornec = tb_nfvenda.id_cliente  left join "
    "tb_nat_operacao on tb_nat_operacao.id_natope = tb_nfvenda.id_natope  left join tb_funcionario func "
    "on func.id_funcionario = tb_nfvenda.id_vendedor  left join v_estoque p on p.id_identificador = "
    "tb_nfv_item.id_identificador  left join tb_forma_pagto_sis fm on fm.id_fmapgto = "
    "tb_nfvenda.id_fmapgto  left join tb_parcelamento on tb_parcelamento.id_parcela = "
    "tb_nfvenda.id_parcela  left join (select id_nfvenda, sum(vlr_total) as TOTALPRODUTOS, "
    "sum(vlr_despesa) as  VLR_BC_DESPESA, sum(vlr_frete) as  vlr_bc_frete,  sum(vlr_desc) as desconto , "
    "sum(vlr_seguro) as vlr_bc_seguro, sum(vlr_despesa) +  sum(vlr_frete) + sum(vlr_seguro)+  "
    "sum(vlr_total) - sum(vlr_desc) as VLR_TOTALNOTAJUROS  from tb_nfv_item group by id_nfvenda) "
    "somaitem on somaitem.id_nfvenda = tb_nfvenda.id_nfvenda  left join (select min(dt_vencto) as "
    "dt_vencto, coalesce(sum(vlr_ctarec),0) as aReceber,  id_nfvenda as id_nf from tb_conta_receber  "
    "left join tb_nfv_ctarec cta on cta.id_ctarec   = tb_conta_receber.id_ctarec  group by id_nfvenda) "
    "rec on rec.id_nf = tb_nfvenda.id_nfvenda  where tb_nfvenda.id_nfvenda = :codigo";

const char kSqlInsereItem[] =
    "Insert into xx_tb_index_zr_filha (id_pai, id_identificador, qt, vlr_unit, totalprodutos) values \n"
    "(:codigo,:ident,:qt,:unit,:totalprod)";

const char kSqlRecalculaTotais[] = "update xx_tb_index_zr_filha set totalprodutos = qt * vlr_unit where id_pai = ";
const char kSqlMarcaIndexado[] = "update tb_nfvenda set index_zr = 1 where id_nfvenda = ";
const char kSqlApagaItens[] = "delete from xx_tb_index_zr_filha where id_pai = ";
const char kSqlApagaIndice[] = "delete from xx_tb_index_zr_pai where id = ";

const char kSqlIndices[] =
    "select xx_tb_index_zr_pai.id, descricao, data, hora, count(qt) as qt, sum(fi.totalprodutos) as total from "
    "xx_tb_index_zr_pai\n"
    "left join xx_tb_index_zr_filha fi on fi.id_pai  = xx_tb_index_zr_pai.id\n"
    "group by 1,2,3,4\n"
    "order by id desc";

const char kSqlItensIndice[] =
    "select  id_pai, xx_tb_index_zr_filha.id_identificador, sum(qt) as qt, vlr_unit, prod_serv, cod_barra, "
    "sum(totalprodutos) as totalprodutos from xx_tb_index_zr_filha\n"
    "left join (select prod_serv, id_identificador, cod_barra from v_estoque) est on est.id_identificador = "
    "xx_tb_index_zr_filha.id_identificador\n"
    "where xx_tb_index_zr_filha.id_pai = :id\n"
    "group by 1,2,4,5,6\n"
    "order by prod_serv asc";

const char kSqlImpressaoIndice[] =
    "select fpai.id, descricao, data, hora, fi.id_identificador, sum(qt) as qt, vlr_unit, "
    "sum(fi.totalprodutos) as totalprodutos, prod_serv, cod_barra from xx_tb_index_zr_pai fpai left join "
    "xx_tb_index_zr_filha fi on fi.id_pai  = fpai.id left join (select id_identificador, prod_serv, "
    "cod_barra from v_estoque) est on est.id_identificador = fi.id_identificador where fpai.id = :codigo "
    "group by 1,2,3,4,5,7,9,10 order by est.prod_serv asc";

QString textoDocumento() {
    return printing::consultaNfSaidaRapida(QString::fromLatin1(kSqlDocumento));
}

namespace {

struct Campo {
    const char* nome;
    const char* titulo;
    int largura;  // characters; 0 lets the grid size the column
    bool visivel;
    bool dinheiro;
};

// In each grid's order.
constexpr Campo kCamposIndices[] = {
    {"ID", "Código", 0, true, false},    {"DESCRICAO", "Descrição", 40, true, false},
    {"HORA", "Horário", 0, true, false}, {"DATA", "Data", 0, true, false},
    {"QT", "Qtd.", 0, true, false},      {"TOTAL", "Total", 0, true, true},
};

constexpr Campo kCamposItens[] = {
    {"ID_PAI", "", 0, false, false},
    {"ID_IDENTIFICADOR", "Identificador", 0, true, false},
    // About 459 pixels in the grid's font.
    {"PROD_SERV", "Descrição", 55, true, false},
    {"COD_BARRA", "Cód. Barra", 18, true, false},
    {"VLR_UNIT", "Vlr. Unit", 0, true, true},
    {"QT", "Qtd.", 0, true, false},
    {"TOTALPRODUTOS", "Total Produtos", 0, true, true},
};

constexpr Campo kCamposImpressao[] = {
    {"ID", "", 0, true, false},        {"DESCRICAO", "", 0, true, false},    {"DATA", "", 0, true, false},
    {"HORA", "", 0, true, false},      {"TOTALPRODUTOS", "", 0, true, true}, {"ID_IDENTIFICADOR", "", 0, true, false},
    {"QT", "", 0, true, false},        {"VLR_UNIT", "", 0, true, true},      {"PROD_SERV", "", 0, true, false},
    {"COD_BARRA", "", 0, true, false},
};

template <std::size_t N>
void declarar(db::DataSet& consulta, const Campo (&campos)[N]) {
    for (const Campo& c : campos) {
        db::FieldOptions o;
        o.title = QString::fromUtf8(c.titulo);
        o.displayWidth = c.largura;
        o.visible = c.visivel;
        o.format = c.dinheiro ? db::DisplayFormat::Currency : db::DisplayFormat::Default;
        consulta.declareField(QString::fromLatin1(c.nome), o);
    }
}

}  // namespace

void configurarListasIndices(db::DataSet& FDQuery1, db::DataSet& FDQuery2, db::DataSet& FDQuery3) {
    FDQuery1.setSql(QString::fromLatin1(kSqlIndices));
    FDQuery2.setSql(QString::fromLatin1(kSqlItensIndice));
    FDQuery3.setSql(QString::fromLatin1(kSqlImpressaoIndice));
    declarar(FDQuery1, kCamposIndices);
    declarar(FDQuery2, kCamposItens);
    declarar(FDQuery3, kCamposImpressao);
    // The second connection commits every statement by itself: the lists' reads end as soon as their
    // rows are fetched.
    for (db::DataSet* q : {&FDQuery1, &FDQuery2, &FDQuery3}) q->setCommitAfterOpen(true);
}

}  // namespace indexing
