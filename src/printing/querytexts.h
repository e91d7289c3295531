#pragma once

#include <QString>

#include "printing/templatechoice.h"

namespace printing {

// The query texts as the database and the templates expect them; kept verbatim, blanks included,
// since the duplicated column names that templates read depend on them. Texts of several lines
// join their lines with a line feed.

// Kind "OR" with the check list: one row per order item and lot, ordered by item and lot number.
extern const char kSqlOrcamentoComLotes[];

// Kind "OR" otherwise: the lot table joins on a condition never true, so each item gives one row
// with the same columns and empty lots.
extern const char kSqlOrcamento[];

// Other kinds with the check list: one row per item and lot, ordered by item number and lot number.
// The sales texts are compile-time constants: the faster form the program runs (consultarapida.h) is
// made from them while the program is built, so a text and its rewrite cannot drift apart unseen.
inline constexpr char kSqlNfSaidaComLotes[] =
    "select * from tb_nfvenda  left join tb_nfv_item on tb_nfvenda.id_nfvenda = tb_nfv_item.id_nfvenda  "
    "left join tb_fornecedor on tb_fornecedor.id_fornec = tb_nfvenda.id_cliente  left join "
    "tb_nat_operacao on tb_nat_operacao.id_natope = tb_nfvenda.id_natope  left join tb_funcionario func "
    "on func.id_funcionario = tb_nfvenda.id_vendedor  left join v_estoque p on p.id_identificador = "
    "tb_nfv_item.id_identificador  left join tb_forma_pagto_sis fm on fm.id_fmapgto = "
    "tb_nfvenda.id_fmapgto  left join tb_parcelamento on tb_parcelamento.id_parcela = "
    "tb_nfvenda.id_parcela  left join tb_nfv_lote nvl on nvl.id_nfvitem = tb_nfv_item.id_nfvitem  left "
    "join tb_lote lt on lt.id_lote = nvl.id_lote  left join (select id_nfvenda, sum(vlr_total) as "
    "TOTALPRODUTOS, sum(vlr_despesa) as  VLR_BC_DESPESA, sum(vlr_frete) as  vlr_bc_frete,  sum(vlr_desc) "
    "as desconto , sum(vlr_seguro) as vlr_bc_seguro, sum(vlr_despesa) +  sum(vlr_frete) + "
    "sum(vlr_seguro)+  sum(vlr_total) - sum(vlr_desc) as VLR_TOTALNOTAJUROS  from tb_nfv_item group by "
    "id_nfvenda) somaitem on somaitem.id_nfvenda = tb_nfvenda.id_nfvenda  left join (select "
    "min(dt_vencto) as dt_vencto, coalesce(sum(vlr_ctarec),0) as aReceber,  id_nfvenda as id_nf from "
    "tb_conta_receber  left join tb_nfv_ctarec cta on cta.id_ctarec   = tb_conta_receber.id_ctarec  "
    "group by id_nfvenda) rec on rec.id_nf = tb_nfvenda.id_nfvenda  where tb_nfvenda.id_nfvenda = "
    ":codigo  order by tb_nfv_item.num_item, lt.num_lote";

// Other kinds otherwise: empty lot columns, one row per item, in no fixed order. Index creation walks
// its documents with the same text: the lot join on a condition never true adds no row, and its columns
// come after the item's, so the item's keep their names.
inline constexpr char kSqlNfSaida[] =
    "select * from tb_nfvenda  left join tb_nfv_item on tb_nfvenda.id_nfvenda = tb_nfv_item.id_nfvenda  "
    "left join tb_fornecedor on tb_fornecedor.id_fornec = tb_nfvenda.id_cliente  left join tb_lote lt on "
    "1=0  left join tb_nat_operacao on tb_nat_operacao.id_natope = tb_nfvenda.id_natope  left join "
    "tb_funcionario func on func.id_funcionario = tb_nfvenda.id_vendedor  left join v_estoque p on "
    "p.id_identificador = tb_nfv_item.id_identificador  left join tb_forma_pagto_sis fm on fm.id_fmapgto "
    "= tb_nfvenda.id_fmapgto  left join tb_parcelamento on tb_parcelamento.id_parcela = "
    "tb_nfvenda.id_parcela  left join (select id_nfvenda, sum(vlr_total) as TOTALPRODUTOS, "
    "sum(vlr_despesa) as  VLR_BC_DESPESA, sum(vlr_frete) as  vlr_bc_frete,  sum(vlr_desc) as desconto , "
    "sum(vlr_seguro) as vlr_bc_seguro, sum(vlr_despesa) +  sum(vlr_frete) + sum(vlr_seguro)+  "
    "sum(vlr_total) - sum(vlr_desc) as VLR_TOTALNOTAJUROS  from tb_nfv_item group by id_nfvenda) "
    "somaitem on somaitem.id_nfvenda = tb_nfvenda.id_nfvenda  left join (select min(dt_vencto) as "
    "dt_vencto, coalesce(sum(vlr_ctarec),0) as aReceber,  id_nfvenda as id_nf from tb_conta_receber  "
    "left join tb_nfv_ctarec cta on cta.id_ctarec   = tb_conta_receber.id_ctarec  group by id_nfvenda) "
    "rec on rec.id_nf = tb_nfvenda.id_nfvenda  where tb_nfvenda.id_nfvenda = :codigo";

// The client list that the client look-up columns read, reopened at every print.
extern const char kSqlConcatClientes[];

// The product list of the `descprod` look-up, opened once at start-up.
extern const char kSqlProdutos[];

// The shop's own data and footer message (data set fRelDbEmitente).
extern const char kSqlDadosEmitente[];

// Payment means of a sales document with their installment plan (data set fdbRelParcSai).
extern const char kSqlParcelasSaida[];

// Payment means of a sales document with their description (data set frxformpag).
extern const char kSqlNfSaidaFormPag[];

// Receivables linked to a sales document (data set fdbrelparcsain).
extern const char kSqlParcelasSaidan[];

// The receivables of the installment text, by ascending due date.
extern const char kSqlParcelasContaReceber[];

// The text of the document query that a choice names (Orcamento: qryOrcamento, NfSaida: qryNfSaida).
// The sales texts come in the faster form of consultarapida.h, which gives the same rows. Index
// creation reads its documents with the text of NfSaida.
QString textoConsulta(ConsultaDocumento consulta);

}  // namespace printing
