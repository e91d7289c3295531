/*
 * Tests how a prepared report lays out bands from small hand-written templates. It covers where
 * texts stand, how rows break over pages, how bands stretch, hide, repeat and read variables, and
 * how often data sources are asked for data. Templates go through reportXml and TemplateFiles and
 * rows come from documentRows; each test prepares a report and compares the texts, positions or
 * items of the prepared pages. Margins and paper sizes are in millimetres and are converted by
 * mmToPx, while band heights are already pixels, so offsets add directly: a 30 px title puts the
 * next band 30 px lower.
 */
#include "helpers.h"
#include "report/recordingoutput.h"
#include "report/units.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFontInfo>

using namespace report;
using namespace testing_report;

namespace {

// A sales document in miniature: heading per document, item lines, group footer, summary, page footer.
const char* kDocumentBands = R"(
    <TfrxReportTitle Name="ReportTitle1" Left="0" Top="0" Width="740" Height="30">
      <TfrxMemoView Name="Loja" Left="0" Top="0" Width="300" Height="20" Text="Loja Modelo"/>
    </TfrxReportTitle>
    <TfrxPageFooter Name="PageFooter1" Left="0" Top="400" Width="740" Height="20">
      <TfrxMemoView Name="Rodape" Left="0" Top="0" Width="300" Height="18" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>
    <TfrxGroupHeader Name="GroupHeader1" Left="0" Top="60" Width="740" Height="20" Condition="ds.&#34;ID_NFVENDA&#34;">
      <TfrxMemoView Name="Cliente" Left="0" Top="0" Width="300" Height="18" Text="Cliente: [ds.&#34;NOME&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Left="0" Top="100" Width="740" Height="20" DataSet="ds" DataSetName="ds" RowCount="0">
      <TfrxMemoView Name="Cabecalho" Left="0" Top="0" Width="300" Height="18" Text="Descrição"/>
    </TfrxMasterData>
    <TfrxDetailData Name="DetailData1" Left="0" Top="140" Width="740" Height="20" DataSet="ds" DataSetName="ds" RowCount="0">
      <TfrxMemoView Name="Produto" Left="0" Top="0" Width="300" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
      <TfrxMemoView Name="Total" Left="300" Top="0" Width="100" Height="18" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[ds.&#34;VLR_TOTAL&#34;]"/>
    </TfrxDetailData>
    <TfrxGroupFooter Name="GroupFooter1" Left="0" Top="180" Width="740" Height="20">
      <TfrxMemoView Name="Soma" Left="0" Top="0" Width="300" Height="18" Text="Itens: [COUNT(DetailData1)] soma [SUM(&#60;ds.&#34;VLR_TOTAL&#34;&#62;, DetailData1) #n%2.2n]"/>
    </TfrxGroupFooter>
    <TfrxReportSummary Name="ReportSummary1" Left="0" Top="220" Width="740" Height="20">
      <TfrxMemoView Name="Fim" Left="0" Top="0" Width="300" Height="18" Text="Fim do relatório"/>
    </TfrxReportSummary>)";

// A 210 × 145 mm sheet with a 4 mm margin on every side.
const char* kSmallPage =
    R"(PaperWidth="210" PaperHeight="145" PaperSize="256" LeftMargin="4" RightMargin="4" TopMargin="4" BottomMargin="4")";

class Layout : public ::testing::Test {
protected:
    // A null ds leaves the report with no data source, for templates that read none.
    std::unique_ptr<Report> prepare(const QString& bands, const QString& pageAttrs, MemoryDataSource* ds,
                                    const QString& rootContent = QString()) {
        auto r = files.load(reportXml(bands, pageAttrs, rootContent));
        if (ds) r->registerDataSource("ds", ds);
        r->prepare();
        return r;
    }
    TemplateFiles files;
};

// Returns -1 for a missing text. No expected position matches it, so the check fails instead of
// reading through a null pointer.
double yOf(const PreparedPage& page, const QString& text) {
    const TextItem* t = page.findText(text);
    return t ? t->rect.top() : -1;
}

TEST_F(Layout, GroupHeaderPrintsOncePerDocumentAndDetailOncePerRow) {
    // Two documents, 101 and 102, with 2 and 3 items. Totals are 10.5 × i, so the group footers
    // read 10,50 + 21,00 = 31,50 and 10,50 + 21,00 + 31,50 = 63,00.
    auto ds = documentRows({2, 3});
    auto r = prepare(kDocumentBands, kSmallPage, ds.get());
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const QStringList t = texts(r->preparedPages()[0]);
    // The group header and the master band print once per document and the detail once per row,
    // then come the summary and finally the page footer.
    EXPECT_EQ(t, (QStringList{"Loja Modelo", "Cliente: Cliente 101", "Descrição", "Item 101-1", "10,50", "Item 101-2",
                              "21,00", "Itens: 2 soma 31,50", "Cliente: Cliente 102", "Descrição", "Item 102-1",
                              "10,50", "Item 102-2", "21,00", "Item 102-3", "31,50", "Itens: 3 soma 63,00",
                              "Fim do relatório", "Página 1 de 1"}));
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

TEST_F(Layout, TextsStandWhereTheBandsPutThem) {
    auto ds = documentRows({2});
    auto r = prepare(kDocumentBands, kSmallPage, ds.get());
    const PreparedPage& page = r->preparedPages()[0];
    const double left = mmToPx(4), top = mmToPx(4);
    // Title at the top margin, then the group header, the master, one line per row of 20 px.
    const TextItem* loja = page.findText("Loja Modelo");
    ASSERT_NE(loja, nullptr);
    EXPECT_NEAR(loja->rect.left(), left, 1e-6);
    EXPECT_NEAR(loja->rect.top(), top, 1e-6);
    EXPECT_NEAR(yOf(page, "Cliente: Cliente 101"), top + 30, 1e-6);
    EXPECT_NEAR(yOf(page, "Descrição"), top + 50, 1e-6);
    EXPECT_NEAR(yOf(page, "Item 101-1"), top + 70, 1e-6);
    EXPECT_NEAR(yOf(page, "Item 101-2"), top + 90, 1e-6);
    // 21,00 is the second item's total in the Total memo, and its Left of 300 is added to the left
    // margin.
    const TextItem* total = page.findText("21,00");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->rect.left(), left + 300, 1e-6);
    EXPECT_TRUE(total->alignment & Qt::AlignRight);
    // The page footer sits on the bottom margin.
    EXPECT_NEAR(yOf(page, "Página 1 de 1"), mmToPx(145 - 4) - 20, 1e-6);
}

TEST_F(Layout, RowsThatOverflowBreakThePageAndTheFooterIsOnEveryPage) {
    // Forty items are more than one 145 mm sheet holds.
    auto ds = documentRows({40});
    auto r = prepare(kDocumentBands, kSmallPage, ds.get());
    const PreparedPages& pages = r->preparedPages();
    ASSERT_GE(pages.size(), 2u);
    const int n = int(pages.size());
    // Paper height minus the bottom margin, converted to pixels, minus the footer band's 20 px
    // height.
    const double footerTop = mmToPx(145 - 4) - 20;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // Page 1 already shows the final count n, so TotalPages# is known before any page's footer
        // is filled in.
        EXPECT_NEAR(yOf(pages[size_t(i)], QStringLiteral("Página %1 de %2").arg(i + 1).arg(n)), footerTop, 1e-6);
        for (const TextItem* t : pages[size_t(i)].texts())
            if (t->objectName != "Rodape") {
                EXPECT_LE(t->rect.bottom(), footerTop + 1e-6) << t->text.toStdString();
            }
    }
    // Every row once, in order; the title only on the first page, the summary only on the last.
    QStringList items;
    for (const QString& t : allTexts(pages))
        if (t.startsWith("Item ")) items << t;
    ASSERT_EQ(items.size(), 40);
    EXPECT_EQ(items.front(), "Item 101-1");
    EXPECT_EQ(items.back(), "Item 101-40");
    EXPECT_EQ(pageOf(pages, "Loja Modelo"), 0);
    EXPECT_EQ(pageOf(pages, "Fim do relatório"), n - 1);
    // The group footer counts and sums all rows of the group across every page: 10.5 × (1 + … +
    // 40) = 10.5 × 820 = 8.610,00.
    EXPECT_EQ(pageOf(pages, "Itens: 40 soma 8.610,00"), n - 1);
    // A band that moves to a new page starts right under the top margin.
    EXPECT_NEAR(pages[1].texts().front()->rect.top(), mmToPx(4), 1e-6);
}

TEST_F(Layout, StretchingSummaryGrowsAndPushesWhatStandsBelow) {
    // The summary is Stretched. It holds a memo with StretchMode smActualHeight, hidden and empty
    // in the file, above the signature.
    const QString bands = R"(
    <TfrxMasterData Name="MasterData1" Top="10" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Produto" Width="300" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
    </TfrxMasterData>
    <TfrxReportSummary Name="ReportSummary1" Top="100" Height="40" Stretched="True">
      <TfrxLineView Name="Line1" Left="0" Top="0" Width="700" Height="0"/>
      <TfrxMemoView Name="MemoParcelas" Left="0" Top="4" Width="400" Height="16" StretchMode="smActualHeight" Visible="False" Text=""/>
      <TfrxMemoView Name="Assinatura" Left="0" Top="22" Width="400" Height="16" Text="Assinatura"/>
    </TfrxReportSummary>)";
    auto ds = documentRows({1});
    auto r = files.load(reportXml(bands, kSmallPage));
    r->setLocale(brazil());
    r->registerDataSource("ds", ds.get());

    r->prepare();
    const PreparedPage& plain = r->preparedPages()[0];
    EXPECT_EQ(plain.findObject("MemoParcelas"), nullptr);  // hidden: no ink
    // Stored as a number so it can be compared after the memo grows.
    const double signatureBefore = yOf(plain, "Assinatura");

    // Changes made to objects after loading take effect at the next prepare.
    TextObject* memo = r->findTextObject("MemoParcelas");
    ASSERT_NE(memo, nullptr);
    memo->setText(
        "1ª parcela 10/01/2024 R$ 10,00\n2ª parcela 10/02/2024 R$ 10,00\n3ª parcela 10/03/2024 R$ 10,00\n"
        "4ª parcela 10/04/2024 R$ 10,00");
    memo->setVisible(true);
    r->prepare();
    const PreparedPage& page = r->preparedPages()[0];
    const TextItem* parcelas = page.findObject("MemoParcelas");
    ASSERT_NE(parcelas, nullptr);
    EXPECT_GT(parcelas->rect.height(), 4 * 12.0);  // four lines of a 10-point font
    // Whatever the memo grows beyond its designed 16 px must move the signature down by exactly
    // that amount.
    const double growth = parcelas->rect.height() - 16;
    EXPECT_NEAR(yOf(page, "Assinatura"), signatureBefore + growth, 1e-6);
}

TEST_F(Layout, HiddenObjectsTakeNoInk) {
    // A hidden memo with a frame, a hidden line, and a hidden page header with a visible memo
    // inside: none of them adds any item.
    auto r = prepare(R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="40">
      <TfrxMemoView Name="Visivel" Width="100" Height="16" Text="visível"/>
      <TfrxMemoView Name="Oculto" Top="20" Width="100" Height="16" Visible="False" Text="oculto" Frame.Typ="15"/>
      <TfrxLineView Name="LinhaOculta" Width="100" Height="0" Visible="False"/>
    </TfrxReportTitle>
    <TfrxPageHeader Name="CabecalhoOculto" Top="50" Height="20" Visible="False">
      <TfrxMemoView Name="NoCabecalho" Width="100" Height="16" Text="cabeçalho"/>
    </TfrxPageHeader>)",
                     kSmallPage, nullptr);
    const PreparedPage& page = r->preparedPages()[0];
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(texts(page), QStringList{"visível"});
}

TEST_F(Layout, FontSizeIsSetOnEveryTextObjectOfEveryBand) {
    auto ds = documentRows({2});
    auto r = files.load(reportXml(kDocumentBands, kSmallPage));
    r->registerDataSource("ds", ds.get());
    // Set once before prepare, the size applies to the text objects of the title, headers, footers
    // and data bands alike.
    r->setFontSizeOfAllTextObjects(7);
    r->prepare();
    const auto items = r->preparedPages()[0].texts();
    // More than eight texts ensures that objects from several bands are covered.
    ASSERT_GT(items.size(), 8u);
    for (const TextItem* t : items) EXPECT_DOUBLE_EQ(t->font.pointSizeF(), 7) << t->objectName.toStdString();
}

TEST_F(Layout, MarginsAndPaperHeightSetInMillimetres) {
    auto ds = documentRows({50});
    auto r = files.load(reportXml(kDocumentBands, kSmallPage));
    r->registerDataSource("ds", ds.get());
    Page* page = r->findPage("Page1");
    ASSERT_NE(page, nullptr);
    // The setters take millimetres, and 12.5 checks that fractions are kept.
    page->setLeftMargin(12.5);
    page->setTopMargin(20);
    page->setBottomMargin(10);
    page->setPaperHeight(300);
    r->prepare();
    const PreparedPages& pages = r->preparedPages();
    ASSERT_EQ(pages.size(), 2u);  // the taller sheet holds more rows
    EXPECT_DOUBLE_EQ(pages[0].sizeMm.height(), 300);
    const TextItem* loja = pages[0].findText("Loja Modelo");
    ASSERT_NE(loja, nullptr);
    EXPECT_NEAR(loja->rect.left(), mmToPx(12.5), 1e-6);
    EXPECT_NEAR(loja->rect.top(), mmToPx(20), 1e-6);
    // The footer now stands at mmToPx(300 − 10) − 20, using the new paper height and bottom
    // margin.
    EXPECT_NEAR(yOf(pages[0], "Página 1 de 2"), mmToPx(300 - 10) - 20, 1e-6);
}

struct VariableCase {
    const char* name;
    const char* value;
    const char* text;
    const char* expected;
};

class Variables : public Layout, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(Variables, AreExpressionsOrTheirOwnText) {
    const VariableCase& c = GetParam();
    // The template declares extenso with the value '' and varmostap with no value. setVariable
    // then replaces the value with expression text.
    auto r = files.load(
        reportXml(QStringLiteral(R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="40">
      <TfrxMemoView Name="M" Width="300" Height="16" Text="%1"/>
    </TfrxReportTitle>)")
                      .arg(QString::fromUtf8(c.text).toHtmlEscaped()),
                  "", R"(<Variables><item Name="extenso" Value="''"/><item Name="varmostap"/></Variables>)"));
    r->setVariable(QString::fromUtf8(c.name), QString::fromUtf8(c.value));
    r->prepare();
    EXPECT_EQ(texts(r->preparedPages()[0]), QStringList{QString::fromUtf8(c.expected)});
}

// A value that works as an expression is evaluated: '(d''água)' gives d'água and 1 + 2 gives 3. A
// value that does not, such as a phrase with a comma, is shown as written, and an empty value
// prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Layout, Variables,
    ::testing::Values(VariableCase{"extenso", "'(dez reais)'", "[extenso]", "(dez reais)"},
                      VariableCase{"extenso", "'(d''água)'", "[<extenso>]", "(d'água)"},
                      VariableCase{"varmostap", "Não", "[varmostap]", "Não"},
                      VariableCase{"varmostap", "Sim", "[IIF(<varmostap> = 'Sim', 'Total: 10', '')]", "Total: 10"},
                      VariableCase{"varmostap", "", "<[varmostap]>", "<>"},
                      VariableCase{"soma", "1 + 2", "[soma]", "3"},
                      VariableCase{"texto", "isto não é, expressão", "[texto]", "isto não é, expressão"}),
    [](const auto& tc) {
        // Case names repeat (extenso twice, varmostap three times) and gtest needs unique names,
        // so a counter shared by all calls appends 1, 2, 3 and so on.
        static int n = 0;
        return std::string(tc.param.name) + std::to_string(++n);
    });

TEST_F(Layout, PageWithoutRowsIsNotPrintedWhenThePageSaysSo) {
    MemoryDataSource empty({"ID_NFVENDA", "NOME", "PROD_SERV", "VLR_TOTAL"});
    // Appending PrintIfEmpty="False" drops the page when ds has no rows. Without it, the page
    // prints the title, the summary and the footer, but no band that needs a row.
    auto skipped = prepare(kDocumentBands, QString(kSmallPage) + R"( PrintIfEmpty="False")", &empty);
    EXPECT_TRUE(skipped->preparedPages().empty());
    auto printed = prepare(kDocumentBands, kSmallPage, &empty);
    ASSERT_EQ(printed->preparedPages().size(), 1u);
    EXPECT_EQ(texts(printed->preparedPages()[0]), (QStringList{"Loja Modelo", "Fim do relatório", "Página 1 de 1"}));
}

// aboutToReadCalls counts how often the report asked a source to get ready. A source no band reads
// must never be asked, and each prepare asks a used source once.
TEST_F(Layout, SourcesAreAskedOnceAndOnlyWhenUsed) {
    auto ds = documentRows({3});
    MemoryDataSource unused({"X"});
    auto r = files.load(reportXml(kDocumentBands, kSmallPage));
    r->registerDataSource("ds", ds.get());
    r->registerDataSource("fRelDbEmitente", &unused);
    r->prepare();  // the page count makes two passes: still one call
    EXPECT_EQ(ds->aboutToReadCalls(), 1);
    EXPECT_EQ(unused.aboutToReadCalls(), 0);
    r->prepare();
    EXPECT_EQ(ds->aboutToReadCalls(), 2);
}

TEST_F(Layout, ExpressionErrorsPrintNothingAndAreReported) {
    auto r = prepare(R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="40">
      <TfrxMemoView Name="M" Width="300" Height="16" Text="a[1 +]b[1 div 0]c"/>
    </TfrxReportTitle>)",
                     "", documentRows({1}).get());
    // '1 +' fails to parse and '1 div 0' fails when run. Each failed bracket prints nothing,
    // leaving a, b and c, and adds one message.
    EXPECT_EQ(texts(r->preparedPages()[0]), QStringList{"abc"});
    EXPECT_EQ(r->messages().size(), 2);
}

TEST_F(Layout, PrintWritesThePreparedPagesToTheOutput) {
    auto ds = documentRows({2});
    auto r = files.load(reportXml(kDocumentBands, kSmallPage));
    r->registerDataSource("ds", ds.get());
    // RecordingOutput keeps the jobs and pages it is given instead of printing them.
    RecordingOutput out;
    r->print(out);  // prepares first when nothing is prepared
    ASSERT_EQ(out.jobs(), 1);
    ASSERT_EQ(out.pages().size(), 1u);
    EXPECT_NE(out.pages()[0].findText("Item 101-2"), nullptr);
}

TEST_F(Layout, DotMatrixPagesUseAFixedPitchFont) {
    // A dot-matrix report. The PaperWidth written with a decimal comma, 241,3, must read as 241.3
    // mm.
    auto r = files.load(QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1" DotMatrixReport="True">
  <TfrxDMPPage Name="Page1" PaperWidth="241,3" PaperHeight="150" LeftMargin="4" TopMargin="5">
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="34">
      <TfrxDMPMemoView Name="Valor" Left="0" Top="0" Width="384" Height="17" Text="Total"/>
    </TfrxReportTitle>
  </TfrxDMPPage>
</TfrxReport>)"));
    r->prepare();
    const TextItem* t = r->preparedPages().at(0).findText("Total");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(QFontInfo(t->font).fixedPitch());
    EXPECT_DOUBLE_EQ(r->preparedPages()[0].sizeMm.width(), 241.3);
}

TEST_F(Layout, HeaderMarkedForReprintOpensEveryPageAndFooterClosesTheRows) {
    auto ds = documentRows({40});
    // The header reprints at the top of every page. The footer after the rows prints once, on the
    // last page, with the count of all 40 rows.
    auto r = prepare(R"(
    <TfrxHeader Name="Header1" Top="10" Height="20" ReprintOnNewPage="True">
      <TfrxMemoView Name="Colunas" Width="300" Height="16" Text="Produto"/>
    </TfrxHeader>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Produto" Width="300" Height="16" Text="[ds.&#34;PROD_SERV&#34;]"/>
    </TfrxMasterData>
    <TfrxFooter Name="Footer1" Top="70" Height="20">
      <TfrxMemoView Name="Soma" Width="300" Height="16" Text="[COUNT(MasterData1)] itens"/>
    </TfrxFooter>)",
                     kSmallPage, ds.get());
    const PreparedPages& pages = r->preparedPages();
    ASSERT_GE(pages.size(), 2u);
    for (const auto& p : pages) {
        ASSERT_FALSE(p.texts().empty());
        EXPECT_EQ(p.texts().front()->text, "Produto");
        EXPECT_NEAR(p.texts().front()->rect.top(), mmToPx(4), 1e-6);
    }
    EXPECT_EQ(pageOf(pages, "40 itens"), int(pages.size()) - 1);
}

TEST_F(Layout, BandWithoutDataSetRepeatsRowCountTimes) {
    // With no data set, RowCount alone sets how many times the band prints, and Line# numbers the
    // copies from 1.
    auto r = prepare(R"(
    <TfrxMasterData Name="MasterData1" Top="10" Height="20" RowCount="3">
      <TfrxMemoView Name="Linha" Width="300" Height="16" Text="Linha [Line#]"/>
    </TfrxMasterData>)",
                     "", nullptr);
    EXPECT_EQ(texts(r->preparedPages()[0]), (QStringList{"Linha 1", "Linha 2", "Linha 3"}));
}

}  // namespace

namespace {

TEST_F(Layout, PictureComesFromABlobField) {
    // A 40 × 20 PNG kept as raw bytes in the LOGO field, the way a blob column arrives.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    MemoryDataSource shop({"NOME", "LOGO"});
    shop.addRow({QString("Loja"), png});
    // The picture's frame is 80 × 40, yet the decoded image keeps its own 40 × 20 size. Items come
    // out in the order the objects stand: the picture, then the gradient.
    auto r = files.load(reportXml(R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="60">
      <TfrxPictureView Name="Logo" Left="0" Top="0" Width="80" Height="40" DataSetName="fRelDbEmitente" DataField="LOGO"/>
      <TfrxGradientView Name="Faixa" Left="100" Top="0" Width="200" Height="20" Color="255" EndColor="16711680"/>
    </TfrxReportTitle>)"));
    r->registerDataSource("fRelDbEmitente", &shop);
    r->prepare();
    const auto& items = r->preparedPages().at(0).items;
    ASSERT_EQ(items.size(), 2u);
    const auto* picture = std::get_if<PictureItem>(&items[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image.size(), QSize(40, 20));
    const auto* gradient = std::get_if<GradientItem>(&items[1]);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->startColor, QColor(Qt::red));
    EXPECT_EQ(gradient->endColor, QColor(Qt::blue));
}

TEST_F(Layout, DetailOnAnotherDataSetPrintsAllItsRowsUnderEachMasterRow) {
    auto documents = documentRows({1, 1});
    MemoryDataSource payments({"DESCRICAO"});
    payments.addRow({QString("Dinheiro")});
    payments.addRow({QString("Cartão")});
    // The detail band has no link to the master, so both payment rows print under each of the two
    // documents.
    auto r = files.load(reportXml(R"(
    <TfrxMasterData Name="MasterData1" Top="10" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Doc" Width="300" Height="18" Text="[ds.&#34;ID_NFVENDA&#34;]"/>
    </TfrxMasterData>
    <TfrxDetailData Name="DetailData1" Top="40" Height="20" DataSetName="frxformpag">
      <TfrxMemoView Name="Forma" Width="300" Height="18" Text="[frxformpag.&#34;DESCRICAO&#34;]"/>
    </TfrxDetailData>)"));
    r->registerDataSource("ds", documents.get());
    r->registerDataSource("frxformpag", &payments);
    r->prepare();
    EXPECT_EQ(texts(r->preparedPages().at(0)), (QStringList{"101", "Dinheiro", "Cartão", "102", "Dinheiro", "Cartão"}));
}

}  // namespace
