#!/bin/sh
# Creates a Norvo database filled with realistic, deterministic data, for the demo and the benchmarks.
#   make-norvo-db.sh <path.fdb> demo                       about 3,000 documents
#   make-norvo-db.sh <path.fdb> bench                      200,000 documents
#   make-norvo-db.sh <path.fdb> DOCS PRODUCTS CLIENTS      any size
# The same arguments always give the same data: everything is drawn from linear congruential sequences
# inside the database engine (EXECUTE BLOCK), so no data crosses the client and the load takes seconds.
# tools/README.md describes what the data looks like.
set -eu

usage() {
    echo "usage: $0 <path.fdb> <demo|bench|DOCS PRODUCTS CLIENTS>" >&2
    exit 2
}

[ $# -ge 2 ] || usage
db=$1
shift
case $1 in
    demo) [ $# -eq 1 ] || usage; docs=3000; products=800; clients=500 ;;
    bench) [ $# -eq 1 ] || usage; docs=200000; products=50000; clients=20000 ;;
    *)
        [ $# -eq 3 ] || usage
        docs=$1; products=$2; clients=$3
        for n in "$docs" "$products" "$clients"; do
            case $n in '' | *[!0-9]*) usage ;; esac
        done
        [ "$docs" -ge 1 ] && [ "$products" -ge 1 ] && [ "$clients" -ge 1 ] || usage
        ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../tests/fixtures/norvo
isql=${ISQL:-isql-fb}
case $db in
    /*) ;;
    *) db=$(pwd)/$db ;;
esac

orders=$((docs / 20 + 1))
chunk=20000                                   # documents per transaction
indexes=$((docs / 2000)); [ $indexes -ge 3 ] || indexes=3
[ $((indexes * 10 + 10)) -le "$docs" ] || indexes=0
lotted=25                                     # every 25th product is sold by lot

# list EXPR 'w0|w1|...' gives decode(mod(EXPR, n), 0, 'w0', 1, 'w1', ...): a word of the list picked by a
# drawn number.
list() {
    printf '%s' "$2" | awk -v expr="$1" -F'|' '{
        printf "decode(mod(%s, %d)", expr, NF
        for (i = 1; i <= NF; i++) { w = $i; gsub("\047", "\047\047", w); printf ", %d, \047%s\047", i - 1, w }
        printf ")"
    }'
}
count() { printf '%s' "$1" | awk -F'|' '{print NF}'; }

# One step of the sequence; the drawn number is r (0 to 8,388,607).
next='s = mod(s * 1103515245 + 12345, 2147483648); r = s / 256;'

nouns="PARAFUSO|PORCA|ARRUELA|PREGO|BUCHA|CABO|FIO|TOMADA|INTERRUPTOR|LÂMPADA|DISJUNTOR|TUBO|JOELHO|LUVA|REGISTRO|TORNEIRA|CHUVEIRO|TINTA|ESMALTE|VERNIZ|PINCEL|ROLO|LIXA|MARTELO|ALICATE|CHAVE|SERROTE|TRENA|BROCA|FITA|COLA|SILICONE|CADEADO|DOBRADIÇA|FECHADURA|MANGUEIRA|CONEXÃO|ADAPTADOR|EXTENSÃO|CAIXA|CIMENTO|ARGAMASSA|REJUNTE|SIFÃO|VÁLVULA|CANALETA|ABRAÇADEIRA|CORRENTE"
units="UN|UN|UN|KG|UN|M|M|UN|UN|UN|UN|BR|UN|UN|UN|UN|UN|GL|GL|L|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|UN|M|UN|UN|UN|UN|SC|SC|KG|UN|UN|BR|UN|M"
qualifiers="SEXTAVADO|GALVANIZADO|INOX|ZINCADO|FLEXÍVEL|BIVOLT|PVC|BRONZE|ACRÍLICO|FOSCO|BRILHANTE|REFORÇADO|PROFISSIONAL|DUPLO|SIMPLES|UNIVERSAL|USB|LED|TRIPOLAR|SOLDÁVEL|ROSCÁVEL|ANTICHAMAS|CROMADO|ECONÔMICO"
sizes="1/4|3/8|1/2|3/4|1 POL|10MM|20MM|25MM|32MM|2,5MM|4MM|6MM|10A|20A|32A|9W|12W|18L|3,6L|100M|50M|5M|500G|1KG|60CM|2M"
colors="BRANCO|PRETO|AZUL|CINZA|VERMELHO|AMARELO|VERDE|MARROM|NATURAL|TRANSPARENTE"
details="CAIXA C/ 100|EMBALAGEM 10 UN|ROLO|BARRA 6M|LINHA PREMIUM|USO EXTERNO|USO INTERNO|PADRÃO ABNT|IMPORTADO|NACIONAL"
groups="FERRAGENS|ELÉTRICA|HIDRÁULICA|INFORMÁTICA|FERRAMENTAS|TINTAS E ACESSÓRIOS|FIXAÇÃO|JARDINAGEM|ILUMINAÇÃO|CONSTRUÇÃO"
first_names="José|João|Antônio|Francisco|Carlos|Paulo|Pedro|Lucas|Luiz|Marcos|Luís|Gabriel|Rafael|Daniel|Marcelo|Bruno|Eduardo|Felipe|Raimundo|Rodrigo|Maria|Ana|Francisca|Antônia|Adriana|Juliana|Márcia|Fernanda|Patrícia|Aline|Sandra|Camila|Amanda|Bruna|Jéssica|Letícia|Júlia|Luciana|Vanessa|Mariana|Conceição|Graça|Célia|Otávio"
surnames="Silva|Santos|Oliveira|Souza|Rodrigues|Ferreira|Alves|Pereira|Lima|Gomes|Ribeiro|Carvalho|Almeida|Lopes|Soares|Fernandes|Vieira|Barbosa|Rocha|Dias|Nascimento|Andrade|Moreira|Nunes|Marques|Machado|Mendes|Freitas|Cardoso|Ramos|Gonçalves|Araújo|Conceição|Brandão|Magalhães|Simões|Falcão|Assunção"
company_kinds="COMERCIAL|DISTRIBUIDORA|MERCADINHO|PADARIA|CONSTRUTORA|MATERIAIS DE CONSTRUÇÃO|AUTO PEÇAS|FARMÁCIA|ELÉTRICA|SERRALHERIA|MARCENARIA|OFICINA MECÂNICA|SUPERMERCADO|RESTAURANTE|IMOBILIÁRIA"
company_names="SÃO JOSÉ|BOA VISTA|PROGRESSO|ALVORADA|ESPERANÇA|UNIÃO|NOVA ERA|SANTA LUZIA|BOM JESUS|PÃO DE AÇÚCAR|TRÊS IRMÃOS|SOL NASCENTE|BELA VISTA|SÃO FRANCISCO|PRIMAVERA|IPÊ AMARELO"
company_suffixes="LTDA|ME|EIRELI|S/A|LTDA ME|& CIA"
street_kinds="Rua|Rua|Rua|Avenida|Avenida|Travessa|Alameda|Rodovia"
streets="das Flores|Sete de Setembro|XV de Novembro|Tiradentes|Santos Dumont|Getúlio Vargas|Brasil|São João|Dom Pedro II|Marechal Deodoro|Rui Barbosa|Floriano Peixoto|Castro Alves|Presidente Vargas|José Bonifácio|Padre Anchieta|Bandeirantes|Independência|Amazonas|Paraná|das Acácias|Conceição"
districts="Centro|Jardim América|Vila Nova|Boa Vista|São José|Santa Cruz|Jardim Paulista|Industrial|Cidade Nova|Bela Vista|Santo Antônio|Parque das Árvores|Vila Maria|Jardim Europa|Alto da Glória"
complements="Apto 12|Casa 2|Fundos|Sala 305|Loja 1|Bloco B|Galpão 3"

reference_data() {
    cat <<'EOF'
set term ^ ;
alter index ix_nfv_item_nfvenda inactive^
alter index ix_nfv_ctarec_nfvenda inactive^
alter index ix_nfv_ctarec_ctarec inactive^
alter index ix_nfv_lote_nfvitem inactive^
alter index ix_nfvenda_fmapagto_nfvenda inactive^
alter index ix_ped_venda_item_pedido inactive^
alter index ix_ped_venda_lote_itemped inactive^
alter index ix_nfvenda_numero inactive^
alter index ix_nfvenda_emissao inactive^
alter index ix_nfvenda_id_desc inactive^
alter index ix_pedido_venda_numero inactive^
commit^
set term ; ^
EOF
    cat "$fixtures/reference.sql"
    cat <<'EOF'
insert into tb_cidade_sis values (9, 'São José dos Campos', 'SP', 3549904);
insert into tb_cidade_sis values (10, 'Uberlândia', 'MG', 3170206);
insert into tb_cidade_sis values (11, 'Londrina', 'PR', 4113700);
insert into tb_cidade_sis values (12, 'Joinville', 'SC', 4209102);
insert into tb_cidade_sis values (13, 'Salvador', 'BA', 2927408);
insert into tb_cidade_sis values (14, 'Recife', 'PE', 2611606);
insert into tb_cidade_sis values (15, 'Fortaleza', 'CE', 2304400);
insert into tb_cidade_sis values (16, 'Belém', 'PA', 1501402);
insert into tb_cidade_sis values (17, 'Vitória', 'ES', 3205309);
insert into tb_cidade_sis values (18, 'Niterói', 'RJ', 3303302);
insert into tb_cidade_sis values (19, 'Maceió', 'AL', 2704302);
insert into tb_cidade_sis values (20, 'Cuiabá', 'MT', 5103403);

insert into tb_funcionario values (4, 'Patrícia Gonçalves', 2, 'S');
insert into tb_funcionario values (5, 'MÁRCIO SIMÕES', 2, 'S');
insert into tb_funcionario values (6, 'Luciana Brandão', 2.5, 'S');
insert into tb_funcionario values (7, 'RAIMUNDO NONATO FALCÃO', 1.5, 'S');
insert into tb_funcionario values (8, 'Júlia Assunção', 2, 'N');
EOF
    printf '%s' "$groups" | awk -F'|' '{ for (i = 1; i <= NF; i++) printf "insert into tb_grupo values (%d, \047%s\047);\n", i, $i }'
    echo "commit;"
}

products_sql() {
    cat <<EOF
set term ^ ;
execute block as
    declare i integer = 1;
    declare s bigint = 20240615;
    declare r bigint;
    declare noun integer;
    declare preco numeric(18,4);
    declare lote integer = 0;
begin
    while (i <= $products) do
    begin
        $next noun = mod(r, $(count "$nouns"));
        -- most products are cheap: 70% up to 50.49, 25% up to 300.49, 5% up to 1,802.94
        $next preco = cast(50 + mod(r, iif(mod(r / 7, 20) < 14, 5000, 30000)) as numeric(18,4)) / 100;
        if (mod(r / 7, 20) = 19) then preco = preco * 6;
        $next
        insert into tb_produto (id_identificador, prod_serv, desc_cmpl, referencia, cod_barra, uni_medida,
            id_grupo, prc_custo, prc_venda, status, ult_venda)
        values (:i,
            $(list :noun "$nouns") || ' ' || $(list ":r / 7" "$qualifiers") || ' ' || $(list ":r / 211" "$sizes")
                || iif(mod(:r / 13, 3) = 0, ' ' || $(list ":r / 5003" "$colors"), ''),
            $(list ":r / 17" "$details"),
            'REF-' || lpad(:i, 6, '0'),
            '789' || lpad(:i, 10, '0'),
            $(list :noun "$units"),
            1 + mod(:r / 31, $(count "$groups")),
            cast(:preco * 0.55 as numeric(18,2)), :preco,
            iif(mod(:r / 37, 25) = 0, 'I', 'A'),
            dateadd(-mod(:r / 41, 700) day to date '2026-12-15'));
        $next
        insert into tb_estoque (id_estoque, id_identificador, qtd_atual) values (:i, :i, mod(:r, 500));
        if (mod(i, $lotted) = 0) then
        begin
            lote = lote + 1;
            insert into tb_lote values (:lote, :i, 'L' || lpad(:i, 6, '0') || '-A',
                dateadd(-mod(:r, 300) - 60 day to date '2026-12-15'), dateadd(mod(:r, 700) + 30 day to date '2026-12-15'),
                100 + mod(:r, 400));
            lote = lote + 1;
            insert into tb_lote values (:lote, :i, 'L' || lpad(:i, 6, '0') || '-B',
                dateadd(-mod(:r / 3, 200) day to date '2026-12-15'), dateadd(mod(:r / 3, 900) + 200 day to date '2026-12-15'),
                50 + mod(:r / 3, 300));
        end
        i = i + 1;
    end
end^
set term ; ^
commit;
EOF
}

clients_sql() {
    cat <<EOF
insert into tb_fornecedor (id_fornec, nome, tipo_pessoa, id_cidade, cliente, ativo, dt_cadastro)
values (1, 'CONSUMIDOR FINAL', 'F', 1, 'S', 'S', '2020-01-02');
set term ^ ;
execute block as
    declare i integer = 2;
    declare s bigint = 19700101;
    declare r bigint;
    declare pj integer;
    declare nome varchar(60);
    declare doc varchar(20);
begin
    while (i <= $clients) do
    begin
        $next pj = iif(mod(r, 4) = 0, 1, 0);
        $next
        if (pj = 1) then
            nome = $(list :r "$company_kinds") || ' ' || $(list ":r / 19" "$company_names") || ' ' || $(list ":r / 401" "$company_suffixes");
        else
        begin
            nome = $(list :r "$first_names") || iif(mod(r / 7, 3) = 0, ' ' || $(list ":r / 53" "$first_names"), '')
                || ' ' || $(list ":r / 409" "$surnames") || ' ' || $(list ":r / 9001" "$surnames");
            if (mod(r / 11, 2) = 0) then nome = upper(nome);
        end
        $next doc = lpad(mod(r, 100000000), 8, '0');
        insert into tb_fornecedor (id_fornec, nome, fantasia, tipo_pessoa, end_tipo, end_lograd, end_numero, end_comple,
            end_bairro, end_cep, id_cidade, ddd_resid, fone_resid, ddd_celul, fone_celul, ddd_comer, fone_comer, email,
            contato, cliente, ativo, dt_cadastro)
        values (:i, :nome, iif(:pj = 1, $(list ":r / 3" "$company_names"), null), iif(:pj = 1, 'J', 'F'),
            $(list ":r / 5" "$street_kinds"), $(list ":r / 43" "$streets"), mod(:r / 7, 3000) + 1,
            iif(mod(:r / 11, 4) = 0, $(list ":r / 13" "$complements"), null),
            $(list ":r / 101" "$districts"), lpad(mod(:r, 99999), 5, '0') || '-' || lpad(mod(:r / 3, 999), 3, '0'),
            1 + mod(:r / 23, 20),
            iif(:pj = 0 and mod(:r / 29, 2) = 0, '11', null), iif(:pj = 0 and mod(:r / 29, 2) = 0, '3' || lpad(mod(:r, 1000), 3, '0') || '-' || lpad(mod(:r / 5, 10000), 4, '0'), null),
            iif(:pj = 0, lpad(11 + mod(:r / 31, 80), 2, '0'), null), iif(:pj = 0, '9' || lpad(mod(:r / 3, 10000), 4, '0') || '-' || lpad(mod(:r / 7, 10000), 4, '0'), null),
            iif(:pj = 1, lpad(11 + mod(:r / 31, 80), 2, '0'), null), iif(:pj = 1, '3' || lpad(mod(:r / 9, 1000), 3, '0') || '-' || lpad(mod(:r / 2, 10000), 4, '0'), null),
            iif(mod(:r / 37, 3) = 0, 'cliente' || :i || '@email.com.br', null),
            iif(:pj = 1, $(list ":r / 59" "$first_names"), null),
            iif(mod(:i, 97) = 0, 'N', 'S'), iif(mod(:r / 61, 33) = 0, 'N', 'S'),
            dateadd(-mod(:r / 67, 2500) day to date '2026-12-15'));
        if (pj = 1) then
            insert into tb_cli_pj (id_cliente, cnpj, insc_estad)
            values (:i, substring(:doc from 1 for 2) || '.' || substring(:doc from 3 for 3) || '.' || substring(:doc from 6 for 3)
                    || '/0001-' || lpad(mod(:i, 100), 2, '0'), lpad(mod(:r / 3, 1000), 3, '0') || '.' || lpad(mod(:r / 7, 1000), 3, '0')
                    || '.' || lpad(mod(:r / 11, 1000), 3, '0') || '.' || lpad(mod(:r / 13, 1000), 3, '0'));
        else
            insert into tb_cli_pf (id_cliente, cpf)
            values (:i, substring(:doc from 1 for 3) || '.' || substring(:doc from 4 for 3) || '.'
                    || substring(:doc from 7 for 2) || lpad(mod(:i, 10), 1, '0') || '-' || lpad(mod(:i, 100), 2, '0'));
        i = i + 1;
    end
end^
set term ; ^
commit;
EOF
}

# Sales documents first..last, in one transaction. Every document draws from its own sequence, seeded by
# its id, so a chunk does not depend on the ones before it.
documents_sql() {
    first=$1
    last=$2
    cat <<EOF
set term ^ ;
execute block as
    declare i integer = $first;
    declare s bigint;
    declare r bigint;
    declare k integer;
    declare n integer;
    declare prod integer;
    declare qtd numeric(18,4);
    declare preco numeric(18,4);
    declare total_item numeric(18,4);
    declare desconto numeric(18,4);
    declare frete numeric(18,4);
    declare item integer;
    declare fim char(2);
    declare modelo varchar(2);
    declare cliente integer;
    declare forma integer;
    declare plano integer;
    declare natope integer;
    declare emissao date;
    declare soma_prod numeric(18,4);
    declare soma_desc numeric(18,4);
    declare soma_frete numeric(18,4);
    declare total numeric(18,4);
    declare parcelas integer;
    declare parcela numeric(18,4);
    declare conta integer;
    declare dias integer;
begin
    while (i <= $last) do
    begin
        s = mod(i * 7919 + 104729, 2147483648);
        $next $next
        fim = iif(mod(r, 10) < 3, 'NF', 'GR');
        modelo = iif(fim = 'NF', iif(mod(r / 10, 5) < 3, '65', '55'), null);
        $next cliente = iif(mod(r, 5) = 0, 1, 1 + mod(r / 5, $clients));
        $next forma = decode(mod(r, 20), 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 2, 6, 2, 7, 2, 8, 3, 9, 3, 10, 3, 11, 3,
                             12, 4, 13, 4, 14, 4, 15, 5, 16, 5, 17, 5, 18, 6, 7);
        plano = decode(forma, 2, decode(mod(r / 20, 3), 0, 2, 1, 3, 5), 3, decode(mod(r / 20, 3), 0, 1, 1, 4, 6),
                       6, decode(mod(r / 20, 2), 0, 4, 5), 7, decode(mod(r / 20, 2), 0, 2, 3), 1);
        $next natope = iif(mod(r, 40) = 0, 4, iif(mod(r, 40) = 1, 5, iif(plano > 1, 2, iif(forma = 1, 3, 1))));
        emissao = dateadd(-(730 * ($docs - i) / $docs) day to date '2026-12-15');
        $next n = 1 + mod(r, 8);
        if (i = 1000) then n = 200;
        if (i = 1001) then n = 3;
        soma_prod = 0; soma_desc = 0; soma_frete = 0;
        k = 1;
        while (k <= n) do
        begin
            $next prod = 1 + mod(r, $products);
            select prc_venda from tb_produto where id_identificador = :prod into :preco;
            $next qtd = decode(mod(r, 10), 6, 2, 7, 2, 8, 3, 9, 4 + mod(r / 10, 21), 1);
            total_item = qtd * preco;
            $next desconto = iif(mod(r, 10) = 0, cast(total_item * 0.05 as numeric(18,2)), 0);
            frete = iif(fim = 'NF' and k = 1 and mod(r / 10, 4) = 0, 10 + mod(r / 40, 40), 0);
            item = next value for gen_nfv_item;
            insert into tb_nfv_item (id_nfvitem, id_nfvenda, num_item, id_identificador, qtd_item, vlr_unit, vlr_total,
                vlr_desc, vlr_frete, cfop)
            values (:item, :i, :k, :prod, :qtd, :preco, :total_item, :desconto, :frete, iif(:fim = 'NF', '5102', null));
            if (mod(prod, $lotted) = 0) then
            begin
                insert into tb_nfv_lote values (next value for gen_nfv_lote, :item, 2 * (:prod / $lotted) - 1,
                    iif(mod(:r, 2) = 0, :qtd, 1));
                if (mod(r, 2) = 1 and qtd > 1) then
                    insert into tb_nfv_lote values (next value for gen_nfv_lote, :item, 2 * (:prod / $lotted), :qtd - 1);
            end
            soma_prod = soma_prod + total_item;
            soma_desc = soma_desc + desconto;
            soma_frete = soma_frete + frete;
            k = k + 1;
        end
        total = soma_prod + soma_frete - soma_desc;
        $next
        insert into tb_nfvenda (id_nfvenda, nf_numero, nf_serie, nf_modelo, fim, dt_emissao, dt_saida, hora_saida,
            id_cliente, id_natope, id_vendedor, id_fmapgto, id_parcela, vlr_fretenf, vlr_seguronf, vlr_despesanf,
            vlr_descnf, vlr_prodnf, vlr_totalnf, vlr_juros, vlr_totalnfjuros, peso_liq, peso_bruto, marca, volume,
            status, statusimp, marcado_zr, index_zr)
        values (:i, iif(mod(:r, 50) = 0, 0, iif(:fim = 'NF', 100000, 0) + :i), iif(:fim = 'NF', '1', null), :modelo,
            :fim, :emissao, :emissao, dateadd(mod(:r / 50, 660) minute to time '08:00:00'),
            :cliente, :natope, 1 + mod(:r / 7, 7), :forma, :plano, :soma_frete, 0, 0,
            :soma_desc, :soma_prod, :total, 0, :total,
            iif(:fim = 'NF', :n * 1.25, null), iif(:fim = 'NF', :n * 1.5, null), iif(:fim = 'NF', 'AGUA VIVA', null),
            iif(:fim = 'NF', :n, null), iif(mod(:r / 3, 100) = 0, 'A', 'F'),
            iif(:i > $docs - 5, 0, 1), iif(mod(:r / 11, 100) = 0, 1, 0),
            iif(:i <= $docs - 200 and mod(:r / 13, 10) = 0, 1, 0));

        parcelas = (select qtd_parcelas from tb_parcelamento where id_parcela = :plano);
        $next
        if (forma in (2, 3, 6, 7) or mod(r, 5) < 2) then
        begin
            k = 1;
            while (k <= parcelas) do
            begin
                parcela = iif(k < parcelas, cast(total / parcelas as numeric(18,2)),
                              total - (parcelas - 1) * cast(total / parcelas as numeric(18,2)));
                conta = next value for gen_conta_receber;
                -- paid on the spot, or a down payment and then every 30 days, or every 30 days
                dias = 30 * iif(plano = 1 and forma in (1, 4, 5), 0, iif(plano = 5, k - 1, k));
                insert into tb_conta_receber (id_ctarec, documento, historico, dt_emissao, dt_vencto, vlr_ctarec,
                    tip_ctarec, id_portador, id_cliente, dt_vencto_orig, id_vendedor, id_conta)
                values (:conta, :i || '/' || :k, 'VENDA ' || :i || ' - PARCELA ' || :k || '/' || :parcelas, :emissao,
                    dateadd(:dias day to :emissao), :parcela, 'R', 1 + mod(:k, 3), :cliente,
                    dateadd(:dias day to :emissao), 1 + mod(:r / 7, 7), 1);
                insert into tb_nfv_ctarec values (next value for gen_nfv_ctarec, :i, :conta);
                k = k + 1;
            end
        end

        if (modelo = '65') then
        begin
            if (mod(r / 5, 4) = 0 and total > 20) then
            begin
                insert into tb_nfvenda_fmapagto_nfce values (next value for gen_nfvenda_fmapagto, :i, 7, 1, 20);
                insert into tb_nfvenda_fmapagto_nfce values (next value for gen_nfvenda_fmapagto, :i, 1, 1, :total - 20);
            end
            else
                insert into tb_nfvenda_fmapagto_nfce values (next value for gen_nfvenda_fmapagto, :i,
                    decode(:forma, 1, 1, 2, 6, 3, 3, 4, 4, 5, 7, 6, 5, 2), :plano, :total);
        end
        i = i + 1;
    end
end^
set term ; ^
commit;
EOF
}

orders_sql() {
    cat <<EOF
set term ^ ;
execute block as
    declare i integer = 1;
    declare s bigint;
    declare r bigint;
    declare k integer;
    declare n integer;
    declare prod integer;
    declare qtd numeric(18,4);
    declare preco numeric(18,4);
    declare total_item numeric(18,4);
    declare desconto numeric(18,4);
    declare item integer;
    declare forma integer;
    declare soma_prod numeric(18,4);
    declare soma_desc numeric(18,4);
begin
    while (i <= $orders) do
    begin
        s = mod(i * 6007 + 7919, 2147483648);
        $next $next n = 1 + mod(r, 8);
        soma_prod = 0; soma_desc = 0;
        k = 1;
        while (k <= n) do
        begin
            $next prod = 1 + mod(r, $products);
            select prc_venda from tb_produto where id_identificador = :prod into :preco;
            $next qtd = decode(mod(r, 10), 6, 2, 7, 2, 8, 3, 9, 4 + mod(r / 10, 21), 1);
            total_item = qtd * preco;
            $next desconto = iif(mod(r, 8) = 0, cast(total_item * 0.03 as numeric(18,2)), 0);
            item = next value for gen_ped_venda_item;
            insert into tb_ped_venda_item values (:item, :i, :k, :prod, :qtd, :preco, :desconto, :total_item - :desconto);
            if (mod(prod, $lotted) = 0) then
                insert into tb_ped_venda_lote values (next value for gen_ped_venda_lote, :item,
                    2 * (:prod / $lotted) - mod(:r / 3, 2), :qtd);
            soma_prod = soma_prod + total_item - desconto;
            soma_desc = soma_desc + desconto;
            k = k + 1;
        end
        $next forma = 1 + mod(r, 7);
        insert into tb_pedido_venda (id_pedido, num_pedido, dt_emissao, hora_emissao, id_cliente, id_vendedor,
            id_fmapgto, id_parcela, vlr_frete, vlr_desconto, vlr_totalprod, vlr_total, observacao, status, statusimp)
        values (:i, 50000 + :i, dateadd(-(730 * ($orders - :i) / $orders) day to date '2026-12-15'),
            dateadd(mod(:r / 7, 660) minute to time '08:00:00'),
            iif(mod(:r / 3, 5) = 0, 1, 1 + mod(:r / 15, $clients)), 1 + mod(:r / 11, 7), :forma,
            decode(:forma, 2, 3, 3, 4, 6, 5, 7, 2, 1), 0, :soma_desc, :soma_prod, :soma_prod,
            iif(mod(:r / 13, 6) = 0, 'Condicional: devolver o que sobrar em 7 dias', null), 'A',
            iif(:i > $orders - 2, 0, 1));
        i = i + 1;
    end
end^
set term ; ^
commit;
EOF
}

finish_sql() {
    cat <<EOF
set term ^ ;
alter index ix_nfv_item_nfvenda active^
alter index ix_nfv_ctarec_nfvenda active^
alter index ix_nfv_ctarec_ctarec active^
alter index ix_nfv_lote_nfvitem active^
alter index ix_nfvenda_fmapagto_nfvenda active^
alter index ix_ped_venda_item_pedido active^
alter index ix_ped_venda_lote_itemped active^
alter index ix_nfvenda_numero active^
alter index ix_nfvenda_emissao active^
alter index ix_nfvenda_id_desc active^
alter index ix_pedido_venda_numero active^
commit^

/* A few indexes, each made of the items of ten documents, as the program makes them. */
execute block as
    declare k integer = 1;
    declare pai integer;
begin
    while (k <= $indexes) do
    begin
        insert into xx_tb_index_zr_pai (id, descricao, data, hora)
        values (0, iif(mod(:k, 2) = 0, 'FECHAMENTO SEMANA ' || :k, 'Consignação lote ' || :k),
            dateadd(-($indexes - :k) * 7 day to date '2026-12-10'), dateadd(:k * 97 second to time '17:00:00'))
        returning id into :pai;
        insert into xx_tb_index_zr_filha (id_pai, id_identificador, qt, vlr_unit, totalprodutos)
        select :pai, id_identificador, qtd_item, (vlr_total + vlr_frete + vlr_seguro + vlr_despesa - vlr_desc) / qtd_item,
               vlr_total + vlr_frete + vlr_seguro + vlr_despesa - vlr_desc
        from tb_nfv_item where id_nfvenda between :k * 10 + 1 and :k * 10 + 10;
        update xx_tb_index_zr_filha set totalprodutos = qt * vlr_unit where id_pai = :pai;
        update tb_nfvenda set index_zr = 1 where id_nfvenda between :k * 10 + 1 and :k * 10 + 10;
        k = k + 1;
    end
end^
commit^
set term ; ^

select gen_id(gen_nfvenda, $docs - gen_id(gen_nfvenda, 0)),
       gen_id(gen_pedido_venda, $orders - gen_id(gen_pedido_venda, 0))
from rdb\$database;
commit;
EOF
}

start=$(date +%s)
"$fixtures/create-db.sh" "$db" --no-data

fail() {
    rm -f "$db"
    echo "$0: filling $db failed" >&2
    exit 1
}

{
    echo "set autoddl off;"
    reference_data
    products_sql
    clients_sql
    first=1
    while [ $first -le "$docs" ]; do
        last=$((first + chunk - 1))
        [ $last -le "$docs" ] || last=$docs
        documents_sql "$first" "$last"
        first=$((last + 1))
    done
    orders_sql
    finish_sql
} | ISC_USER=SYSDBA "$isql" -q -bail -ch UTF8 "$db" >/dev/null || fail

echo "$db: $docs documents, $orders orders, $products products, $clients clients ($(($(date +%s) - start)) s)"
