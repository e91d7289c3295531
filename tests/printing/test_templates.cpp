/*
 * Checks every shipped .fr3 template in three ways. First, each file is parsed as XML for its
 * pages, unique object names and the one document data set it binds. Second, the set of files
 * `escolherModelo` can name over a grid of configurations must equal the shipped list `kModelos`,
 * and each field a template reads must be a column of its query on a fresh test database. Third,
 * each file is loaded into `report::Report` over in-memory tables, has its variables and memo
 * filled, and is prepared. The test then checks copies, totals and that texts stay on the sheet,
 * and prints a PDF.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <memory>

#include "db/connection.h"
#include "db/transaction.h"
#include "modelosenviados.h"
#include "printing/acrescimos.h"
#include "printing/dadosrelatorio.h"
#include "printing/querytexts.h"
#include "printing/templatechoice.h"
#include "printing/valorporextenso.h"
#include "printingtestutil.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "tabelamemoria.h"
#include "testdatabase.h"

namespace {

using testutil::TabelaMemoria;

using testutil::CasoModelo;
using testutil::kModelos;

QString caminho(const char* arquivo) {
    return testutil::caminhoModelo(arquivo);
}

// ---------------------------------------------------------------- the files as XML

struct ConteudoXml {
    // Stays empty on success; holds the open error or the XML parse error with its line.
    QString erro;
    // Names of `TfrxReportPage` and `TfrxDMPPage` elements; the count is compared to the number of
    // copies.
    QStringList paginas;
    // Every other element that has a Name attribute, in document order, so duplicates stay
    // visible.
    QStringList objetos;
    QStringList variaveis;
    // The DataSetName of each `item` outside a Variables block.
    QStringList dataSets;
};

// Walks the file once and sorts each start element into one of the lists by its tag. It tracks
// only whether the reader is inside a Variables block.
ConteudoXml lerXml(const QString& arquivo) {
    ConteudoXml c;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        c.erro = f.errorString();
        return c;
    }
    QXmlStreamReader xml(&f);
    bool variaveis = false;
    while (!xml.atEnd()) {
        // The closing tag is checked before the start-element filter skips it, so `item` elements
        // after the Variables block count as data sets again.
        if (xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"Variables") variaveis = false;
        if (!xml.isStartElement()) continue;
        const auto atributos = xml.attributes();
        if (xml.name() == u"TfrxReportPage" || xml.name() == u"TfrxDMPPage") {
            c.paginas << atributos.value("Name").toString();
        } else if (xml.name() == u"Variables") {
            variaveis = true;
        } else if (xml.name() == u"item" && variaveis) {
            c.variaveis << atributos.value("Name").toString();
        } else if (xml.name() == u"item") {
            c.dataSets << atributos.value("DataSetName").toString();
        } else if (atributos.hasAttribute("Name")) {
            c.objetos << atributos.value("Name").toString();
        }
    }
    // The lists read before the error are kept, but the test stops on a non-empty `erro`.
    if (xml.hasError()) c.erro = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return c;
}

class ModeloXmlTest : public ::testing::TestWithParam<CasoModelo> {};

TEST_P(ModeloXmlTest, IsReadableXmlWithPage1AndUniqueNames) {
    const CasoModelo& caso = GetParam();
    ASSERT_TRUE(QFile::exists(caminho(caso.arquivo))) << caso.arquivo;
    const ConteudoXml c = lerXml(caminho(caso.arquivo));
    ASSERT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
    // The dispatcher sets margins on "Page1" of the PDV and LX-350 models; every shipped model has one.
    EXPECT_TRUE(c.paginas.contains("Page1"));
    // `vias` is the number of copies of the case, one page each.
    EXPECT_EQ(c.paginas.size(), caso.vias);
    // A set built from the names is smaller than the list exactly when a name repeats.
    EXPECT_EQ(QSet<QString>(c.objetos.begin(), c.objetos.end()).size(), c.objetos.size()) << "repeated names";
    // A template binds the data set of its own family and never the other one.
    EXPECT_TRUE(c.dataSets.contains(caso.orcamento ? "fRelDbOrc" : "fRelNfSaida"));
    EXPECT_FALSE(c.dataSets.contains(caso.orcamento ? "fRelNfSaida" : "fRelDbOrc"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModeloXmlTest, ::testing::ValuesIn(kModelos), testutil::NomeDoCaso());

// Checks the names the dispatcher looks up at run time: the "MemoParcelas" object of the "1/4"
// files, and the "extenso" and "varmostap" variables.
TEST(ModeloXmlTest, ObjectsAndVariablesTheDispatcherFills) {
    for (const char* arquivo : {"nfsaida14.fr3", "orc1x4.fr3"}) {
        EXPECT_TRUE(lerXml(caminho(arquivo)).objetos.contains("MemoParcelas")) << arquivo;
    }
    for (const char* arquivo : {"frelSaidaMatricialLX350.fr3", "frelOrcMatricialLX350.fr3"}) {
        EXPECT_TRUE(lerXml(caminho(arquivo)).variaveis.contains("extenso")) << arquivo;
    }
    EXPECT_TRUE(lerXml(caminho("nfSaidaDurpel.fr3")).variaveis.contains("varmostap"));
}

// Every file the template choice can name, with the document query texts it is opened with.
QHash<QString, QSet<printing::ConsultaDocumento>> consultasDeCadaModelo() {
    // Tries 13 names × 3 duplicate flags × 2 contract flags × 2 total flags × 2 kinds, 312 calls
    // in all. The same name goes in both model keys, so one loop covers the order table and the
    // quote table. It collects each non-empty file with every query it came with, so a check-list
    // template records the lots query.
    QHash<QString, QSet<printing::ConsultaDocumento>> escolhidos;
    const QStringList modelos = {
        "Pequeno", "Pequeno 2", "Pequeno 3", "Grande Recuado",   "Pedido/Parcelas",        "Grande", "1/4",
        "PDV",     "Ag",        "Matricial", "Matricial LX-350", "Consignacao Check List", "NORMAL"};
    for (const QString& modelo : modelos) {
        // "S" is included because under the contract only "S" selects the duplicated file, while
        // "Sim" does so everywhere else.
        for (const char* duplica : {"Sim", "Não", "S"}) {
            for (const char* contrato : {"", "S"}) {
                for (const char* total : {"", "Sim"}) {
                    printing::ConfiguracaoImpressao config{.zrModPedido = modelo,
                                                           .zrDuplicaPaginaPedido = duplica,
                                                           .zrModTelCont = contrato,
                                                           .zrMostTotNff = total,
                                                           .modorc = modelo};
                    for (const char* fim : {"NF", "OR"}) {
                        const printing::EscolhaModelo escolha = printing::escolherModelo(fim, config);
                        if (!escolha.arquivo.isEmpty()) escolhidos[escolha.arquivo].insert(escolha.consulta);
                    }
                }
            }
        }
    }
    return escolhidos;
}

// Every file the template choice can name is shipped, and nothing else.
TEST(ModeloXmlTest, EveryChosenFileIsShipped) {
    const QList<QString> nomes = consultasDeCadaModelo().keys();
    const QSet<QString> escolhidos(nomes.begin(), nomes.end());
    QSet<QString> enviados;
    for (const CasoModelo& caso : kModelos) enviados.insert(QString::fromUtf8(caso.arquivo));
    EXPECT_EQ(escolhidos, enviados);
}

// ---------------------------------------------------------------- the fields they read

// Every `dataset."FIELD"` of the texts and conditions, and every picture's field, as "dataset.FIELD".
QStringList camposLidos(const QString& arquivo) {
    // Matches a word, a dot and a quoted name, so `fRelNfSaida."NOME"` inside a Text or Condition
    // gives "fRelNfSaida.NOME"; one attribute can yield several matches.
    static const QRegularExpression campo(QStringLiteral(R"re((\w+)\."([^"]+)")re"));
    QStringList lidos;
    QFile f(arquivo);
    // An unreadable file gives an empty list, which the column test reports as a failure.
    if (!f.open(QIODevice::ReadOnly)) return lidos;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto atributos = xml.attributes();
        for (const char* nome : {"Text", "Condition"}) {
            auto it = campo.globalMatch(atributos.value(QLatin1String(nome)));
            while (it.hasNext()) {
                const auto m = it.next();
                lidos << m.captured(1) + u'.' + m.captured(2);
            }
        }
        // Pictures name their field in attributes rather than in text, so the data set and field
        // are joined the same way.
        if (atributos.hasAttribute("DataField")) {
            lidos << atributos.value("DataSetName").toString() + u'.' + atributos.value("DataField").toString();
        }
    }
    return lidos;
}

// The templates read only columns that the queries give on the test database, under every text of the
// document query that the template is opened with (the check lists only ever with the lots), so a
// renamed or misspelt column shows here and not as a blank on paper.
TEST(ModeloColunasTest, EveryFieldATemplateReadsIsAColumnOfItsDataSet) {
    // Runs against a newly created test database. The helper sources are opened first so their
    // field names are available.
    db::Connection banco;
    banco.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
    db::Transaction tr(banco, db::Transaction::Kind::ReadCommittedNoWait);
    printing::DadosRelatorio dados(tr);
    dados.qryConcatClientes.open();
    dados.qryProdutos.open();
    dados.qryDadosEmitente.open();

    using printing::ConsultaDocumento;
    QHash<ConsultaDocumento, QStringList> colunasDocumento;  // the document data set under each query text
    for (const ConsultaDocumento c : {ConsultaDocumento::NfSaida, ConsultaDocumento::NfSaidaComLotes,
                                      ConsultaDocumento::Orcamento, ConsultaDocumento::OrcamentoComLotes}) {
        // Each of the four query texts is set on the data set of its family, closed before the
        // text is replaced, and opened for document 1. The field names are then read through the
        // report data source that wraps it.
        db::DataSet& consulta = printing::usaOrcamento(c) ? dados.qryOrcamento : dados.qryNfSaida;
        consulta.close();
        consulta.setSql(printing::textoConsulta(c));
        consulta.setParam("codigo", 1);
        consulta.open();
        const report::DataSource& fonte =
            printing::usaOrcamento(c) ? static_cast<report::DataSource&>(dados.fRelDbOrc) : dados.fRelNfSaida;
        colunasDocumento[c] = fonte.fieldNames();
    }
    // The payment queries open for the sales document when a template first reads them, as here.
    for (printing::FonteRelatorio* pagamento : {&dados.fdbRelParcSai, &dados.frxformpag, &dados.fdbrelparcsain}) {
        pagamento->aboutToRead();
        EXPECT_FALSE(pagamento->fieldNames().isEmpty());
    }
    const QHash<QString, QStringList> colunas = {{"fRelDbEmitente", dados.fRelDbEmitente.fieldNames()},
                                                 {"fdbRelParcSai", dados.fdbRelParcSai.fieldNames()},
                                                 {"frxformpag", dados.frxformpag.fieldNames()},
                                                 {"fdbrelparcsain", dados.fdbrelparcsain.fieldNames()}};

    const auto consultas = consultasDeCadaModelo();
    for (const CasoModelo& caso : kModelos) {
        const QStringList lidos = camposLidos(caminho(caso.arquivo));
        EXPECT_FALSE(lidos.isEmpty()) << caso.arquivo;
        const QSet<ConsultaDocumento> textos = consultas.value(QString::fromUtf8(caso.arquivo));
        ASSERT_FALSE(textos.isEmpty()) << caso.arquivo;
        for (const QString& lido : lidos) {
            // Splits at the first dot only, so a field name that itself holds dots stays whole.
            const QString dataSet = lido.section(u'.', 0, 0);
            const QString campo = lido.section(u'.', 1);
            if (dataSet == QLatin1String("fRelNfSaida") || dataSet == QLatin1String("fRelDbOrc")) {
                for (const ConsultaDocumento c : textos) {
                    // A field is checked only under the query texts of its own family. For
                    // example, a check-list sales template is checked against the lots columns,
                    // since that is the only text it is opened with.
                    if (printing::usaOrcamento(c) != (dataSet == QLatin1String("fRelDbOrc"))) continue;
                    EXPECT_TRUE(colunasDocumento.value(c).contains(campo))
                        << caso.arquivo << ": " << lido.toStdString() << " with query text " << int(c);
                }
            } else if (colunas.contains(dataSet)) {  // anything else is text that only looks like a field
                EXPECT_TRUE(colunas.value(dataSet).contains(campo)) << caso.arquivo << ": " << lido.toStdString();
            }
        }
    }
}

// ---------------------------------------------------------------- the files prepared by the engine

using testutil::kPtBr;

using testutil::kLookups;

// The values line up with the `kLookups` column names appended to each table; the last one repeats
// the item description.
QVariantList lookups(const char* descprod) {
    return {"JOÃO CONCEIÇÃO",
            "Rua das Acácias, 120 - Centro",
            "Campinas - SP",
            "123.456.789-09",
            "(19) 99876-5432",
            "(19) 3232-1100",
            "",
            "Ana Conceição",
            descprod};
}

// A sales document of three items, one of them with a lot, and its header repeated on every row.
std::unique_ptr<TabelaMemoria> vendas() {
    // Every row must give its values in exactly this column order: 9 header values, 7 item values,
    // 8 sums and 5 lot and observation values.
    QStringList campos = {
        "ID_NFVENDA",   "NF_NUMERO",  "NF_MODELO",     "DT_EMISSAO",         "DESCRICAO",     "NOME",
        "NOME1",        "DESCRICAO1", "DESCRICAO2",    "ID_IDENTIFICADOR",   "PROD_SERV",     "UNI_MEDIDA",
        "QTD_ITEM",     "VLR_UNIT",   "VLR_TOTAL",     "VLR_DESC",           "TOTALPRODUTOS", "VLR_BC_DESPESA",
        "VLR_BC_FRETE", "DESCONTO",   "VLR_BC_SEGURO", "VLR_TOTALNOTAJUROS", "DT_VENCTO",     "ARECEBER",
        "NUM_LOTE",     "DT_VALIDAD", "OBS_NF",        "ID_NFVITEM",         "QTD_NFVLOTE"};
    const QVariantList cabecalho = {
        qint64(1207),     qint64(4711),    "",       QDate(2026, 3, 10), "VENDA DE MERCADORIA",
        "João Conceição", "Marta Ribeiro", "BOLETO", "3X SEM JUROS"};
    // TOTALPRODUTOS 325.80 is 10×1.25 + 289.90 + 3×7.80. The note total adds freight 15 and
    // subtracts discount 10, giving 330.80, the total the prepared test looks for.
    const QVariantList somas = {325.80, 0.0, 15.0, 10.0, 0.0, 330.80, QDate(2026, 4, 10), 330.80};
    auto linha = [&](qint64 codigo, const char* descricao, const char* un, double qtd, double unit, double desc,
                     QVariant lote, QVariant validade) {
        QVariantList l = cabecalho;
        l << codigo << descricao << un << qtd << unit << qtd * unit - desc << desc;
        // The item id is `codigo` × 10. The lot quantity is set only on rows that have a lot, so
        // only the first item carries one.
        l << somas << lote << validade << "Entregar no período da tarde." << codigo * 10
          << (lote.isNull() ? QVariant() : QVariant(qtd));
        l << lookups(descricao);
        return l;
    };
    campos << kLookups;
    return std::make_unique<TabelaMemoria>(
        campos,
        QList<QVariantList>{
            linha(101, "PARAFUSO SEXTAVADO 1/4 X 2 ZINCADO", "UN", 10, 1.25, 0, "L2026-031", QDate(2027, 3, 31)),
            linha(2050, "FURADEIRA DE IMPACTO 650W 220V", "UN", 1, 289.90, 0, QVariant(), QVariant()),
            linha(3307, "FITA ISOLANTE 19MM X 20M PRETA", "RL", 3, 7.80, 0, QVariant(), QVariant())});
}

// An order whose number is still 0, so the templates show its identifier.
std::unique_ptr<TabelaMemoria> orcamento() {
    // NF_NUMERO is 0 and the templates then print ID_NFVENDA, which is why the prepared test looks
    // for 1207 on quotes.
    QStringList campos = {"ID_NFVENDA", "NF_NUMERO",    "DT_EMISSAO",  "VENDEDOR",         "IDCLI",     "CLIENTE",
                          "FORMAPAG",   "PARCELAMENTO", "PARCELAS",    "TOTALPRODUTOS",    "TOTALNOTA", "FIM",
                          "FRETE",      "DESCONTO",     "OBSERVACAO",  "ID_IDENTIFICADOR", "QTD_ITEM",  "VLR_UNIT",
                          "VLR_DESC",   "VLR_TOTAL",    "UNI_MEDIDA",  "PRODNOME",         "NOME",      "NUM_LOTE",
                          "DT_VALIDAD", "ID_ITEMPED",   "QTD_PEDVLOTE"};
    auto linha = [](qint64 codigo, const char* descricao, double qtd, double unit) {
        // The 15 values shared by every row, in column order up to OBSERVACAO.
        QVariantList l = {qint64(1207), qint64(0), QDate(2026, 3, 11),  "Marta Ribeiro", qint64(7), "João Conceição",
                          "BOLETO",     "2X",      qint64(2),           300.0,           300.0,     "OR",
                          0.0,          0.0,       "Validade: 10 dias."};
        l << codigo << qtd << unit << 0.0 << qtd * unit << "UN" << descricao << "JOÃO CONCEIÇÃO" << QVariant()
          << QVariant() << codigo * 10 << QVariant() << lookups(descricao);
        return l;
    };
    campos << kLookups;
    // The items are 280 + 16×1.25 = 300, matching the TOTALPRODUTOS and TOTALNOTA values in the
    // header.
    return std::make_unique<TabelaMemoria>(
        campos, QList<QVariantList>{linha(2050, "FURADEIRA DE IMPACTO 650W 220V", 1, 280.0),
                                    linha(101, "PARAFUSO SEXTAVADO 1/4 X 2 ZINCADO", 16, 1.25)});
}

class ModeloPreparadoTest : public ::testing::TestWithParam<CasoModelo> {
protected:
    // Runs once per suite, before any case loads a template.
    static void SetUpTestSuite() { testutil::garantirAplicacaoGui(); }

    // Rebuilds every table for each case and registers each one under the data set name the
    // templates bind.
    void SetUp() override {
        nfSaida_ = vendas();
        orc_ = orcamento();
        emitente_ = std::make_unique<TabelaMemoria>(
            QStringList{"NOME", "ENDERECO", "CGC", "CIDADE", "LOGO", "COMERCIAL", "CELULAR", "EMAIL", "CONTEUDO"},
            QList<QVariantList>{{"Ferragens Boa Vista", "Rua 15 de Novembro - Sala 2, 845 - Centro",
                                 "CNPJ: 12.345.678/0001-90 - Insc. Estadual: 244.123.456.110", "Campinas - SP",
                                 testutil::logotipoPng(), "(19)3232-4545", "(19)99111-2233", "vendas@boavista.com.br",
                                 "Trocas somente com a apresentação deste pedido, em até 7 dias."}});
        // The payment forms add up to 100 + 230.80 = 330.80, the sales total.
        formaPag_ = std::make_unique<TabelaMemoria>(
            QStringList{"ID", "DESCRICAO", "VALOR"},
            QList<QVariantList>{{qint64(1), "Dinheiro", 100.0}, {qint64(3), "Cartão de crédito", 230.80}});
        // Three receivables of 110.27 + 110.27 + 110.26 = 330.80, all tied to ID_NF 1207.
        receber_ = std::make_unique<TabelaMemoria>(
            QStringList{"ID_CTAREC", "DOCUMENTO", "DT_VENCTO", "VLR_CTAREC", "ID_NF"},
            QList<QVariantList>{{qint64(51), "4711/1", QDate(2026, 4, 10), 110.27, qint64(1207)},
                                {qint64(52), "4711/2", QDate(2026, 5, 10), 110.27, qint64(1207)},
                                {qint64(53), "4711/3", QDate(2026, 6, 10), 110.26, qint64(1207)}});
        // Has columns but no rows, so templates that read it still resolve their fields.
        parcSai_ = std::make_unique<TabelaMemoria>(QStringList{"ID_FORMA", "DESCRICAO", "VALOR", "DT_VENCTO"},
                                                   QList<QVariantList>{});
        // Uses the Brazilian locale, so the totals the test looks for are written with a decimal
        // comma, such as "330,80".
        relatorio_.setLocale(kPtBr);
        relatorio_.registerDataSource("fRelNfSaida", nfSaida_.get());
        relatorio_.registerDataSource("fRelDbOrc", orc_.get());
        relatorio_.registerDataSource("fRelDbEmitente", emitente_.get());
        relatorio_.registerDataSource("frxformpag", formaPag_.get());
        relatorio_.registerDataSource("fdbrelparcsain", receber_.get());
        relatorio_.registerDataSource("fdbRelParcSai", parcSai_.get());
    }

    // Joins a page's texts with newlines so the test can search all of them at once.
    static QString textos(const report::PreparedPage& pagina) {
        QStringList t;
        for (const report::TextItem* item : pagina.texts()) t << item->text;
        return t.join(u'\n');
    }

    report::Report relatorio_;
    std::unique_ptr<TabelaMemoria> nfSaida_, orc_, emitente_, formaPag_, receber_, parcSai_;
};

TEST_P(ModeloPreparadoTest, PreparesEveryCopyOfTheDocumentWithinTheSheet) {
    const CasoModelo& caso = GetParam();
    relatorio_.loadFromFile(caminho(caso.arquivo));
    ASSERT_FALSE(relatorio_.pages().empty());
    // Both totals match the sums in the in-memory tables: 300 for the quote and 330.80 for the
    // sale.
    const QString total = caso.orcamento ? "300,00" : "330,80";
    // Mirrors the dispatcher. Each variable is set only when the template declares it, so
    // templates without it prepare without it.
    if (relatorio_.hasVariable("extenso")) {
        const printing::Money valor = testutil::dinheiro(caso.orcamento ? "300" : "330.80");
        relatorio_.setVariable("extenso", printing::literalExtenso(printing::ValorPorExtenso(valor)));
    }
    if (relatorio_.hasVariable("varmostap")) relatorio_.setVariable("varmostap", "Sim");
    // The memo's text includes the total and one receivable line, and the memo is made visible
    // before `prepare`.
    if (report::TextObject* memo = relatorio_.findTextObject("MemoParcelas")) {
        memo->setText("BOLETO - " + total + " reais 3x 10/03/2026.\r\n10/04/2026 - 110,27 reais.");
        memo->setVisible(true);
    }

    relatorio_.prepare();
    EXPECT_TRUE(relatorio_.messages().isEmpty()) << relatorio_.messages().join('\n').toStdString();
    const report::PreparedPages& paginas = relatorio_.preparedPages();
    // There can be more pages than copies, but never fewer.
    ASSERT_GE(int(paginas.size()), caso.vias);

    // Each copy starts a sheet that names the document and its client, and the total is printed.
    const QString numero = caso.orcamento ? "1207" : "4711";
    int copias = 0;
    QString todos;
    for (const report::PreparedPage& pagina : paginas) {
        const QString t = textos(pagina);
        todos += t + '\n';
        for (const report::TextItem* item : pagina.texts()) {
            // The number object of each copy ("npedido", then "npedido2").
            if (item->objectName.startsWith("npedido") && item->text.contains(numero)) ++copias;
        }
        const QSizeF folha = pagina.sizePx();
        for (const report::TextItem* item : pagina.texts()) {
            // Allows half a pixel of rounding past the sheet edge.
            EXPECT_LE(item->rect.right(), folha.width() + 0.5) << item->objectName.toStdString();
            EXPECT_LE(item->rect.bottom(), folha.height() + 0.5) << item->objectName.toStdString();
        }
    }
    EXPECT_EQ(copias, caso.vias) << todos.toStdString();
    // The client name from the lookups must appear at least once per copy.
    EXPECT_GE(todos.count("JOÃO CONCEIÇÃO"), caso.vias) << todos.toStdString();
    EXPECT_TRUE(todos.contains(total)) << todos.toStdString();
    EXPECT_TRUE(todos.contains("Ferragens Boa Vista"));
    if (relatorio_.hasVariable("extenso")) {
        // These are the spelled-out forms of 300 and 330.80 that `literalExtenso` must produce.
        EXPECT_TRUE(
            todos.contains(caso.orcamento ? "(trezentos reais)" : "(trezentos e trinta reais e oitenta centavos)"));
    }
    if (relatorio_.findObject("MemoParcelas") != nullptr) {
        EXPECT_TRUE(todos.contains("10/04/2026 - 110,27 reais."));
    }

    // A PDF of each model beside the test, to look at; never committed.
    QDir().mkpath(VESTREL_TEMPLATE_PDF_DIR);
    report::PdfOutput pdf(QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/") + QString::fromUtf8(caso.arquivo) + ".pdf");
    relatorio_.print(pdf);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModeloPreparadoTest, ::testing::ValuesIn(kModelos), testutil::NomeDoCaso());

}  // namespace
