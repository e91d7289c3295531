#include "printing/querytexts.h"

#include "printing/consultarapida.h"

namespace printing {

const char kSqlOrcamentoComLotes[] =
    "select * from view_lista_orc orc  left join tb_ped_venda_item on orc.id_nfvenda = "
    "tb_ped_venda_item.id_pedido  left join (select id_estoque,qtd_atual, grupo, id_identificador, "
    "uni_medida, id_grupo, valor, desc_cmpl, referencia, prc_custo, prc_venda, cod_barra, "
    "substring(prod_serv from 1 for 120) as prodNome from v_estoque) est on est.id_identificador = "
    "tb_ped_venda_item.id_identificador left join XX_CONCATENA_CLIENTES(orc.idcli) cli on cli.id = "
    "orc.idcli  left join tb_cli_pj pjcli on pjcli.id_cliente = orc.idcli  left join tb_ped_venda_lote "
    "pvl on pvl.id_itemped = tb_ped_venda_item.id_itemped  left join tb_lote lt on lt.id_lote = "
    "pvl.id_lote  where orc.id_nfvenda = :codigo  order by tb_ped_venda_item.id_itemped, lt.num_lote";

const char kSqlOrcamento[] =
    "select * from view_lista_orc orc  left join tb_ped_venda_item on orc.id_nfvenda = "
    "tb_ped_venda_item.id_pedido  left join (select id_estoque,qtd_atual, grupo, id_identificador, "
    "uni_medida, id_grupo, valor, desc_cmpl, referencia, prc_custo, prc_venda, cod_barra, "
    "substring(prod_serv from 1 for 120) as prodNome from v_estoque) est on est.id_identificador = "
    "tb_ped_venda_item.id_identificador left join XX_CONCATENA_CLIENTES(orc.idcli) cli on cli.id = "
    "orc.idcli  left join tb_cli_pj pjcli on pjcli.id_cliente = orc.idcli  left join tb_lote lt on 1=0  "
    "where orc.id_nfvenda = :codigo";

const char kSqlNfSaidaComLotes[] =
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

const char kSqlNfSaida[] =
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

const char kSqlConcatClientes[] = "select * from xx_concatena_clientes(1) order by nome asc";

const char kSqlProdutos[] =
    "select * from v_estoque\n"
    "where v_estoque.status = 'A'\n"
    "order by prod_serv asc";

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

const char kSqlParcelasSaidan[] =
    "select tb_conta_receber.*, rec.id_nf from tb_conta_receber\n"
    "left join (select id_nfvenda as id_nf, id_ctarec from tb_nfv_ctarec) rec on rec.id_ctarec = "
    "tb_conta_receber.id_ctarec\n"
    "where id_nf = :id";

const char kSqlParcelasContaReceber[] =
    "select r.dt_vencto, r.vlr_ctarec from tb_conta_receber r join tb_nfv_ctarec nc on nc.id_ctarec = "
    "r.id_ctarec where nc.id_nfvenda = :id order by r.dt_vencto";

QString textoConsulta(ConsultaDocumento consulta) {
    switch (consulta) {
        // The sales texts run in their document-filtered form: same columns and rows, far less work.
        case ConsultaDocumento::NfSaida:
            return consultaNfSaidaRapida(QString::fromLatin1(kSqlNfSaida));
        case ConsultaDocumento::NfSaidaComLotes:
            return consultaNfSaidaRapida(QString::fromLatin1(kSqlNfSaidaComLotes));
        case ConsultaDocumento::Orcamento:
            return QString::fromLatin1(kSqlOrcamento);
        case ConsultaDocumento::OrcamentoComLotes:
            return QString::fromLatin1(kSqlOrcamentoComLotes);
    }
    return {};
}

}  // namespace printing
