// The shipped templates as a client reads them: totals that add up line by line, texts that fit their
// boxes and run into no other text, a document number on every sheet, nothing printed where a document
// has nothing, and dot-matrix forms within their eighty columns. Each template is prepared against
// documents held in memory, shaped as the document queries give them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <optional>

#include "folhasimpressas.h"
#include "modelosenviados.h"
#include "printing/acrescimos.h"
#include "printing/templatechoice.h"
#include "printing/textoparcelas.h"
#include "printingtestutil.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "report/textmetrics.h"
#include "tabelamemoria.h"

namespace {

using testutil::CasoModelo;
using testutil::corte;
using testutil::dispositivo96;
using testutil::folhasDoPdf;
using testutil::lerParcelas;
using testutil::Parcelas;
using testutil::tinta;
using testutil::TabelaMemoria;

using testutil::kPtBr;

// ---------------------------------------------------------------- documents

// A text of exactly `tamanho` characters made of `base` repeated: capitals and accents, as the longest
// names in a shop's database are written.
QString preencher(const QString& base, int tamanho) {
    // Appends `base` and a blank until the text is long enough, cuts it to `tamanho`, and puts an
    // 'X' in place of a trailing blank so that trimming cannot shorten it. For example, base "AB"
    // and size 3 give "AB " and then "ABX". A size of 0 returns an empty text without reaching the
    // index.
    QString s;
    while (s.size() < tamanho) s += base + u' ';
    s.truncate(tamanho);
    if (s.endsWith(u' ')) s[tamanho - 1] = u'X';
    return s;
}

// One line of a document; the amount fields default to zero, so an item written with four values,
// such as the third of documentoComAcrescimos, carries no discount, freight, insurance or expense.
struct Item {
    qint64 codigo;
    QString descricao;
    double quantidade;
    qint64 unitario;  // cents, as every amount below
    qint64 desconto = 0;
    qint64 frete = 0;
    qint64 seguro = 0;
    qint64 despesa = 0;
    QString unidade = QStringLiteral("UN");
    // The lot's validity and quantity columns are filled only when this is not empty, so
    // quantidadeLote is ignored for an item without a lot.
    QString lote{};  // empty: the item has no lot
    double quantidadeLote = 0;

    // The gross amount, rounded to the cent: 2 x 15000 gives 30000, and the fractional 12.5 x 9990
    // gives 124875.
    qint64 bruto() const { return qRound64(quantidade * double(unitario)); }
};

struct Cliente {
    QString nome, endereco, cidade, cgc, celular, residencial, comercial, contato;
};

struct Emitente {
    QString nome, endereco, cgc, cidade, comercial, celular, email, conteudo;
};

// The document both row builders start from; the sale rows and the order rows each read only the
// fields their query has.
struct Documento {
    qint64 id = 0;
    qint64 numero = 0;
    QString natureza, vendedor, formaPagamento, parcelamento, observacao;
    Cliente cliente;  // an empty name: a document without a client
    QList<Item> itens;
    // Only linhasOrcamento and the order branch of totalDe read this; a negative value stands for
    // a discount on the whole order.
    qint64 freteDoPedido = 0;  // orders keep their freight in the header
    QList<QPair<QString, qint64>> meiosDePagamento;
    QList<QPair<QString, qint64>> parcelas;  // document number and amount of each receivable
    Emitente emitente;
};

// Cents to the currency unit the data sets hold, e.g. 51584 becomes 515.84.
double reais(qint64 centavos) {
    return double(centavos) / 100.0;
}

// An empty text becomes a null value, as a database column with nothing in it would.
QVariant textoOuNulo(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

using testutil::kLookups;

// The client columns, then the item's description cut to 100 characters (null without an item);
// the order must match kLookups, whose names are appended to both field lists.
QVariantList lookups(const Documento& d, const Item* item) {
    const Cliente& c = d.cliente;
    return {textoOuNulo(c.nome),      textoOuNulo(c.endereco), textoOuNulo(c.cidade),
            textoOuNulo(c.cgc),       textoOuNulo(c.celular),  textoOuNulo(c.residencial),
            textoOuNulo(c.comercial), textoOuNulo(c.contato),  item ? QVariant(item->descricao.left(100)) : QVariant()};
}

// One row per item (with its lot, when it has one), the header and the per-document sums repeated on
// every row; a document without items is one row whose item and sum columns are empty, as the left
// joins give it.
std::unique_ptr<TabelaMemoria> linhasVenda(const Documento& d) {
    // The values of each row below follow this order: 10 header columns, 11 item columns, 8 sum
    // columns, lot, validity, lot quantity and observation, then the look-ups; a column added here
    // needs its value in the same place in both row shapes.
    QStringList campos = {"ID_NFVENDA",    "NF_NUMERO",      "NF_MODELO",
                          "DT_EMISSAO",    "DESCRICAO",      "NOME",
                          "NOME1",         "DESCRICAO1",     "DESCRICAO2",
                          "ID_CLIENTE",    "ID_NFVITEM",     "ID_IDENTIFICADOR",
                          "PROD_SERV",     "UNI_MEDIDA",     "QTD_ITEM",
                          "VLR_UNIT",      "VLR_TOTAL",      "VLR_DESC",
                          "VLR_FRETE",     "VLR_SEGURO",     "VLR_DESPESA",
                          "TOTALPRODUTOS", "VLR_BC_DESPESA", "VLR_BC_FRETE",
                          "DESCONTO",      "VLR_BC_SEGURO",  "VLR_TOTALNOTAJUROS",
                          "DT_VENCTO",     "ARECEBER",       "NUM_LOTE",
                          "DT_VALIDAD",    "QTD_NFVLOTE",    "OBS_NF"};
    campos << kLookups;
    // For documentoComAcrescimos: products 30000 + 3750 + 120000 = 153750, freight 1500, insurance
    // 730, expenses 420, discount 1650, so the total below is 154750.
    qint64 produtos = 0, frete = 0, seguro = 0, despesa = 0, desconto = 0;
    for (const Item& i : d.itens) {
        produtos += i.bruto();
        frete += i.frete;
        seguro += i.seguro;
        despesa += i.despesa;
        desconto += i.desconto;
    }
    // The receivables' sum; it prints only when the document has installments.
    qint64 aReceber = 0;
    for (const auto& p : d.parcelas) aReceber += p.second;
    const bool temItens = !d.itens.isEmpty();
    // Without items the sums are null rather than zero, as an aggregate over a left join with no
    // rows gives them.
    auto soma = [&](qint64 v) { return temItens ? QVariant(reais(v)) : QVariant(); };
    const QVariantList cabecalho = {d.id,
                                    d.numero,
                                    "55",
                                    QDate(2026, 3, 10),
                                    textoOuNulo(d.natureza),
                                    textoOuNulo(d.cliente.nome),
                                    textoOuNulo(d.vendedor),
                                    textoOuNulo(d.formaPagamento),
                                    textoOuNulo(d.parcelamento),
                                    d.cliente.nome.isEmpty() ? QVariant() : QVariant(qint64(7))};
    // VLR_TOTALNOTAJUROS is products plus freight, insurance and expenses less discount, the same
    // total totalDe computes for a sale.
    const QVariantList somas = {soma(produtos),
                                soma(despesa),
                                soma(frete),
                                soma(desconto),
                                soma(seguro),
                                soma(produtos + frete + seguro + despesa - desconto),
                                d.parcelas.isEmpty() ? QVariant() : QVariant(QDate(2026, 4, 10)),
                                d.parcelas.isEmpty() ? QVariant() : QVariant(reais(aReceber))};
    QList<QVariantList> linhas;
    // Item ids follow the document's: document 1207 gives 120701, 120702 and so on, unique across
    // the documents used.
    qint64 idItem = d.id * 100;
    for (const Item& i : d.itens) {
        QVariantList l = cabecalho;
        l << ++idItem << i.codigo << i.descricao << i.unidade << i.quantidade << reais(i.unitario) << reais(i.bruto())
          << reais(i.desconto) << reais(i.frete) << reais(i.seguro) << reais(i.despesa);
        l << somas;
        l << textoOuNulo(i.lote) << (i.lote.isEmpty() ? QVariant() : QVariant(QDate(2027, 12, 31)))
          << (i.lote.isEmpty() ? QVariant() : QVariant(i.quantidadeLote)) << textoOuNulo(d.observacao);
        l << lookups(d, &i);
        linhas << l;
    }
    // An empty document still yields one row of the full width: 11 null item columns, the null
    // sums, three null lot columns, the observation and the look-ups without a description.
    if (!temItens) {
        QVariantList l = cabecalho;
        for (int k = 0; k < 11; ++k) l << QVariant();
        l << somas << QVariant() << QVariant() << QVariant() << textoOuNulo(d.observacao) << lookups(d, nullptr);
        linhas << l;
    }
    return std::make_unique<TabelaMemoria>(campos, linhas);
}

// The order query: item amounts net of their discount, the header's products their sum, the header's
// discount the sum of the items' discounts and the order total products plus freight.
std::unique_ptr<TabelaMemoria> linhasOrcamento(const Documento& d) {
    // The row layout is 15 header columns, 8 item columns ending with PRODNOME, NOME and
    // INSC_ESTAD, the three lot columns, then the look-ups.
    QStringList campos = {"ID_NFVENDA",
                          "NF_NUMERO",
                          "DT_EMISSAO",
                          "VENDEDOR",
                          "IDCLI",
                          "CLIENTE",
                          "FORMAPAG",
                          "PARCELAMENTO",
                          "PARCELAS",
                          "TOTALPRODUTOS",
                          "TOTALNOTA",
                          "FIM",
                          "FRETE",
                          "DESCONTO",
                          "OBSERVACAO",
                          "ID_ITEMPED",
                          "ID_IDENTIFICADOR",
                          "QTD_ITEM",
                          "VLR_UNIT",
                          "VLR_DESC",
                          "VLR_TOTAL",
                          "UNI_MEDIDA",
                          "PRODNOME",
                          "NOME",
                          "INSC_ESTAD",
                          "NUM_LOTE",
                          "DT_VALIDAD",
                          "QTD_PEDVLOTE"};
    campos << kLookups;
    // For documentoComAcrescimos the net lines are 29500 + 2600 + 120000 = 152100 and the
    // discounts 1650; TOTALNOTA adds the header freight, 1500, giving 153600.
    qint64 liquido = 0, desconto = 0;
    for (const Item& i : d.itens) {
        liquido += i.bruto() - i.desconto;
        desconto += i.desconto;
    }
    // FIM "OR" marks the row as an order; the client id and the installment count are filled only
    // when there is a client and a payment plan.
    const QVariantList cabecalho = {d.id,
                                    d.numero,
                                    QDate(2026, 3, 11),
                                    textoOuNulo(d.vendedor),
                                    d.cliente.nome.isEmpty() ? QVariant() : QVariant(qint64(7)),
                                    textoOuNulo(d.cliente.nome),
                                    textoOuNulo(d.formaPagamento),
                                    textoOuNulo(d.parcelamento),
                                    d.parcelamento.isEmpty() ? QVariant() : QVariant(qint64(3)),
                                    reais(liquido),
                                    reais(liquido + d.freteDoPedido),
                                    "OR",
                                    reais(d.freteDoPedido),
                                    reais(desconto),
                                    textoOuNulo(d.observacao)};
    QList<QVariantList> linhas;
    // Item ids are built as in linhasVenda, from the document's id times 100.
    qint64 idItem = d.id * 100;
    for (const Item& i : d.itens) {
        QVariantList l = cabecalho;
        // VLR_TOTAL is net of the line's discount, unlike the sale rows, and the product name is
        // cut to 120 characters.
        l << ++idItem << i.codigo << i.quantidade << reais(i.unitario) << reais(i.desconto)
          << reais(i.bruto() - i.desconto) << i.unidade << i.descricao.left(120) << textoOuNulo(d.cliente.nome)
          << (d.cliente.nome.isEmpty() ? QVariant() : QVariant(QStringLiteral("244.123.456.1109")))
          << textoOuNulo(i.lote) << (i.lote.isEmpty() ? QVariant() : QVariant(QDate(2027, 12, 31)))
          << (i.lote.isEmpty() ? QVariant() : QVariant(i.quantidadeLote)) << lookups(d, &i);
        linhas << l;
    }
    // Eight null item columns, the client name, null INSC_ESTAD and lot columns, then the
    // look-ups: the same width as an item row.
    if (d.itens.isEmpty()) {
        QVariantList l = cabecalho;
        for (int k = 0; k < 8; ++k) l << QVariant();
        l << textoOuNulo(d.cliente.nome) << QVariant() << QVariant() << QVariant() << QVariant() << lookups(d, nullptr);
        linhas << l;
    }
    return std::make_unique<TabelaMemoria>(campos, linhas);
}

// The issuer of the ordinary documents; values follow the member order of Emitente.
Emitente emitenteComum() {
    return {"Ferragens Boa Vista",
            "Rua 15 de Novembro - Sala 2, 845 - Centro",
            "CNPJ: 12.345.678/0001-90 - Insc. Estadual: 244.123.456.110",
            "Campinas - SP",
            "(19)3232-4545",
            "(19)99111-2233",
            "vendas@boavista.com.br",
            "Trocas somente com a apresentação deste pedido, em até 7 dias."};
}

// Both extra phones are empty, so textoOuNulo hands them to the templates as nulls.
Cliente clienteComum() {
    return {"Marcos Vinícius Prado",
            "Rua Barão de Jaguara, 1481 - Centro",
            "Campinas - SP",
            "987.654.321-00",
            "(19) 98123-4567",
            "",
            "",
            "Lúcia Prado"};
}

// Freight, insurance, other expenses and discounts on the items, each of a different amount, so that
// a line left out shows in the sum.
Documento documentoComAcrescimos() {
    // Every amount differs from the others so a line printed twice or left out changes a sum
    // visibly.
    Documento d;
    d.id = 1207;
    d.numero = 4711;
    d.natureza = "VENDA DE MERCADORIA";
    d.vendedor = "Marta Ribeiro";
    d.formaPagamento = "BOLETO";
    d.parcelamento = "3X SEM JUROS";
    d.observacao = "Entregar no período da tarde.";
    d.cliente = clienteComum();
    // Quantity, unit price, then discount, freight, insurance and expense in cents; the third item
    // has only a price.
    d.itens = {{101, "PARAFUSO SEXTAVADO 1/4 X 2 ZINCADO", 2, 15000, 500, 1000, 230, 150},
               {2050, "FURADEIRA DE IMPACTO 650W 220V", 3, 1250, 1150, 500, 500, 270},
               {3307, "FITA ISOLANTE 19MM X 20M PRETA", 1, 120000}};
    // Read only as an order's header freight; sales take freight from the items.
    d.freteDoPedido = 1500;
    // Both lists add up to the sale total, 154750: 50000 + 104750, and 51584 + 51583 + 51583 with
    // the odd cent on the first installment.
    d.meiosDePagamento = {{"Dinheiro", 50000}, {"Cartão de crédito", 104750}};
    d.parcelas = {{"4711/1", 51584}, {"4711/2", 51583}, {"4711/3", 51583}};
    d.emitente = emitenteComum();
    return d;
}

// Every text column at the longest value its table holds; amounts in the millions.
Documento documentoLongo() {
    // Ids and numbers at the edge of a 32-bit signed integer, and every text at its column's
    // length, to catch clipped boxes and narrow number fields.
    Documento d;
    d.id = 2147483000;
    d.numero = 2147483647;
    d.natureza = preencher("VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", 60);
    d.vendedor = preencher("MARIA APARECIDA DOS SANTOS GONÇALVES", 45);
    d.formaPagamento = preencher("CARTÃO DE CRÉDITO PARCELADO LOJA", 40);
    d.parcelamento = preencher("ENTRADA MAIS ONZE PARCELAS MENSAIS", 40);
    d.observacao = preencher("ENTREGAR SOMENTE NO PERÍODO DA MANHÃ, PORTÃO LATERAL, FALAR COM O ZELADOR", 200);
    // The client's address as the client look-up joins it, each part at its column's length.
    const QString endereco = preencher("TRAVESSA PARTICULAR", 15) + u' ' +
                             preencher("PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA", 40) + ", 99999 - " +
                             preencher("BLOCO C APARTAMENTO 1204 TORRE NORTE", 30) + " - " +
                             preencher("JARDIM DAS PALMEIRAS DE SÃO FRANCISCO", 35);
    d.cliente = {preencher("COMERCIAL DE MATERIAIS ELÉTRICOS E HIDRÁULICOS SÃO JOSÉ", 60),
                 endereco,
                 preencher("SÃO JOSÉ DO RIO PRETO MARAVILHA", 30) + " - SP",
                 "12.345.678/0001-90 - IE 244.123.456.1109",
                 "(19) 99876-5432101",
                 "(19) 3232-1100998",
                 "(19) 3232-2200887",
                 preencher("FRANCISCO DAS CHAGAS LIMA DE ALBUQUERQUE", 60)};
    const QString longa =
        preencher("CABO FLEXÍVEL 2,5MM AZUL ROLO 100M ANTICHAMA NORMA NBR 247-3 450/750V COBRE ELETROLÍTICO", 120);
    // Quantity 1000 at 123456 gives 123456000 cents in one line; 12.5 checks a fractional
    // quantity; only the first item has a lot.
    d.itens = {{9999999, longa, 1000, 123456, 100000, 0, 0, 0, "KGM", preencher("LOTE2025-0107-ABCDEF", 20), 1000},
               {8888888, preencher("DISJUNTOR TERMOMAGNÉTICO BIPOLAR 63A CURVA C", 120), 12.5, 9990, 0, 0, 0, 0, "PCT"},
               {7777777, preencher("LÂMPADA LED BULBO 9W BIVOLT BRANCA FRIA 6500K", 120), 3, 234567}};
    d.freteDoPedido = 0;
    d.meiosDePagamento = {{preencher("PAGAMENTO INSTANTÂNEO PIX COM QR CODE", 40), 1234567}};
    // Twelve installments, each number padded to 20 characters, each for 10358300 cents.
    for (int k = 1; k <= 12; ++k)
        d.parcelas << QPair<QString, qint64>{preencher(QStringLiteral("2147483647/%1-").arg(k), 20), 10358300};
    d.emitente = {
        preencher("FERRAGENS E MATERIAIS DE CONSTRUÇÃO ÁGUA VIVA", 40),
        preencher("Avenida Presidente Juscelino Kubitschek - Loja 2 B, 12500 - Jardim Paulista Novo", 119),
        "CNPJ: 12.345.678/0001-90 - Insc. Estadual:  244.123.456.1109",
        preencher("São José do Rio Preto Maravilha", 30) + " - SP",
        "(11)3456-78901234",
        "(11)98765-4321012",
        preencher("atendimento.vendas.loja2@ferragensaguavivaltda.com", 50),
        preencher("Obrigado pela preferência! Trocas somente com este comprovante em até sete dias úteis.", 100)};
    return d;
}

// Enough items for every template to need a second sheet.
Documento documentoComMuitosItens() {
    // Keeps the client, payment means and installments of documentoComAcrescimos and replaces the
    // items with 70 lines of 35 cents each.
    Documento d = documentoComAcrescimos();
    d.id = 48213;
    d.numero = 48213;
    d.itens.clear();
    for (int k = 1; k <= 70; ++k) d.itens.append({k, QStringLiteral("ARRUELA LISA ZINCADA %1 MM").arg(k), 1, 35});
    return d;
}

// No items, no client, no payment plan: what is left of a document created and never filled.
Documento documentoVazio() {
    // Number 0, no client, no items, no installments or payment means; only the nature and the
    // issuer are set.
    Documento d;
    d.id = 7001;
    d.numero = 0;
    d.natureza = "VENDA DE MERCADORIA";
    d.emitente = emitenteComum();
    return d;
}

// The same rows without the named columns, as another shop's database gives them.
std::unique_ptr<TabelaMemoria> semColunas(const TabelaMemoria& t, const QStringList& ausentes) {
    // Keeps the positions of the columns that stay and copies each row's values from those
    // positions; a name in `ausentes` that the table lacks is ignored.
    QStringList campos;
    QList<int> ficam;
    const QStringList todos = t.fieldNames();
    for (int k = 0; k < todos.size(); ++k) {
        if (ausentes.contains(todos[k])) continue;
        campos << todos[k];
        ficam << k;
    }
    QList<QVariantList> linhas;
    for (int r = 0; r < t.rowCount(); ++r) {
        QVariantList l;
        for (int k : ficam) l << t.value(r, k);
        linhas << l;
    }
    return std::make_unique<TabelaMemoria>(campos, linhas);
}

// ---------------------------------------------------------------- preparing a template

class ModeloNoPapelTest : public ::testing::TestWithParam<CasoModelo> {
protected:
    // Runs once for the suite, before any report is built.
    static void SetUpTestSuite() { testutil::garantirAplicacaoGui(); }

    // Loads the template, fills it from `d` as the dispatcher would, and prepares it.
    void preparar(const Documento& d) {
        // The tables are members because the report is handed raw pointers to them and reads them
        // during prepare.
        const CasoModelo& caso = GetParam();
        documento_ = caso.orcamento ? linhasOrcamento(d) : linhasVenda(d);
        // Columns are dropped after the rows are built, so the rest of each row keeps its values.
        if (!ausentes_.isEmpty()) documento_ = semColunas(*documento_, ausentes_);
        emitente_ = std::make_unique<TabelaMemoria>(
            QStringList{"NOME", "ENDERECO", "CGC", "CIDADE", "LOGO", "COMERCIAL", "CELULAR", "EMAIL", "CONTEUDO"},
            QList<QVariantList>{{d.emitente.nome, d.emitente.endereco, d.emitente.cgc, d.emitente.cidade,
                                 testutil::logotipoPng(), d.emitente.comercial, d.emitente.celular, d.emitente.email,
                                 d.emitente.conteudo}});
        // One counter numbers both payment means and receivables, so ids never repeat between
        // them: two means get 1 and 2, three installments 3, 4 and 5.
        QList<QVariantList> meios, parcelasSaida, parcelas;
        qint64 k = 0;
        for (const auto& [descricao, valor] : d.meiosDePagamento) {
            meios << QVariantList{++k, descricao, reais(valor)};
            parcelasSaida << QVariantList{k, descricao, reais(valor), QDate(2026, 3, 10)};
        }
        // Due dates one month apart from the same first date linhasVenda gives DT_VENCTO.
        QDate vencimento(2026, 4, 10);
        for (const auto& [numero, valor] : d.parcelas) {
            parcelas << QVariantList{++k, numero, vencimento, reais(valor), d.id};
            vencimento = vencimento.addMonths(1);
        }
        formaPag_ = std::make_unique<TabelaMemoria>(QStringList{"ID", "DESCRICAO", "VALOR"}, meios);
        parcSai_ =
            std::make_unique<TabelaMemoria>(QStringList{"ID_FORMA", "DESCRICAO", "VALOR", "DT_VENCTO"}, parcelasSaida);
        receber_ = std::make_unique<TabelaMemoria>(
            QStringList{"ID_CTAREC", "DOCUMENTO", "DT_VENCTO", "VLR_CTAREC", "ID_NF"}, parcelas);

        relatorio_.setLocale(kPtBr);
        relatorio_.registerDataSource(caso.orcamento ? "fRelDbOrc" : "fRelNfSaida", documento_.get());
        relatorio_.registerDataSource("fRelDbEmitente", emitente_.get());
        relatorio_.registerDataSource("frxformpag", formaPag_.get());
        relatorio_.registerDataSource("fdbRelParcSai", parcSai_.get());
        relatorio_.registerDataSource("fdbrelparcsain", receber_.get());
        relatorio_.loadFromFile(testutil::caminhoModelo(caso.arquivo));
        ASSERT_FALSE(relatorio_.pages().empty());
        aplicarAcrescimos(d);
        relatorio_.prepare();
        EXPECT_TRUE(relatorio_.messages().isEmpty()) << relatorio_.messages().join('\n').toStdString();
    }

    // What the dispatcher adds to the template, through its own functions: the additions of the model
    // that chooses this file, the settings' defaults, and the installment text made from the document's
    // receivables.
    void aplicarAcrescimos(const Documento& d) {
        // Recovers the settings that choose this file and checks the chooser still picks it before
        // applying its additions.
        const CasoModelo& caso = GetParam();
        const auto [fim, config] = configuracaoQueEscolhe(caso.arquivo);
        const printing::EscolhaModelo escolha = printing::escolherModelo(fim, config);
        ASSERT_EQ(escolha.arquivo, QString::fromLatin1(caso.arquivo));
        // The total in cents scaled by 100, the same scale given to each installment below: 154750
        // becomes 15475000.
        const printing::Money total = totalDe(d) * 100;
        printing::DocumentoAcrescimos documento{[total] { return total; }, [&] {
                                                    QList<printing::Parcela> parcelas;
                                                    QDate vencimento(2026, 4, 10);
                                                    for (const auto& parcela : d.parcelas) {
                                                        parcelas.append({vencimento, parcela.second * 100});
                                                        vencimento = vencimento.addMonths(1);
                                                    }
                                                    // An order's receivables are no sales receivables.
                                                    if (caso.orcamento) return QString();
                                                    return printing::montarTextoParcelas(d.natureza, total,
                                                                                         QDate(2026, 3, 10), parcelas,
                                                                                         kPtBr);
                                                }};
        // The settings reader always returns the default it is given, so every setting the
        // additions ask for takes its default.
        printing::aplicarAcrescimos(
            relatorio_, escolha.acrescimos, config, [](const QString&, const QString& padrao) { return padrao; },
            documento, kPtBr);
    }

    // A setting of the models that chooses `arquivo`: the kind ("OR" for an order) and the keys.
    static std::pair<QString, printing::ConfiguracaoImpressao> configuracaoQueEscolhe(const char* arquivo) {
        // Tries 2 kinds x 13 models x 3 duplicate values x 2 contract values x 2 total values, 312
        // settings, and returns the first that chooses `arquivo`.
        static const char* const kModelosConfig[] = {
            "Pequeno", "Pequeno 2", "Pequeno 3", "Grande Recuado", "Pedido/Parcelas", "Grande", "1/4", "PDV", "Ag",
            "Matricial", "Matricial LX-350", "Consignacao Check List", "NORMAL"};
        for (const char* fim : {"GR", "OR"}) {
            for (const char* modelo : kModelosConfig) {
                for (const char* duplica : {"", "Sim", "S"}) {
                    for (const char* contrato : {"", "S"}) {
                        for (const char* total : {"", "Sim"}) {
                            printing::ConfiguracaoImpressao c;
                            // The same model name goes to the sales key and the order key so one
                            // setting serves either kind.
                            c.zrModPedido = c.modorc = QString::fromUtf8(modelo);
                            c.zrDuplicaPaginaPedido = QString::fromLatin1(duplica);
                            c.zrModTelCont = QString::fromLatin1(contrato);
                            c.zrMostTotNff = QString::fromLatin1(total);
                            c.zrMosApTotal = QStringLiteral("Sim");
                            c.leftmargin = QStringLiteral("4");
                            c.rightmargin = QStringLiteral("5");
                            if (printing::escolherModelo(QString::fromLatin1(fim), c).arquivo ==
                                QString::fromLatin1(arquivo))
                                return {QString::fromLatin1(fim), c};
                        }
                    }
                }
            }
        }
        // With no match the test fails and an empty kind and default settings are returned.
        ADD_FAILURE() << "no setting chooses " << arquivo;
        return {};
    }

    // Order: header freight plus net lines, 1500 + 152100 = 153600 for documentoComAcrescimos.
    // Sale: net lines plus each line's freight, insurance and expense, 154750.
    qint64 totalDe(const Documento& d) const {
        qint64 t = GetParam().orcamento ? d.freteDoPedido : 0;
        for (const Item& i : d.itens) {
            t += i.bruto() - i.desconto;
            if (!GetParam().orcamento) t += i.frete + i.seguro + i.despesa;
        }
        return t;
    }

    // Prints the prepared report and returns the path: "orcamento.fr3" with "longo" becomes
    // ".../papel/orcamento-longo.pdf".
    QString pdf(const QString& nome) {
        const QString pasta = QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/papel");
        QDir().mkpath(pasta);
        const QString arquivo =
            pasta + u'/' + QString::fromLatin1(GetParam().arquivo).section(u'.', 0, 0) + u'-' + nome + ".pdf";
        report::PdfOutput saida(arquivo);
        relatorio_.print(saida);
        return arquivo;
    }

    report::Report relatorio_;
    std::unique_ptr<TabelaMemoria> documento_, emitente_, formaPag_, parcSai_, receber_;
    QStringList ausentes_;  // columns of the document query that this shop's database lacks
};

// ---------------------------------------------------------------- totals on paper

TEST_P(ModeloNoPapelTest, PrintedAmountsAddUpToTheTotal) {
    const Documento d = documentoComAcrescimos();
    preparar(d);
    const QStringList folhas = folhasDoPdf(pdf("acrescimos"));
    ASSERT_FALSE(folhas.isEmpty()) << "pdftotext read nothing";

    // The lines the paper must show; an order takes its freight from the header and has no
    // per-line freight, insurance or expense.
    qint64 produtos = 0, frete = 0, seguro = 0, despesas = 0, desconto = 0;
    for (const Item& i : d.itens) {
        produtos += i.bruto();
        desconto += i.desconto;
        if (!GetParam().orcamento) {
            frete += i.frete;
            seguro += i.seguro;
            despesas += i.despesa;
        }
    }
    if (GetParam().orcamento) frete = d.freteDoPedido;

    int comTotal = 0;
    for (const QString& folha : folhas) {
        QStringList erros;
        const Parcelas p = lerParcelas(folha, erros);
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        if (!p.total) continue;
        ++comTotal;
        SCOPED_TRACE(folha.toStdString());
        // Every line that is not zero is on paper, with its own amount, and they add up.
        EXPECT_EQ(p.produtos.value_or(-1), produtos);
        EXPECT_EQ(p.frete.value_or(0), frete);
        EXPECT_EQ(p.seguro.value_or(0), seguro);
        EXPECT_EQ(p.despesas.value_or(0), despesas);
        EXPECT_EQ(p.desconto.value_or(0), desconto);
        EXPECT_EQ(p.produtos.value_or(0) + p.frete.value_or(0) + p.seguro.value_or(0) + p.despesas.value_or(0) -
                      p.desconto.value_or(0),
                  *p.total);
        EXPECT_EQ(*p.total, totalDe(d));
    }
    // One totals block per copy, so a template printing two copies on a sheet or two must show
    // two.
    EXPECT_EQ(comTotal, GetParam().vias);
}

// An order's amounts come from its lines and its total, whatever the order view means by its products.
class OrcamentoNoPapelTest : public ModeloNoPapelTest {
protected:
    // The totals block of every sheet that prints a total.
    QList<Parcelas> totais(const QString& nome) {
        // Reads the PDF printed under `nome`; a sheet whose text has no total is not returned.
        QList<Parcelas> blocos;
        for (const QString& folha : folhasDoPdf(pdf(nome))) {
            QStringList erros;
            const Parcelas p = lerParcelas(folha, erros);
            EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
            if (p.total) blocos << p;
        }
        EXPECT_FALSE(blocos.isEmpty()) << "no total printed";
        return blocos;
    }
};

// A discount on the whole order, beyond its lines' own, leaves the total under the lines: it prints with
// the lines' discounts, and the amounts still add up.
TEST_P(OrcamentoNoPapelTest, ADiscountOnTheWholeOrderJoinsTheLinesDiscounts) {
    Documento d = documentoComAcrescimos();
    // A negative header freight of 1000 brings TOTALNOTA from 153600 to 151100, under the lines'
    // net sum.
    d.freteDoPedido = -1000;
    preparar(d);
    for (const Parcelas& p : totais("desconto-geral")) {
        // 2 x 150,00 + 3 x 12,50 + 1.200,00; lines' discounts 5,00 and 11,50, and 10,00 off the order.
        EXPECT_EQ(p.produtos, 153750);
        // The negative freight must not print as freight; it joins the 1650 of the lines'
        // discounts.
        EXPECT_FALSE(p.frete.has_value());
        EXPECT_EQ(p.desconto, 2650);
        EXPECT_EQ(p.total, 151100);
    }
}

// Lines that carry no amounts under the names the templates read still print, and so does the order's
// total, alone: no products line of nothing, no freight made of the whole total.
TEST_P(OrcamentoNoPapelTest, LinesWithoutTheirAmountsPrintTheTotalAlone) {
    // Set before preparar, which removes these columns from the order rows.
    ausentes_ = {"QTD_ITEM", "VLR_UNIT", "VLR_DESC", "VLR_TOTAL"};
    const Documento d = documentoComAcrescimos();
    preparar(d);
    QString textos;
    for (const report::PreparedPage& folha : relatorio_.preparedPages())
        for (const report::TextItem* t : folha.texts()) textos += t->text + u'\n';
    // The description still reaches the paper, so the lines print without their amounts.
    EXPECT_TRUE(textos.contains("FURADEIRA DE IMPACTO 650W 220V")) << textos.toStdString();
    for (const Parcelas& p : totais("linhas-sem-valores")) {
        EXPECT_FALSE(p.produtos.has_value());
        EXPECT_FALSE(p.frete.has_value());
        EXPECT_FALSE(p.desconto.has_value());
        // The total stays that of the order, 153600 for documentoComAcrescimos.
        EXPECT_EQ(p.total, totalDe(d));
    }
}

// The order templates of kModelos, in their order.
std::vector<CasoModelo> orcamentos() {
    std::vector<CasoModelo> escolhidos;
    for (const CasoModelo& caso : testutil::kModelos)
        if (caso.orcamento) escolhidos.push_back(caso);
    return escolhidos;
}

INSTANTIATE_TEST_SUITE_P(Orders, OrcamentoNoPapelTest, ::testing::ValuesIn(orcamentos()), testutil::NomeDoCaso());

// ---------------------------------------------------------------- texts within their boxes

// Texts that a template cuts on purpose, as "file:object".
const QSet<QString> kCortesDeliberados = {};

// Every cut reported by corte fails the test unless its "file:object" key is listed in
// kCortesDeliberados, which is empty.
TEST_P(ModeloNoPapelTest, LongestValuesFitTheirBoxes) {
    preparar(documentoLongo());
    pdf("longo");
    QStringList cortados;
    for (const report::PreparedPage& pagina : relatorio_.preparedPages()) {
        for (const report::TextItem* t : pagina.texts()) {
            const QString porque = corte(*t);
            if (porque.isEmpty()) continue;
            // The key joins the template file and the object name with a colon.
            if (kCortesDeliberados.contains(QString::fromLatin1(GetParam().arquivo) + u':' + t->objectName)) continue;
            cortados << QStringLiteral("%1.%2 \"%3\": %4").arg(t->bandName, t->objectName, t->text, porque);
        }
    }
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join('\n').toStdString();
}

// Each pair of non-blank texts on a sheet is checked once; overlaps under one unit in width or
// height are ignored as touching edges.
TEST_P(ModeloNoPapelTest, LongestValuesRunIntoNoOtherText) {
    preparar(documentoLongo());
    QStringList sobrepostos;
    int folha = 0;
    for (const report::PreparedPage& pagina : relatorio_.preparedPages()) {
        ++folha;
        QList<std::pair<const report::TextItem*, QRectF>> textos;
        for (const report::TextItem* t : pagina.texts())
            if (!t->text.trimmed().isEmpty()) textos.append({t, tinta(*t)});
        for (qsizetype a = 0; a < textos.size(); ++a) {
            for (qsizetype b = a + 1; b < textos.size(); ++b) {
                const QRectF comum = textos[a].second.intersected(textos[b].second);
                if (comum.width() < 1.0 || comum.height() < 1.0) continue;
                sobrepostos << QStringLiteral("sheet %1: %2 \"%3\" and %4 \"%5\"")
                                   .arg(folha)
                                   .arg(textos[a].first->objectName, textos[a].first->text.left(40),
                                        textos[b].first->objectName, textos[b].first->text.left(40));
            }
        }
    }
    EXPECT_TRUE(sobrepostos.isEmpty()) << sobrepostos.join('\n').toStdString();
}

// ---------------------------------------------------------------- sheets of a long document

TEST_P(ModeloNoPapelTest, EverySheetNamesTheDocument) {
    // The document has 70 items, enough for a second sheet.
    const Documento d = documentoComMuitosItens();
    preparar(d);
    const report::PreparedPages& folhas = relatorio_.preparedPages();
    ASSERT_GE(int(folhas.size()), GetParam().vias);
    // Word boundaries keep the number from matching inside a longer one, such as 482130.
    const QRegularExpression numero(QStringLiteral("\\b%1\\b").arg(d.numero));
    for (size_t k = 0; k < folhas.size(); ++k) {
        bool nomeia = false;
        for (const report::TextItem* t : folhas[k].texts()) nomeia = nomeia || numero.match(t->text).hasMatch();
        EXPECT_TRUE(nomeia) << "sheet " << k + 1 << " of " << folhas.size();
    }
}

// ---------------------------------------------------------------- a document with nothing in it

// The bands that print one line per item: data bands on the document's data set without a detail
// band of their own on it.
QSet<QString> bandasDeItens(const report::Report& r, const QString& dataSet) {
    // Bands are taken in top order within each page; data sets match by name regardless of case.
    QSet<QString> bandas;
    for (const report::Page* pagina : r.pages()) {
        std::vector<const report::Band*> porTopo;
        for (const auto& b : pagina->bands)
            if (b->isDataBand() && b->dataSetName.compare(dataSet, Qt::CaseInsensitive) == 0) porTopo.push_back(b.get());
        // A stable sort keeps bands of the same top in file order.
        std::stable_sort(porTopo.begin(), porTopo.end(),
                         [](const report::Band* a, const report::Band* b) { return a->top < b->top; });
        // A master with a detail of its own heads a run of rows; its detail prints the lines.
        const report::Band* mestre = nullptr;
        // A master is added and remembered; any later data band on the same set removes the last
        // master and is added. A master at top 100 and a detail at 150 leave only the detail; a
        // master with no detail after it stays.
        for (const report::Band* b : porTopo) {
            if (b->bandKind == report::BandKind::MasterData) {
                bandas.insert(b->name);
                mestre = b;
            } else {
                if (mestre) bandas.remove(mestre->name);
                bandas.insert(b->name);
            }
        }
    }
    return bandas;
}

// Items bands must print nothing, and no text may show the marks of joined empty values or a label
// left without its value.
TEST_P(ModeloNoPapelTest, ADocumentWithoutItemsOrClientPrintsNoPhantoms) {
    preparar(documentoVazio());
    pdf("vazio");
    const QSet<QString> itens = bandasDeItens(relatorio_, GetParam().orcamento ? "fRelDbOrc" : "fRelNfSaida");
    // A template with no item band on its document's data set would pass unchecked, so that fails
    // first.
    ASSERT_FALSE(itens.isEmpty());
    // Text that joins empty values: a blank before a comma or a full stop, or two commas in a row.
    static const QRegularExpression remendo(QStringLiteral("\\s[,.;:](\\s|$)|,\\s*,"));
    // A label closing a line of other text, its value missing: "Emissão: 10/03/2026   Vendedor:".
    static const QRegularExpression rotuloSemValor(QStringLiteral("\\S {2,}[^\\s:][^:\\n]*:\\s*$"));
    for (const report::PreparedPage& pagina : relatorio_.preparedPages()) {
        for (const report::TextItem* t : pagina.texts()) {
            if (itens.contains(t->bandName)) {
                EXPECT_TRUE(t->text.trimmed().isEmpty())
                    << t->bandName.toStdString() << "." << t->objectName.toStdString() << ": " << t->text.toStdString();
            }
            EXPECT_FALSE(remendo.match(t->text).hasMatch())
                << t->objectName.toStdString() << ": " << t->text.toStdString();
            EXPECT_FALSE(rotuloSemValor.match(t->text).hasMatch())
                << t->objectName.toStdString() << ": " << t->text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModeloNoPapelTest, ::testing::ValuesIn(testutil::kModelos), testutil::NomeDoCaso());

// ---------------------------------------------------------------- receipt rolls

// The 80 mm receipts print on a roll that the printer cuts after the last line: one sheet, as long as
// what it holds and its margins, for a short receipt as for a long one.
class RoloTest : public ModeloNoPapelTest {
protected:
    // The sheet's height must follow its lowest ink, not a fixed paper size.
    void esperarUmaFolhaDoTamanhoDoConteudo() {
        const report::PreparedPages& folhas = relatorio_.preparedPages();
        ASSERT_EQ(folhas.size(), 1u);
        double fundo = 0;  // the lowest ink on the sheet, in pixels
        // Lines count by both their ends; every other item by its rectangle's bottom.
        for (const report::PreparedItem& item : folhas[0].items) {
            std::visit(
                [&fundo](const auto& it) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(it)>, report::LineItem>)
                        fundo = std::max({fundo, it.line.y1(), it.line.y2()});
                    else
                        fundo = std::max(fundo, it.rect.bottom());
                },
                item);
        }
        const report::Page* pagina = relatorio_.findPage("Page1");
        ASSERT_NE(pagina, nullptr);
        // Pixels at 96 per inch to millimetres plus the bottom margin: a lowest ink at 960 pixels
        // and a margin of 5 give 259 mm, within 1 mm.
        const double esperada = fundo * 25.4 / 96.0 + pagina->bottomMargin;
        EXPECT_NEAR(folhas[0].sizeMm.height(), esperada, 1.0);
    }
};

TEST_P(RoloTest, AShortReceiptEndsAfterItsLastLine) {
    preparar(documentoComAcrescimos());
    esperarUmaFolhaDoTamanhoDoConteudo();
    // The short receipt stays below 200 mm.
    EXPECT_LT(relatorio_.preparedPages()[0].sizeMm.height(), 200);
}

TEST_P(RoloTest, ALongReceiptStaysOnOneSheet) {
    preparar(documentoComMuitosItens());
    esperarUmaFolhaDoTamanhoDoConteudo();
    // Seventy lines must make the roll longer than the 297 mm of an A4 sheet, still on one sheet.
    EXPECT_GT(relatorio_.preparedPages()[0].sizeMm.height(), 297);
}

// Keeps the cases of kModelos whose file is listed, in kModelos' order; a listed name kModelos
// lacks is dropped.
std::vector<CasoModelo> modelos(std::initializer_list<QLatin1String> arquivos) {
    std::vector<CasoModelo> escolhidos;
    for (const CasoModelo& caso : testutil::kModelos)
        if (std::find(arquivos.begin(), arquivos.end(), QLatin1String(caso.arquivo)) != arquivos.end())
            escolhidos.push_back(caso);
    return escolhidos;
}

INSTANTIATE_TEST_SUITE_P(Receipts, RoloTest,
                         ::testing::ValuesIn(modelos({QLatin1String("fRelVendaPdv.fr3"),
                                                      QLatin1String("frelorcpdv.fr3")})),
                         testutil::NomeDoCaso());

// ---------------------------------------------------------------- dot-matrix forms

// A dot-matrix printer prints eighty columns of ten characters an inch from the left margin; whatever
// stands further right is lost, however wide the form's paper.
class FormularioMatricialTest : public ModeloNoPapelTest {};

// Both documents are checked: one with the longest texts, one with enough lines for several
// sheets.
TEST_P(FormularioMatricialTest, EveryLinePrintsWithinEightyColumns) {
    for (const Documento& d : {documentoLongo(), documentoComMuitosItens()}) {
        preparar(d);
        const report::Page* pagina = relatorio_.findPage("Page1");
        ASSERT_NE(pagina, nullptr);
        ASSERT_TRUE(pagina->dotMatrix);
        // The left margin in millimetres as pixels at 96 per inch, where column counting starts.
        const double margem = pagina->leftMargin * 96.0 / 25.4;
        int folha = 0;
        for (const report::PreparedPage& preparada : relatorio_.preparedPages()) {
            ++folha;
            for (const report::PreparedItem& item : preparada.items) {
                std::visit(
                    [&](const auto& it) {
                        using Tipo = std::decay_t<decltype(it)>;
                        double direita = 0;
                        QString nome = it.objectName;
                        if constexpr (std::is_same_v<Tipo, report::TextItem>) {
                            // Blank texts print no ink and are skipped.
                            if (it.text.trimmed().isEmpty()) return;
                            direita = tinta(it).right();
                            nome += " \"" + it.text.left(40) + u'"';
                        } else if constexpr (std::is_same_v<Tipo, report::LineItem>) {
                            direita = std::max(it.line.x1(), it.line.x2());
                        } else {
                            direita = it.rect.right();
                        }
                        // Ten characters an inch at 96 pixels an inch make a column 9.6 pixels
                        // wide; 80 columns end 768 pixels past the margin, with half a pixel of
                        // tolerance. A margin of 10 mm, 37.8 pixels, allows up to 806.3.
                        EXPECT_LE(direita, margem + 80 * 9.6 + 0.5) << "sheet " << folha << ": " << nome.toStdString()
                                                                    << " ends in column " << (direita - margem) / 9.6;
                    },
                    item);
            }
        }
    }
}

// The dot-matrix templates of both kinds, sales and orders.
INSTANTIATE_TEST_SUITE_P(
    DotMatrix, FormularioMatricialTest,
    ::testing::ValuesIn(modelos({QLatin1String("nfSaidaMatricialDuplo.fr3"), QLatin1String("frelSaidaMatricial.fr3"),
                                 QLatin1String("frelSaidaMatricialLX350.fr3"), QLatin1String("frelOrcMatricial.fr3"),
                                 QLatin1String("frelOrcMatricialLX350.fr3")})),
    testutil::NomeDoCaso());

}  // namespace
