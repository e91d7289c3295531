// The print dispatcher, the print status and the automatic pass on the fixture database, with the
// shipped templates, printing to a recorder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "apoiobanco.h"
#include "filtrosdocumentos.h"
#include "firebirdserver.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "printing/querytexts.h"
#include "printing/saidarelatorio.h"
#include "printingtestutil.h"
#include "report/error.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "report/ui/printeroutput.h"
#include "testdatabase.h"

namespace {

// Preparing a report measures text, which needs a GUI application (offscreen).
class AplicacaoGui : public testing::Environment {
public:
    // Only one application object can exist in a process, so an existing one is kept.
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        // QGuiApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of SetUp.
        static int argc = 1;
        static char nome[] = "test_printing";
        static char* argv[] = {nome, nullptr};
        new QGuiApplication(argc, argv);  // kept for the whole run
    }
};
// Registered during static initialisation, before the tests run; googletest takes ownership of the
// environment.
[[maybe_unused]] testing::Environment* const kAplicacaoGui = testing::AddGlobalTestEnvironment(new AplicacaoGui);

// What each preview or print was given.
struct Registro {
    // True when the report came through imprimir, false for a preview.
    bool impresso = false;
    QString arquivo;
    bool silencioso = false;
    bool dialogo = false;
    QString nome;  // the print job's name
    // Both ids are -1 when that query is closed or has no rows, as id() below returns.
    qint64 documentoNfSaida = -1;
    qint64 documentoOrcamento = -1;
    QString textos;  // every text of every prepared page, one per line
};

// Stands in for the screen and the printer. Each preview or print is prepared and recorded with
// its print options and the documents current in both document queries. A print is reported as
// sent.
class Gravador : public printing::SaidaRelatorio {
public:
    explicit Gravador(printing::DadosRelatorio& d) : dados(d) {}
    void visualizar(report::Report& r) override { gravar(r, false); }
    printing::Envio imprimir(report::Report& r) override {
        gravar(r, true);
        return {printing::Envio::Resultado::Enviado, QStringLiteral("PDF")};
    }

    printing::DadosRelatorio& dados;
    QList<Registro> registros;
    // Runs after each print is recorded, as if while it was going out.
    std::function<void()> aoImprimir;

private:
    // Reads ID_NFVENDA from the first row. A closed or empty data set gives -1 instead of being
    // read.
    static qint64 id(const db::DataSet& ds) {
        return ds.isOpen() && ds.rowCount() > 0 ? ds.asInteger(0, ds.fieldIndex(QStringLiteral("ID_NFVENDA"))) : -1;
    }
    void gravar(report::Report& r, bool impresso) {
        // Prepared before anything is recorded, because the page texts and the data set positions
        // are only meaningful after preparation.
        r.prepare();
        Registro g;
        g.impresso = impresso;
        // Only the file name is kept, without its folder, so tests compare it with the bare
        // template names.
        g.arquivo = QFileInfo(r.fileName()).fileName();
        g.silencioso = r.silent();
        g.dialogo = r.showPrintDialog();
        g.nome = r.documentName();
        g.documentoNfSaida = id(dados.qryNfSaida);
        g.documentoOrcamento = id(dados.qryOrcamento);
        for (const report::PreparedPage& page : r.preparedPages())
            for (const report::TextItem* item : page.texts())
                if (!item->text.isEmpty()) g.textos += item->text + QLatin1Char('\n');
        // Recorded before aoImprimir runs, so a callback counting registros already includes this
        // print.
        registros.append(g);
        // Only prints trigger the callback. An exception it throws leaves imprimir and reaches the
        // dispatcher as a failed print, which the tests at 869 and 955 use.
        if (impresso && aoImprimir) aoImprimir();
    }
};

class ImpressaoTest : public testing::Test {
protected:
    // A separate fixture instance exists for every test, so each gets its own database copy, ini
    // file and list.
    void SetUp() override {
        // The ini file is kept in this temporary folder, so the folder has to exist first.
        ASSERT_TRUE(pasta_.isValid());
        // ligacao() is virtual and called here rather than in the constructor, so the override in
        // ImpressaoNoServidor takes effect.
        banco_.configure(ligacao());
        relatorio_.setLocale(ptBR_);
        // Registering the data sets lets relatorio_'s templates read them as data sources.
        dados_.registrar(relatorio_);
        dados_.qryConcatClientes.open();
        dados_.qryProdutos.open();
        // The window's own list: its fields, and every opening through its bound (listalimitada.h).
        browser::configurarListaDocumentos(lista_);
        // The list starts on the default search, with empty filters.
        listar({});
    }

    // The search as the window runs it.
    void listar(const browser::FiltrosDocumentos& f) {
        // Builds the search text from the filters, prepares the list with it, then opens it.
        browser::prepararListaDocumentos(lista_, browser::montarConsultaDocumentos(f));
        lista_.open();
    }
    void config(const QString& chave, const QString& valor) {
        // Every setting goes to the [Config] section of this test's own ini file, which the
        // dispatcher reads.
        ini_.writeString(QStringLiteral("Config"), chave, valor);
    }
    // Makes the document current, searching as an operator would when it is not listed: the hundred
    // newest, the orders ("Condicional"), its number (GR 2000 + id, NF 5000 + id in the fixture), or
    // the documents numbered 0.
    void documento(qint64 id, const char* fim) {
        // Located by both id and FIM, because one id can be both an order and a sales document
        // (125 and 129 are).
        const QStringList campos{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")};
        const QVariantList valores{id, QString::fromLatin1(fim)};
        browser::FiltrosDocumentos ordens;
        ordens.tipoDocumento = 1;
        browser::FiltrosDocumentos numero;
        // Example: NF 126 searches "5126", GR 3 searches "2003", which matches the job name
        // "Pedido 2003" tested below.
        numero.textoPesquisa = QString::number((QLatin1String(fim) == QLatin1String("NF") ? 5000 : 2000) + id);
        browser::FiltrosDocumentos zero;
        zero.textoPesquisa = QStringLiteral("0");
        // The current list is tried first; when the document is not found, the next search is
        // listed and tried. The order is the default search, the orders, the document's number,
        // then the documents numbered 0.
        for (const browser::FiltrosDocumentos& f : {browser::FiltrosDocumentos{}, ordens, numero, zero}) {
            if (lista_.locate(campos, valores)) return;
            listar(f);
        }
        // Fails the test when the document is not found after all four searches.
        ASSERT_TRUE(lista_.locate(campos, valores)) << id << fim;
    }
    // A fresh copy of the fixture database, through the embedded engine (which takes any password).
    virtual db::ConnectionParams ligacao() {
        return {testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
    }
    // Another attachment to the same database, as Norvo or another workstation would have.
    db::ConnectionParams outraLigacao() { return {banco_.database(), QStringLiteral("SYSDBA"), senha_, {}}; }

    int statusimp(const char* tabela, const char* chave, qint64 id) {
        // Reads the status through a separate attachment, so only what the code under test has
        // committed is visible to it.
        return testsupport::statusimp(outraLigacao(), tabela, chave, id);
    }

    // Declared first, so it goes last, after every attachment to it.
    std::unique_ptr<testsupport::FirebirdServer> servidor_;
    // The embedded engine takes this password. The server fixture replaces it in ligacao() with
    // the server's own password.
    QString senha_ = QStringLiteral("x");
    // Passed to both the report and the dispatcher; the expected texts use its decimal comma, as
    // in "2,5" and "1.234,50".
    QLocale ptBR_{QLocale::Portuguese, QLocale::Brazil};
    QTemporaryDir pasta_;
    // Built after pasta_, which is declared above it, so the path already points into the
    // temporary folder.
    db::IniFile ini_{pasta_.filePath(QStringLiteral("norvo.ini"))};
    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    // The document list the dispatcher reads the current document from; it runs in the same
    // transaction as the report data sets.
    db::DataSet lista_{tr_};
    printing::DadosRelatorio dados_{tr_};
    report::Report relatorio_;
    Gravador gravador_{dados_};
    // Read through the lambda below at each print, so a test can change it between two calls.
    bool selecionarImpressora_ = false;
    // Declared last because it holds references to every member above, which are therefore built
    // before it and destroyed after it.
    printing::Impressao impressao_{{ini_, lista_, dados_, relatorio_, tr_, gravador_, QStringLiteral(VESTREL_REL_DIR),
                                    [this] { return selecionarImpressora_; }, ptBR_}};
};

struct CasoModeloImpressao {
    const char* nome;
    qint64 id;
    const char* fim;
    // Settings written to the ini file before the dispatch.
    QList<QPair<const char*, const char*>> chaves;
    // Empty also means the query is still opened and checked; only the recording is absent.
    const char* arquivo;  // empty: nothing shown
    // Which query text the document's data set must hold after the dispatch.
    printing::ConsultaDocumento consulta;
};

class DespachoTest : public ImpressaoTest, public testing::WithParamInterface<CasoModeloImpressao> {};

// The data set checked is the order one when the case's query is an order query, otherwise the
// sales one. It must hold exactly that query's text and have the document in its first row.
TEST_P(DespachoTest, OpensTheQueryOfTheModelAndShowsItsTemplate) {
    const CasoModeloImpressao& c = GetParam();
    for (const auto& [k, v] : c.chaves) config(QString::fromLatin1(k), QString::fromUtf8(v));
    documento(c.id, c.fim);
    impressao_.imprimirdocs();
    const bool orc = printing::usaOrcamento(c.consulta);
    const db::DataSet& q = orc ? dados_.qryOrcamento : dados_.qryNfSaida;
    EXPECT_EQ(q.sql(), printing::textoConsulta(c.consulta));
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.asInteger(0, q.fieldIndex(QStringLiteral("ID_NFVENDA"))), c.id);
    // When the settings choose no template, the query still opened, as checked above, but nothing
    // was shown.
    if (QString::fromLatin1(c.arquivo).isEmpty()) {
        EXPECT_TRUE(gravador_.registros.isEmpty());
        return;
    }
    ASSERT_EQ(gravador_.registros.size(), 1);
    // impressao_.imprimir was not set, so the template went to a preview, not a print.
    EXPECT_FALSE(gravador_.registros[0].impresso);
    EXPECT_EQ(gravador_.registros[0].arquivo, QString::fromLatin1(c.arquivo));
    EXPECT_FALSE(gravador_.registros[0].textos.isEmpty());
}

using CD = printing::ConsultaDocumento;
// "letter_case_matches_nothing" shows the model name is matched case-sensitively: "pequeno" picks
// nothing. "orcamento_pdv_reads_no_margins" shows an order on the PDV model does not fail without
// leftmargin, unlike the sales case at 599.
INSTANTIATE_TEST_SUITE_P(
    Modelos, DespachoTest,
    testing::Values(
        CasoModeloImpressao{"pequeno_duplo",
                   3,
                   "GR",
                   {{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}},
                   "nfSaidaDurpelDuplo.fr3",
                   CD::NfSaida},
        CasoModeloImpressao{"pequeno_total",
                   3,
                   "GR",
                   {{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_MOSTTOTNFF", "Sim"}},
                   "nfSaidaDurpel.fr3",
                   CD::NfSaida},
        CasoModeloImpressao{"pequeno_sem_total", 126, "NF", {{"ZR_MOD_Pedido", "Pequeno"}}, "nfSaidaDurpelm.fr3", CD::NfSaida},
        CasoModeloImpressao{"grande", 124, "GR", {{"ZR_MOD_Pedido", "Grande"}}, "nfSaidaGrande.fr3", CD::NfSaida},
        CasoModeloImpressao{"um_quarto", 3, "GR", {{"ZR_MOD_Pedido", "1/4"}}, "nfsaida14.fr3", CD::NfSaida},
        CasoModeloImpressao{"check_list_contrato",
                   127,
                   "GR",
                   {{"ZR_MOD_Pedido", "Consignacao Check List"}, {"ZR_MOD_TEL_CONT", "S"}},
                   "nfSaidaDurpel2contrato.fr3",
                   CD::NfSaidaComLotes},
        CasoModeloImpressao{"letter_case_matches_nothing", 3, "GR", {{"ZR_MOD_Pedido", "pequeno"}}, "", CD::NfSaida},
        CasoModeloImpressao{"orcamento_normal", 125, "OR", {{"modorc", "NORMAL"}}, "orcamento.fr3", CD::Orcamento},
        CasoModeloImpressao{"orcamento_check_list",
                   40,
                   "OR",
                   {{"modorc", "Consignacao Check List"}},
                   "consignacaoChecklistOrc.fr3",
                   CD::OrcamentoComLotes},
        CasoModeloImpressao{"orcamento_pdv_reads_no_margins",
                   12,
                   "OR",
                   {{"modorc", "PDV"}, {"ZR_MOD_Pedido", "PDV"}},
                   "frelorcpdv.fr3",
                   CD::Orcamento},
        CasoModeloImpressao{"orcamento_sem_modelo", 5, "OR", {}, "", CD::Orcamento}),
    [](const testing::TestParamInfo<CasoModeloImpressao>& tc) { return std::string(tc.param.nome); });

// Printing an order does not move the sales data set: after order 125, qryNfSaida is still on
// document 126, and a read of frxformpag follows 126.
TEST_F(ImpressaoTest, AnOrderPrintedAfterASalesDocumentLeavesTheSalesDataSetsOnIt) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Pequeno"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    documento(126, "NF");
    impressao_.imprimirdocs();
    documento(125, "OR");
    impressao_.imprimirdocs();
    ASSERT_EQ(gravador_.registros.size(), 2);
    EXPECT_EQ(gravador_.registros[1].documentoNfSaida, 126);
    EXPECT_EQ(gravador_.registros[1].documentoOrcamento, 125);
    dados_.frxformpag.aboutToRead();  // as a template reading it
    EXPECT_EQ(dados_.qryNfSaidaFormPag.rowCount(), 2);  // the PIX and cash payments of 126
}

// On the 1/4 model the text reads the nature of operation, the total, the count and first date,
// then one line per installment joined by CRLF: 3 × 411,50 = 1.234,50.
TEST_F(ImpressaoTest, TheInstallmentTextFillsMemoParcelasOnlyWhenThereIsOne) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("1/4"));
    config(QStringLiteral("modorc"), QStringLiteral("1/4"));
    documento(3, "GR");
    impressao_.imprimirdocs();
    report::TextObject* memo = relatorio_.findTextObject(QStringLiteral("MemoParcelas"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->visible);
    // The sales templates describe the installments by the document's nature of operation.
    EXPECT_EQ(memo->text(),
              QStringLiteral("VENDA A PRAZO - 1.234,50 reais 3x 14/12/2023.\r\n14/01/2024 - 411,50 reais.\r\n"
                             "14/02/2024 - 411,50 reais.\r\n14/03/2024 - 411,50 reais."));
    EXPECT_TRUE(gravador_.registros.last().textos.contains(QStringLiteral("14/02/2024 - 411,50 reais.")));

    // With no receivables, MemoParcelas is hidden.
    documento(122, "GR");  // no receivables
    impressao_.imprimirdocs();
    memo = relatorio_.findTextObject(QStringLiteral("MemoParcelas"));
    EXPECT_FALSE(memo->visible);

    // Order 125 shares its number with sales document 125, which has two receivables: not the order's.
    documento(125, "OR");
    impressao_.imprimirdocs();
    EXPECT_EQ(gravador_.registros.last().arquivo, QStringLiteral("orc1x4.fr3"));
    memo = relatorio_.findTextObject(QStringLiteral("MemoParcelas"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->text().isEmpty());
    EXPECT_FALSE(memo->visible);
}

struct CasoMatricialImpressao {
    const char* nome;
    const char* margemEsquerda;
    const char* fonte;
    // The expected left margin in the template's units after the setting or its fallback.
    double esperadaEsquerda;
    double esperadaFonte;  // 0: as the template has it
};

class MatricialTest : public ImpressaoTest, public testing::WithParamInterface<CasoMatricialImpressao> {};

// The matrix model reads its left margin and font size from the ini file. The paper height is set
// to 140, and the right margin is checked to be 5.
TEST_P(MatricialTest, PageSetUpFollowsTheSettingsWithTheirFallbacks) {
    const CasoMatricialImpressao& c = GetParam();
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Matricial LX-350"));
    config(QStringLiteral("MAT_LEFT_MARGIN"), QString::fromLatin1(c.margemEsquerda));
    config(QStringLiteral("MAT_FONT_SIZE"), QString::fromLatin1(c.fonte));
    config(QStringLiteral("MAT_PAPER_HEIGHT"), QStringLiteral("140"));
    // Loaded on its own, so the template's own font sizes can be compared when the setting asks to
    // keep them.
    report::Report original;
    original.loadFromFile(QStringLiteral(VESTREL_REL_DIR "/frelSaidaMatricialLX350.fr3"));
    documento(3, "GR");
    impressao_.imprimirdocs();
    report::Page* page = relatorio_.findPage(QStringLiteral("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->leftMargin, c.esperadaEsquerda);
    EXPECT_DOUBLE_EQ(page->rightMargin, 5);
    EXPECT_DOUBLE_EQ(page->paperHeight, 140);
    // Collects the point size of every text object in every band of every page, in order, so two
    // reports can be compared item by item.
    const auto fontes = [](const report::Report& r) {
        QList<double> out;
        for (report::Page* p : r.pages())
            for (const auto& band : p->bands)
                for (auto& obj : band->objects)
                    if (auto* t = dynamic_cast<report::TextObject*>(obj.get())) out.append(t->font.pointSizeF());
        return out;
    };
    const QList<double> depois = fontes(relatorio_);
    ASSERT_FALSE(depois.isEmpty());
    if (c.esperadaFonte > 0) {
        for (double f : depois) EXPECT_DOUBLE_EQ(f, c.esperadaFonte);
    } else {
        EXPECT_EQ(depois, fontes(original));
    }
    // extenso holds the total of document 3, 1.234,50, in words inside single quotes: "'(mil e
    // duzentos e trinta e quatro reais e cinquenta centavos)'" once "um mil" is replaced.
    EXPECT_EQ(relatorio_.variable(QStringLiteral("extenso")),
              QStringLiteral("'(um mil e duzentos e trinta e quatro reais e cinquenta centavos)'")
                  .replace(QStringLiteral("um mil"), QStringLiteral("mil")));
}

// "2,5" parses under pt-BR as 2.5. "2.5" does not parse and falls back to 4; "abc" falls back to
// 9. Size "0" keeps the template's fonts.
INSTANTIATE_TEST_SUITE_P(Ajustes, MatricialTest,
                         testing::Values(CasoMatricialImpressao{"comma_under_ptBR", "2,5", "11", 2.5, 11},
                                         CasoMatricialImpressao{"point_under_ptBR_falls_back", "2.5", "abc", 4, 9},
                                         CasoMatricialImpressao{"font_zero_keeps_template", "3", "0", 3, 0}),
                         [](const testing::TestParamInfo<CasoMatricialImpressao>& tc) { return std::string(tc.param.nome); });

// PDV with a right margin but no left margin: converting the empty setting throws. imprimir is
// still cleared and nothing is recorded. After "1,5" is set, the next call previews with a left
// margin of 1.5.
TEST_F(ImpressaoTest, PdvWithoutALeftMarginFailsAndClearsTheFlag) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("PDV"));
    config(QStringLiteral("rightmargin"), QStringLiteral("3"));
    documento(126, "NF");
    impressao_.imprimir = true;
    try {
        impressao_.imprimirdocs();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
    EXPECT_FALSE(impressao_.imprimir);
    EXPECT_TRUE(gravador_.registros.isEmpty());
    config(QStringLiteral("leftmargin"), QStringLiteral("1,5"));
    impressao_.imprimirdocs();  // the flag was cleared: a preview
    ASSERT_EQ(gravador_.registros.size(), 1);
    EXPECT_FALSE(gravador_.registros[0].impresso);
    EXPECT_DOUBLE_EQ(relatorio_.findPage(QStringLiteral("Page1"))->leftMargin, 1.5);
}

struct CasoCheckList {
    const char* nome;
    qint64 id;
    const char* fim;
    // Listed in the order the rows print, top to bottom.
    QList<QPair<const char*, const char*>> lotes;  // each lot row: its lot and the quantity it prints
    // The number the footer's "Linhas conferidas" must show.
    int linhas;
};

class CheckListTest : public ImpressaoTest, public testing::WithParamInterface<CasoCheckList> {};

// The check lists run with the lot query, one row per item and lot: each row is conferred on its own,
// so it shows the lot's quantity, and the footer counts the rows that were printed.
TEST_P(CheckListTest, EachLotRowPrintsItsOwnQuantityAndTheFooterCountsThem) {
    const CasoCheckList& c = GetParam();
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Consignacao Check List"));
    config(QStringLiteral("modorc"), QStringLiteral("Consignacao Check List"));
    documento(c.id, c.fim);
    impressao_.imprimirdocs();
    ASSERT_EQ(gravador_.registros.size(), 1);

    // The rows of the item band, each as its cells from left to right.
    QMap<double, QMap<double, QString>> linhas;
    QString todos;
    for (const report::PreparedPage& pagina : relatorio_.preparedPages()) {
        for (const report::TextItem* t : pagina.texts()) {
            todos += t->text + QLatin1Char('\n');
            // Only the item band, MasterData1, counts. Blank cells are skipped so they cannot make
            // a row of their own.
            if (t->bandName == QLatin1String("MasterData1") && !t->text.trimmed().isEmpty())
                linhas[t->rect.top()][t->rect.left()] = t->text;
        }
    }
    QList<QStringList> celulas;
    for (const auto& l : std::as_const(linhas)) celulas.append(l.values());
    // One printed row per lot row: for 127, the 6 and 4 units of item 1271 and the 3 units of item
    // 1272 make three rows.
    ASSERT_EQ(celulas.size(), c.lotes.size()) << todos.toStdString();
    for (qsizetype k = 0; k < celulas.size(); ++k) {
        EXPECT_TRUE(celulas[k].contains(QString::fromLatin1(c.lotes[k].first))) << celulas[k].join(" | ").toStdString();
        EXPECT_TRUE(celulas[k].contains(QString::fromLatin1(c.lotes[k].second)))
            << celulas[k].join(" | ").toStdString();
    }
    // The footer counts the printed rows, not the items: 3 for both documents with lots, 0 for
    // those without items.
    EXPECT_TRUE(todos.contains(QStringLiteral("Linhas conferidas: %1\n").arg(c.linhas))) << todos.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lotes, CheckListTest,
    testing::Values(
        // Item 1271 is 10 units from two lots (6 and 4), item 1272 three units from one.
        CasoCheckList{
            "sales_document", 127, "GR", {{"L2025-0107", "6,00"}, {"L2025-0302", "4,00"}, {"CC-2411-A", "3,00"}}, 3},
        // Item 401 is 8 units from two lots (5 and 3), item 402 one unit from one.
        CasoCheckList{"order", 40, "OR", {{"CC-2411-A", "5,00"}, {"CC-2502-B", "3,00"}, {"TA-250815", "1,00"}}, 3},
        CasoCheckList{"sales_document_without_items", 122, "GR", {}, 0},
        CasoCheckList{"order_without_items", 95, "OR", {}, 0}),
    [](const testing::TestParamInfo<CasoCheckList>& tc) { return std::string(tc.param.nome); });

// No document matches "987654", so the list is empty. The dispatcher fails converting the missing
// id to an integer, before opening the query or recording anything.
TEST_F(ImpressaoTest, AnEmptyListCannotGiveADocument) {
    browser::FiltrosDocumentos nada;
    nada.textoPesquisa = QStringLiteral("987654");
    listar(nada);
    ASSERT_TRUE(lista_.isEmpty());
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Pequeno"));
    try {
        impressao_.imprimirdocs();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
    }
    EXPECT_FALSE(dados_.qryNfSaida.isOpen());
    EXPECT_TRUE(gravador_.registros.isEmpty());
}

// A print on Grande goes out silently with no dialog and clears imprimir. The plain
// Pedido/Parcelas template keeps its dialog and is not silent. With the printer choice ticked,
// Grande asks for the printer again.
TEST_F(ImpressaoTest, PrintingGoesSilentlyToThePrinterUnlessThePrinterIsChosenOrTheOutputIsPlain) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    documento(3, "GR");
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    EXPECT_TRUE(gravador_.registros.last().impresso);
    EXPECT_TRUE(gravador_.registros.last().silencioso);
    EXPECT_FALSE(gravador_.registros.last().dialogo);
    EXPECT_FALSE(impressao_.imprimir);

    // A plain template keeps its own print options: the dialog comes back with the load, and silent
    // mode stays off.
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Pedido/Parcelas"));
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    EXPECT_EQ(gravador_.registros.last().arquivo, QStringLiteral("nfsaidaparcelas.fr3"));
    EXPECT_TRUE(gravador_.registros.last().dialogo);
    EXPECT_FALSE(gravador_.registros.last().silencioso);

    // After a print straight to the printer, a ticked box asks for the printer again.
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    ASSERT_TRUE(gravador_.registros.last().silencioso);
    selecionarImpressora_ = true;
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    EXPECT_TRUE(gravador_.registros.last().dialogo);
    EXPECT_FALSE(gravador_.registros.last().silencioso);
}

struct CasoNome {
    const char* nome;
    qint64 id;
    const char* fim;
    const char* esperado;
};

class NomeDoTrabalho : public ImpressaoTest, public testing::WithParamInterface<CasoNome> {};

// The job is named after the kind and the document's number. Document 122 has no number and gets
// its id: "Pedido 122".
TEST_P(NomeDoTrabalho, NamesThePrintJobAfterTheDocument) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    documento(GetParam().id, GetParam().fim);
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    ASSERT_EQ(gravador_.registros.size(), 1);
    EXPECT_EQ(gravador_.registros[0].nome, QString::fromUtf8(GetParam().esperado));
}

// The case names come from testutil::NomeDoCaso, not from a lambda as in the other suites.
INSTANTIATE_TEST_SUITE_P(Documentos, NomeDoTrabalho,
                         testing::Values(CasoNome{"pedido", 3, "GR", "Pedido 2003"},
                                         CasoNome{"orcamento", 125, "OR", "Orçamento 307"},
                                         CasoNome{"nota", 126, "NF", "NF 5126"},
                                         CasoNome{"without_a_number_its_identifier", 122, "GR", "Pedido 122"}),
                         testutil::NomeDoCaso());

// The status goes to tb_pedido_venda for an order and to tb_nfvenda for a sales document. The same
// id 129 in the other table stays 0 until that kind is printed.
TEST_F(ImpressaoTest, StatusGoesToTheTableOfTheKindAndTheDocumentStaysCurrent) {
    documento(129, "OR");
    impressao_.imprimirstatus();
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 1);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 129), 0);
    // The list was reopened on the same document.
    EXPECT_EQ(lista_.asInteger(QStringLiteral("ID_NFVENDA")), 129);
    EXPECT_EQ(lista_.asString(QStringLiteral("FIM")), QStringLiteral("OR"));
    EXPECT_EQ(lista_.asString(QStringLiteral("STATUSIMP")), QStringLiteral("Impresso"));
    documento(129, "NF");
    EXPECT_EQ(lista_.asString(QStringLiteral("STATUSIMP")), QString());
    impressao_.imprimirstatus();
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 129), 1);
    EXPECT_EQ(lista_.asString(QStringLiteral("FIM")), QStringLiteral("NF"));
    EXPECT_EQ(lista_.asString(QStringLiteral("STATUSIMP")), QStringLiteral("Impresso"));
}

// One pass prints every not-yet-printed document once, newest first. 129 comes twice, once as the
// order and once as the sales document; the test only requires that the two differ in kind.
TEST_F(ImpressaoTest, TheAutomaticPassPrintsEachNewDocumentOnceNewestFirst) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    impressao_.passagemAutomatica();
    QList<QPair<qint64, QString>> impressos;
    for (const Registro& r : gravador_.registros) {
        EXPECT_TRUE(r.impresso);
        // The kind of each print is known from its template: orcamento.fr3 is the order model, so
        // its id is taken from the order query.
        const bool orc = r.arquivo == QLatin1String("orcamento.fr3");
        impressos.append(
            {orc ? r.documentoOrcamento : r.documentoNfSaida, orc ? QStringLiteral("OR") : QStringLiteral("NF")});
    }
    ASSERT_EQ(impressos.size(), 6);  // documents 130, 129, 128, 127, 50 and order 129
    EXPECT_EQ(impressos[0].first, 130);
    EXPECT_EQ(impressos[1].first, 129);
    EXPECT_EQ(impressos[2].first, 129);
    EXPECT_NE(impressos[1].second, impressos[2].second);
    EXPECT_EQ(impressos[3].first, 128);
    EXPECT_EQ(impressos[4].first, 127);
    EXPECT_EQ(impressos[5].first, 50);
    EXPECT_TRUE(gravador_.registros[0].textos.contains(QStringLiteral("CONSUMIDOR FINAL")));
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), 1);
    // After the pass the list is left on its first row.
    EXPECT_EQ(lista_.currentRow(), 0);

    // A second pass finds nothing new, because the first wrote a status for every document it
    // printed.
    impressao_.passagemAutomatica();
    EXPECT_EQ(gravador_.registros.size(), 6);  // nothing new
}

TEST_F(ImpressaoTest, ADocumentThatLeftTheListIsTheOnlyOneThePassPassesOver) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    // While the third new document prints, Norvo removes the fourth, 128: the pass has already read
    // it from the list, and finds it gone once its status is written.
    gravador_.aoImprimir = [this] {
        // registros already includes the current print, so this runs exactly once, during the
        // third print.
        if (gravador_.registros.size() != 3) return;
        db::Connection norvo;
        norvo.configure(outraLigacao());
        // The delete is committed from its own attachment, so the pass sees the row gone when it
        // writes the status.
        db::Transaction t(norvo, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(QStringLiteral("delete from tb_nfvenda where id_nfvenda = 128"));
        s.execute();
        t.commit();
    };
    impressao_.passagemAutomatica();
    QList<qint64> impressos;
    for (const Registro& r : gravador_.registros)
        impressos.append(r.arquivo == QLatin1String("orcamento.fr3") ? r.documentoOrcamento : r.documentoNfSaida);
    // 128 is the only document missing. The pass goes on with 127 and 50, and 127's status is
    // written.
    EXPECT_EQ(impressos, (QList<qint64>{130, 129, 129, 127, 50}));
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 127), 1);
}

// Workstations over TCP to a Firebird server of the test's own, as in a shop: every one has its own
// attachment, and a row one of them holds is refused to the others at once.
class ImpressaoNoServidor : public ImpressaoTest {
protected:
    // Starts a Firebird server of its own, copies the fixture database into it and connects over
    // TCP with the server's password. The server is kept in servidor_, which outlives every
    // attachment.
    db::ConnectionParams ligacao() override {
        servidor_ = std::make_unique<testsupport::FirebirdServer>();
        senha_ = testsupport::FirebirdServer::sysdbaPassword();
        return {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
                QStringLiteral("SYSDBA"),
                senha_,
                {}};
    }
};

// A row another workstation holds is a document that station is printing: the pass leaves it to it
// without a word, prints the others, and a later pass finds it printed or free.
TEST_F(ImpressaoNoServidor, ADocumentAnotherStationHoldsIsLeftToItQuietly) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    db::Connection outra;
    outra.configure(outraLigacao());
    // Another attachment updates row 130 without committing and keeps holding it. With no-wait,
    // the pass's own claim on that row is refused at once instead of waiting.
    auto reivindicacao = std::make_unique<db::Transaction>(outra, db::Transaction::Kind::ReadCommittedNoWait);
    {
        db::Statement s(*reivindicacao);
        s.setSql(QStringLiteral("update tb_nfvenda set statusimp = 1 where id_nfvenda = 130"));
        s.execute();
    }
    QList<printing::FalhaPassagem> falhas;
    impressao_.avisos.falha = [&](const printing::FalhaPassagem& f) { falhas.append(f); };
    impressao_.passagemAutomatica();
    QList<qint64> impressos;
    for (const Registro& r : gravador_.registros) impressos.append(r.documentoNfSaida);
    EXPECT_FALSE(impressos.contains(130));
    EXPECT_EQ(impressos.size(), 5);
    // A row held by another station is not reported as a failure.
    EXPECT_TRUE(falhas.isEmpty()) << falhas.value(0).erro.toStdString();

    // Once the holding transaction rolls back, the next pass prints only 130, as the sixth record.
    reivindicacao->rollback();  // that station gave it back
    impressao_.passagemAutomatica();
    ASSERT_EQ(gravador_.registros.size(), 6);
    EXPECT_EQ(gravador_.registros[5].documentoNfSaida, 130);
}

// The pass's failures reach the status bar's notices in Portuguese, with the client's own text below.
TEST_F(ImpressaoNoServidor, ALostConnectionEndsThePassWithANoticeInPortuguese) {
    QList<printing::FalhaPassagem> falhas;
    impressao_.avisos.falha = [&](const printing::FalhaPassagem& f) { falhas.append(f); };
    // Every other attachment to the database is dropped, including the fixture's own, so the
    // pass's first database operation fails.
    testsupport::derrubarOutrasConexoes(outraLigacao());
    impressao_.passagemAutomatica();
    ASSERT_EQ(falhas.size(), 1);
    // The failure names no document; its text is the Portuguese notice, a blank line, then the
    // client library's own message.
    EXPECT_TRUE(falhas[0].documento.isEmpty());
    EXPECT_TRUE(falhas[0].erro.startsWith(QStringLiteral(
        "A conexão com o banco de dados foi perdida; a próxima operação conecta de novo.\n\n")))
        << falhas[0].erro.toStdString();
    EXPECT_FALSE(falhas[0].erro.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty());
    EXPECT_TRUE(gravador_.registros.isEmpty());
}

TEST_F(ImpressaoNoServidor, AClaimThatCannotBeGivenBackForARowInUseSaysSoInPortuguese) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    db::Connection norvo;
    norvo.configure(outraLigacao());
    // An uncommitted edit from another attachment, holding row 130 until it rolls back after the
    // pass.
    db::Transaction edicao(norvo, db::Transaction::Kind::ReadCommittedNoWait);
    // The first document's print fails while Norvo, on another workstation, saves that document.
    gravador_.aoImprimir = [&] {
        // Only the first print, document 130, runs this: the row is held and the print throws the
        // no-printer error.
        if (gravador_.registros.size() != 1) return;
        db::Statement s(edicao);
        s.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'em edição' where id_nfvenda = 130"));
        s.execute();
        throw report::Error(report::PrinterOutput::noPrinterMessage());
    };
    QList<printing::FalhaPassagem> falhas;
    impressao_.avisos.falha = [&](const printing::FalhaPassagem& f) { falhas.append(f); };
    impressao_.passagemAutomatica();
    edicao.rollback();
    ASSERT_FALSE(falhas.isEmpty());
    const QString erro = falhas[0].erro;
    // The failed print is named by its job name. Giving the claim back failed because the row was
    // in use, so the message says the document stayed recorded as printed.
    EXPECT_EQ(falhas[0].documento, QStringLiteral("Pedido 2130"));
    EXPECT_TRUE(erro.contains(QStringLiteral("Não foi possível devolvê-lo à fila, e ele ficou registrado como "
                                             "impresso: Um dos registros está em uso em outra estação.\n\n")))
        << erro.toStdString();
    EXPECT_FALSE(erro.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty());
}

// A second workstation on the same database, with its own connection and everything else.
struct OutraEstacao {
    // A second station sharing the ini file, with its own connection, transaction, list, data
    // sets, report and recorder, so the two passes compete only through the database.
    OutraEstacao(const db::ConnectionParams& ligacao, db::IniFile& ini) {
        banco.configure(ligacao);
        dados.registrar(relatorio);
        dados.qryConcatClientes.open();
        browser::configurarListaDocumentos(lista);
        browser::prepararListaDocumentos(lista, browser::montarConsultaDocumentos({}));
        lista.open();
        // Built in the constructor body, after all the members it refers to.
        impressao = std::make_unique<printing::Impressao>(printing::ContextoImpressao{
            ini, lista, dados, relatorio, tr, gravador, QStringLiteral(VESTREL_REL_DIR), [] { return false; }});
    }
    db::Connection banco;
    db::Transaction tr{banco, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista{tr};
    printing::DadosRelatorio dados{tr};
    report::Report relatorio;
    Gravador gravador{dados};
    // impressao is declared last, so it is destroyed first, before the members it refers to.
    std::unique_ptr<printing::Impressao> impressao;
};

// The other station's pass runs while this one's first document goes out: whichever claims a document
// prints it, and the other leaves it.
TEST_F(ImpressaoNoServidor, TwoStationsPrintEachDocumentOnce) {
    config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
    config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    // Uses another attachment to the same database copy.
    auto outra = std::make_unique<OutraEstacao>(outraLigacao(), ini_);
    // During this station's first print, the other station runs a whole pass.
    gravador_.aoImprimir = [&] {
        if (gravador_.registros.size() == 1) outra->impressao->passagemAutomatica();
    };
    impressao_.passagemAutomatica();
    QStringList trabalhos;
    for (const Gravador* g : {&gravador_, &outra->gravador})
        for (const Registro& r : g->registros) trabalhos << r.nome;
    trabalhos.sort();
    // Together the two stations print each of the six documents exactly once.
    EXPECT_EQ(trabalhos, (QStringList{QStringLiteral("NF 5128"), QStringLiteral("NF 5129"),
                                      QStringLiteral("Orçamento 308"), QStringLiteral("Pedido 127"),
                                      QStringLiteral("Pedido 2050"), QStringLiteral("Pedido 2130")}));
    // This station printed only its first document; the other's pass claimed all the others first.
    EXPECT_EQ(gravador_.registros.size(), 1);  // the other took all the rest
    // Destroyed here, so the other station's attachment closes before the test ends.
    outra.reset();
}

// A print that did not go out gives its claim back: the document stays not printed for a later pass.
struct CasoNaoSaiu {
    const char* nome;
    QList<QPair<const char*, const char*>> chaves;
    // Every print throws the no-printer error through aoImprimir.
    bool semImpressora;
    bool semModelos;             // the templates' folder is empty
    // The sales documents whose status must stay 0 after the pass.
    QList<qint64> naoImpressos;  // sales documents; order 129 too when `orcamentoNaoImpresso`
    bool orcamentoNaoImpresso;
    const char* motivo;  // in the failure reported for the first of them
};

// googletest prints a failing case by its name rather than by its bytes.
void PrintTo(const CasoNaoSaiu& c, std::ostream* os) {
    *os << c.nome;
}

class NaoSaiu : public ImpressaoTest, public testing::WithParamInterface<CasoNaoSaiu> {};

// A dispatcher of its own, pointed at an empty folder when the case has no templates. The pass
// must not throw. Each print that does not go out leaves its status at 0 and reports one failure.
TEST_P(NaoSaiu, ThePassGivesTheClaimBack) {
    const CasoNaoSaiu& c = GetParam();
    for (const auto& [k, v] : c.chaves) config(QString::fromLatin1(k), QString::fromUtf8(v));
    if (c.semImpressora) gravador_.aoImprimir = [] { throw report::Error(report::PrinterOutput::noPrinterMessage()); };
    QTemporaryDir vazia;
    printing::Impressao impressao{{ini_, lista_, dados_, relatorio_, tr_, gravador_,
                                   c.semModelos ? vazia.path() : QStringLiteral(VESTREL_REL_DIR), [] { return false; },
                                   ptBR_}};
    QList<printing::FalhaPassagem> falhas;
    impressao.avisos.falha = [&](const printing::FalhaPassagem& f) { falhas.append(f); };
    EXPECT_NO_THROW(impressao.passagemAutomatica());
    // The five new sales documents; order 129 is checked on the next line.
    for (qint64 id : {130, 129, 128, 127, 50})
        EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", id), c.naoImpressos.contains(id) ? 0 : 1) << id;
    EXPECT_EQ(statusimp("tb_pedido_venda", "id_pedido", 129), c.orcamentoNaoImpresso ? 0 : 1);
    // no_printer: 5 sales documents + the order = 6 failures. no_model_for_the_kind: modorc is
    // unset, so only the order fails.
    const qsizetype quantas = c.naoImpressos.size() + (c.orcamentoNaoImpresso ? 1 : 0);
    ASSERT_EQ(falhas.size(), quantas);
    EXPECT_TRUE(falhas[0].erro.contains(QString::fromUtf8(c.motivo))) << falhas[0].erro.toStdString();
    // The first attempt counts 1, and the document is not set aside.
    EXPECT_EQ(falhas[0].tentativas, 1);
    EXPECT_FALSE(falhas[0].deixadoDeLado);

    // The next pass tries them again.
    impressao.passagemAutomatica();
    // The next pass tries the same documents again, and each failure now counts 2 attempts.
    ASSERT_EQ(falhas.size(), 2 * quantas);
    EXPECT_EQ(falhas.last().tentativas, 2);
}

INSTANTIATE_TEST_SUITE_P(Motivos, NaoSaiu,
                         testing::Values(CasoNaoSaiu{"no_printer",
                                                     {{"ZR_MOD_Pedido", "Grande"}, {"modorc", "NORMAL"}},
                                                     true,
                                                     false,
                                                     {130, 129, 128, 127, 50},
                                                     true,
                                                     "Nenhuma impressora instalada"},
                                         CasoNaoSaiu{"no_model_for_the_kind",
                                                     {{"ZR_MOD_Pedido", "Grande"}},
                                                     false,
                                                     false,
                                                     {},
                                                     true,
                                                     "nenhum modelo de impressão"},
                                         CasoNaoSaiu{"template_file_missing",
                                                     {{"ZR_MOD_Pedido", "Grande"}, {"modorc", "NORMAL"}},
                                                     false,
                                                     true,
                                                     {130, 129, 128, 127, 50},
                                                     true,
                                                     "não foi encontrado"}),
                         [](const testing::TestParamInfo<CasoNaoSaiu>& tc) { return std::string(tc.param.nome); });

}  // namespace

namespace {

// Every shipped template, chosen through the settings and filled from the fixture database, prepares
// without a message and is written to a PDF in the build folder for a person to look at.
struct CasoTemplate {
    const char* nome;
    const char* arquivo;
    qint64 id;
    const char* fim;
    QList<QPair<const char*, const char*>> chaves;
};

// Instead of showing, each template is prepared, its messages and page count are kept, and it is
// written as a PDF named after the template into the build's database subfolder.
class SaidaPdf : public printing::SaidaRelatorio {
public:
    void visualizar(report::Report& r) override {
        r.prepare();
        mensagens = r.messages();
        paginas = static_cast<int>(r.preparedPages().size());
        // Creates the folder, and any missing parents, when it does not yet exist.
        QDir().mkpath(QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/database"));
        report::PdfOutput pdf(QStringLiteral(VESTREL_TEMPLATE_PDF_DIR "/database/") + QFileInfo(r.fileName()).completeBaseName() +
                              QStringLiteral(".pdf"));
        r.print(pdf);
        arquivo = QFileInfo(r.fileName()).fileName();
    }
    // A print is handled the same way as a preview and returns a default Envio.
    printing::Envio imprimir(report::Report& r) override {
        visualizar(r);
        return {};
    }
    QStringList mensagens;
    int paginas = 0;
    QString arquivo;
};

class TemplateNoBanco : public ImpressaoTest, public testing::WithParamInterface<CasoTemplate> {};

TEST_P(TemplateNoBanco, PreparesFromTheDatabaseWithoutAMessage) {
    const CasoTemplate& c = GetParam();
    for (const auto& [k, v] : c.chaves) config(QString::fromLatin1(k), QString::fromUtf8(v));
    SaidaPdf pdf;
    // A dispatcher of its own, with SaidaPdf as the output, so the fixture's recorder sees
    // nothing.
    printing::Impressao impressao{{ini_, lista_, dados_, relatorio_, tr_, pdf, QStringLiteral(VESTREL_REL_DIR),
                                   [] { return false; }, ptBR_}};
    documento(c.id, c.fim);
    impressao.imprimirdocs();
    EXPECT_EQ(pdf.arquivo, QString::fromLatin1(c.arquivo));
    EXPECT_GE(pdf.paginas, 1);
    // Any message from preparing the template, such as a missing field, fails the case and is
    // printed with it.
    EXPECT_TRUE(pdf.mensagens.isEmpty()) << pdf.mensagens.join(QLatin1Char('\n')).toStdString();
}

using P = QList<QPair<const char*, const char*>>;
// Each shipped template with the settings that select it and a document that fills it; the
// contrato templates are chosen through ZR_MOD_TEL_CONT rather than ZR_MOD_Pedido.
INSTANTIATE_TEST_SUITE_P(
    Shipped, TemplateNoBanco,
    testing::Values(
        CasoTemplate{"nfSaidaDurpelDuplo", "nfSaidaDurpelDuplo.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoTemplate{"nfSaidaDurpel", "nfSaidaDurpel.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Pequeno"}, {"ZR_MOSTTOTNFF", "Sim"}, {"ZR_MOSAPTOTAL", "Não"}}},
        CasoTemplate{"nfSaidaDurpelm", "nfSaidaDurpelm.fr3", 126, "NF", P{{"ZR_MOD_Pedido", "Pequeno"}}},
        CasoTemplate{"nfSaidadurpelDuplo2", "nfSaidadurpelDuplo2.fr3", 125, "GR", P{{"ZR_MOD_Pedido", "Pequeno 2"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoTemplate{"nfSaidaDurpel2", "nfSaidaDurpel2.fr3", 125, "GR", P{{"ZR_MOD_Pedido", "Pequeno 2"}}},
        CasoTemplate{"nfSaidadurpelDuplo3", "nfSaidadurpelDuplo3.fr3", 124, "GR", P{{"ZR_MOD_Pedido", "Pequeno 3"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoTemplate{"nfSaidaDurpel3", "nfSaidaDurpel3.fr3", 124, "GR", P{{"ZR_MOD_Pedido", "Pequeno 3"}}},
        CasoTemplate{"nfSaidaGranderec", "nfSaidaGranderec.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Grande Recuado"}}},
        CasoTemplate{"nfsaidaparcelas", "nfsaidaparcelas.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Pedido/Parcelas"}}},
        CasoTemplate{"nfSaidaGrande", "nfSaidaGrande.fr3", 124, "GR", P{{"ZR_MOD_Pedido", "Grande"}}},
        CasoTemplate{"nfsaida142", "nfsaida142.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "1/4"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoTemplate{"nfsaida14", "nfsaida14.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "1/4"}}},
        CasoTemplate{"fRelVendaPdv", "fRelVendaPdv.fr3", 126, "NF", P{{"ZR_MOD_Pedido", "PDV"}, {"leftmargin", "2"}, {"rightmargin", "2"}}},
        CasoTemplate{"saidaag", "saidaag.fr3", 112, "NF", P{{"ZR_MOD_Pedido", "Ag"}}},
        CasoTemplate{"nfSaidaMatricialDuplo", "nfSaidaMatricialDuplo.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Matricial"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"}}},
        CasoTemplate{"frelSaidaMatricial", "frelSaidaMatricial.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Matricial"}}},
        CasoTemplate{"frelSaidaMatricialLX350", "frelSaidaMatricialLX350.fr3", 3, "GR", P{{"ZR_MOD_Pedido", "Matricial LX-350"}}},
        CasoTemplate{"consignacaoChecklist", "consignacaoChecklist.fr3", 127, "GR", P{{"ZR_MOD_Pedido", "Consignacao Check List"}}},
        CasoTemplate{"nfSaidadurpelDuplo2contrato", "nfSaidadurpelDuplo2contrato.fr3", 124, "GR", P{{"ZR_MOD_TEL_CONT", "S"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "S"}}},
        CasoTemplate{"nfSaidaDurpel2contrato", "nfSaidaDurpel2contrato.fr3", 124, "GR", P{{"ZR_MOD_TEL_CONT", "S"}}},
        CasoTemplate{"consignacaoChecklistOrc", "consignacaoChecklistOrc.fr3", 40, "OR", P{{"modorc", "Consignacao Check List"}}},
        CasoTemplate{"orcamento", "orcamento.fr3", 125, "OR", P{{"modorc", "NORMAL"}}},
        CasoTemplate{"frelorcpdv", "frelorcpdv.fr3", 125, "OR", P{{"modorc", "PDV"}}},
        CasoTemplate{"frelOrcMatricial", "frelOrcMatricial.fr3", 125, "OR", P{{"modorc", "Matricial"}}},
        CasoTemplate{"frelOrcMatricialLX350", "frelOrcMatricialLX350.fr3", 125, "OR", P{{"modorc", "Matricial LX-350"}}},
        CasoTemplate{"orc1x4", "orc1x4.fr3", 12, "OR", P{{"modorc", "1/4"}}}),
    [](const testing::TestParamInfo<CasoTemplate>& tc) { return std::string(tc.param.nome); });

}  // namespace
