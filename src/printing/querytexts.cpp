/*
 * Holds the document, look-up, shop-data and installment query texts, and picks the document query
 * for a template choice. Every document text takes its document through the :codigo parameter and
 * the installment texts through :id, so the caller binds those names before opening.
 */
#include "printing/querytexts.h"

#include "printing/consultarapida.h"

namespace printing {

// The product description is cut to its first 120 characters as prodNome, and the client columns
// come from XX_CONCATENA_CLIENTES called with each row's client.
const char kSqlOrcamentoComLotes[] =
    "select * from view_lista_orc orc  left join tb_ped_venda_item on orc.id_nfvenda = "
    "tb_ped_venda_item.id_pedido  left join (select id_estoque,qtd_atual, grupo, id_identificador, "
    "uni_medida, id_grupo, valor, desc_cmpl, referencia, prc_custo, prc_venda, cod_barra, "
    "substring(prod_serv from 1 for 120) as prodNome from v_estoque) est on est.id_identificador = "
    "tb_ped_venda_item.id_identificador left join XX_CONCATENA_CLIENTES(orc.idcli) cli on cli.id = "
    "orc.idcli  left join tb_cli_pj pjcli on pjcli.id_cliente = orc.idcli  left join tb_ped_venda_lote "
    "pvl on pvl.id_itemped = tb_ped_venda_item.id_itemped  left join tb_lote lt on lt.id_lote = "
    "pvl.id_lote  where orc.id_nfvenda = :codigo  order by tb_ped_venda_item.id_itemped, lt.num_lote";

// Without an order by, the item rows come in whatever order the database gives.
const char kSqlOrcamento[] =
    "select * from view_lista_orc orc  left join tb_ped_venda_item on orc.id_nfvenda = "
    "tb_ped_venda_item.id_pedido  left join (select id_estoque,qtd_atual, grupo, id_identificador, "
    "uni_medida, id_grupo, valor, desc_cmpl, referencia, prc_custo, prc_venda, cod_barra, "
    "substring(prod_serv from 1 for 120) as prodNome from v_estoque) est on est.id_identificador = "
    "tb_ped_venda_item.id_identificador left join XX_CONCATENA_CLIENTES(orc.idcli) cli on cli.id = "
    "orc.idcli  left join tb_cli_pj pjcli on pjcli.id_cliente = orc.idcli  left join tb_lote lt on 1=0  "
    "where orc.id_nfvenda = :codigo";

// Takes every row the procedure gives for argument 1, sorted by name.
const char kSqlConcatClientes[] = "select * from xx_concatena_clientes(1) order by nome asc";

// Only rows with status 'A' are listed.
const char kSqlProdutos[] =
    "select * from v_estoque\n"
    "where v_estoque.status = 'A'\n"
    "order by prod_serv asc";

// Null address parts become empty text, so a missing number still leaves its separators, and a
// blank end_tipo adds no leading space. The parameter join has no link to the emitter, so its
// footer content is repeated on each emitter row.
const char kSqlDadosEmitente[] =
    "select PAR.CONTEUDO,emi.nome_fanta as NOME, (coalesce(nullif(trim(end_tipo),'')|| ' ','')||coalesce(end_lograd,'')|| "
    "' - '||coalesce(end_comple,'')||', '||coalesce(end_numero,'')||' - '||coalesce(end_bairro,'')) as "
    "Endereco, coalesce('CNPJ: '||cnpj,null)||coalesce(' - Insc. Estadual: '\n"
    "||' '|| insc_estad,'') as CGC,cid.nome||' - '||cid.sigla_uf as cidade,logo as "
    "Logo,coalesce('('||emi.ddd_comer||')'||emi.fone_comer,'') as Comercial,\n"
    "coalesce('('||emi.ddd_celul||')'||emi.fone_celul,'') as Celular,email_cont as Email from "
    "tb_emitente emi\n"
    "left join tb_cidade_sis  cid on cid.id_cidade = emi.id_cidade\n"
    "left join tb_parametro PAR on PAR.INFORMACAO = 'ZR_MSG_RODAPE_PED'";

// Every row's due date is the day of the query, not a stored one.
const char kSqlParcelasSaida[] =
    "select id_fmanfce as id_forma, parc.descricao as descricao,  meios.vlr_pagto as valor, current_date "
    "as dt_vencto  from tb_nfvenda_fmapagto_nfce meios\n"
    "left join tb_parcelamento parc on parc.id_parcela = meios.id_parcela\n"
    "where meios.id_nfvenda = :id";

const char kSqlNfSaidaFormPag[] =
    "select parc.id_fmanfce as id, parc.descricao as descricao,  meios.vlr_pagto as valor  from "
    "tb_nfvenda_fmapagto_nfce meios\n"
    "left join TB_FORMA_PAGTO_NFCE parc on parc.id_fmanfce = meios.id_fmanfce\n"
    "where meios.id_nfvenda = :id";

// The where clause on id_nf drops receivables with no link, so the left join acts as an inner one.
const char kSqlParcelasSaidan[] =
    "select tb_conta_receber.*, rec.id_nf from tb_conta_receber\n"
    "left join (select id_nfvenda as id_nf, id_ctarec from tb_nfv_ctarec) rec on rec.id_ctarec = "
    "tb_conta_receber.id_ctarec\n"
    "where id_nf = :id";

const char kSqlParcelasContaReceber[] =
    "select r.dt_vencto, r.vlr_ctarec from tb_conta_receber r join tb_nfv_ctarec nc on nc.id_ctarec = "
    "r.id_ctarec where nc.id_nfvenda = :id order by r.dt_vencto";

// Each case returns a fresh QString converted from Latin-1; a value outside the four choices falls
// through to an empty text.
QString textoConsulta(ConsultaDocumento consulta) {
    switch (consulta) {
        // The sales texts run in their document-filtered form: same columns and rows, far less work.
        case ConsultaDocumento::NfSaida:
            return QString::fromLatin1(kSqlNfSaidaRapida.data());
        case ConsultaDocumento::NfSaidaComLotes:
            return QString::fromLatin1(kSqlNfSaidaComLotesRapida.data());
        case ConsultaDocumento::Orcamento:
            return QString::fromLatin1(kSqlOrcamento);
        case ConsultaDocumento::OrcamentoComLotes:
            return QString::fromLatin1(kSqlOrcamentoComLotes);
    }
    return {};
}

}  // namespace printing
