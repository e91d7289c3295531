/*
 * Tests the preview window and the print path over prepared reports. Most tests build a report
 * with twoPageDocument, using the fixture's in-memory rows as data, and drive a PreviewWindow over
 * it: paging, zoom, accessible button names, PDF export, screenshots, and keeping its pages when
 * the report is reloaded. The print tests run only where no printer is installed. They check that
 * a missing printer surfaces as an Error rather than a quiet return.
 */
#include "helpers.h"
#include "report/ui/previewwindow.h"
#include "report/ui/printeroutput.h"
#include "report/ui/reportui.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QToolButton>

using namespace report;
using namespace testing_report;

namespace {

// Builds a report whose title reads the document number and customer from ds, with one row per
// data row, a running sum in the summary and page numbers in the footer. The report is prepared
// before it is returned.
std::unique_ptr<Report> twoPageDocument(TemplateFiles& files, MemoryDataSource* ds) {
    // The sheet is 210 x 145 mm with 4 mm margins. The fixture's 24 rows of 20 px cannot fit on
    // one such sheet under the title, header and footer, which gives the two prepared pages the
    // tests rely on.
    auto r = files.load(reportXml(
        R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="60">
      <TfrxGradientView Name="Faixa" Left="0" Top="0" Width="763" Height="34" Color="15780518" EndColor="16777215"/>
      <TfrxMemoView Name="Loja" Left="8" Top="4" Width="500" Height="26" Font.Height="-21" Font.Style="1" Text="Ferragens Bela Vista"/>
      <TfrxMemoView Name="Doc" Left="520" Top="4" Width="235" Height="26" HAlign="haRight" VAlign="vaCenter" Text="Pedido Nº [ds.&#34;ID_NFVENDA&#34;]"/>
      <TfrxMemoView Name="Cliente" Left="8" Top="38" Width="500" Height="18" Text="Cliente: [ds.&#34;NOME&#34;]"/>
    </TfrxReportTitle>
    <TfrxPageHeader Name="PageHeader1" Top="80" Height="22">
      <TfrxMemoView Name="H1" Left="0" Width="500" Height="20" Font.Style="1" Frame.Typ="8" Text="Descrição"/>
      <TfrxMemoView Name="H2" Left="500" Width="263" Height="20" Font.Style="1" Frame.Typ="8" HAlign="haRight" Text="Total"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Top="120" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Produto" Width="500" Height="20" Text="[ds.&#34;PROD_SERV&#34;]"/>
      <TfrxMemoView Name="Valor" Left="500" Width="263" Height="20" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[ds.&#34;VLR_TOTAL&#34;]"/>
    </TfrxMasterData>
    <TfrxReportSummary Name="ReportSummary1" Top="160" Height="30">
      <TfrxShapeView Name="Caixa" Left="500" Top="2" Width="263" Height="24" Shape="skRoundRectangle" Fill.BackColor="15132390"/>
      <TfrxMemoView Name="Soma" Left="500" Top="4" Width="255" Height="20" HAlign="haRight" Font.Style="1" Font.Color="255" Text="Total: [SUM(&#60;ds.&#34;VLR_TOTAL&#34;&#62;, MasterData1) #n%2.2n]"/>
    </TfrxReportSummary>
    <TfrxPageFooter Name="PageFooter1" Top="300" Height="22">
      <TfrxLineView Name="Linha" Width="763" Height="0"/>
      <TfrxMemoView Name="Pagina" Top="2" Width="763" Height="18" HAlign="haCenter" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>)",
        R"(PaperWidth="210" PaperHeight="145" PaperSize="256" LeftMargin="4" RightMargin="4" TopMargin="4" BottomMargin="4")"));
    // Registration comes before prepare, because the expressions read ds while the report is
    // prepared. The fixture's unique_ptr must outlive the returned report.
    r->registerDataSource("ds", ds);
    r->prepare();
    return r;
}

// Each test gets its own template directory and one document of 24 rows.
class Preview : public ::testing::Test {
protected:
    TemplateFiles files;
    std::unique_ptr<MemoryDataSource> ds = documentRows({24});
};

TEST_F(Preview, NavigatesZoomsAndNamesItsControls) {
    auto r = twoPageDocument(files, ds.get());
    ASSERT_EQ(r->preparedPages().size(), 2u);
    PreviewWindow w(*r);
    w.resize(700, 600);
    w.show();
    auto* label = w.findChild<QLabel*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_NE(label, nullptr);
    QStringList names;
    // Collects the accessible name of every tool button, so each expected name below fails
    // separately if a button loses it.
    for (QToolButton* b : w.findChildren<QToolButton*>()) names << b->accessibleName();
    for (const char* n : {"Imprimir", "Salvar PDF", "Ajustar à largura", "Próxima página", "Página anterior", "Fechar"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(n))) << n;

    EXPECT_EQ(w.currentPage(), 0);
    w.nextPage();
    EXPECT_EQ(w.currentPage(), 1);
    w.nextPage();
    EXPECT_EQ(w.currentPage(), 1);  // stays on the last page
    w.firstPage();
    EXPECT_EQ(w.currentPage(), 0);

    // Zoom is set to 1.0 first so zoomIn starts from a known value; one step up gives 1.25.
    w.setZoom(1.0);
    w.zoomIn();
    EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
    w.fitToWidth();  // a 210 mm sheet in a 700 px window: a little under paper size
    // At 96 px per inch a 210 mm sheet is about 794 px, and 700 / 794 is about 0.88. The bounds
    // leave room for whatever the window takes from its width.
    EXPECT_LT(w.zoom(), 0.9);
    EXPECT_GT(w.zoom(), 0.7);
}

TEST_F(Preview, SavesThePreparedPagesAsPdf) {
    auto r = twoPageDocument(files, ds.get());
    PreviewWindow w(*r);
    const QString pdf = files.path("salvo.pdf");
    // The window is never shown here. The check reads back the first bytes, since a PDF file opens
    // with the %PDF signature.
    ASSERT_TRUE(w.savePdfTo(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

// The picture of the preview on a two-page document, for a person to look at.
TEST_F(Preview, ScreenshotOfATwoPageDocument) {
    auto r = twoPageDocument(files, ds.get());
    PreviewWindow w(*r);
    w.resize(1000, 760);
    w.show();
    // Pending events are handled before each grab, so the picture shows the page the window has
    // laid out and painted.
    QApplication::processEvents();
    const QImage first = w.grab().toImage();
    w.nextPage();
    QApplication::processEvents();
    const QImage second = w.grab().toImage();
    EXPECT_FALSE(first.isNull());
    // VESTREL_TEST_OUTPUT_DIR is fixed at build time. The files are kept for a person to inspect;
    // only that they were written is checked.
    EXPECT_TRUE(first.save(QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/preview-page1.png")));
    EXPECT_TRUE(second.save(QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/preview-page2.png")));
    // The same pages as PDF beside the pictures, to compare screen and paper.
    EXPECT_TRUE(w.savePdfTo(QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/preview-two-pages.pdf")));
}

TEST_F(Preview, KeepsItsPagesWhenTheReportIsPreparedAgain) {
    auto r = twoPageDocument(files, ds.get());
    PreviewWindow w(*r);
    w.show();
    // Moves to index 1, a page that the single-memo report loaded next does not have.
    w.lastPage();
    // The automatic pass may load and prepare another document while a preview is open.
    r->loadFromFile(files.write("outro.fr3", reportXml(R"(<TfrxMemoView Name="M" Text="outro"/>)").toUtf8()));
    // Preparing replaces the report's pages, yet the window must still count two and still paint,
    // so it cannot depend on the report's new list.
    r->prepare();
    EXPECT_EQ(w.pageCount(), 2);
    EXPECT_FALSE(w.grab().isNull());
}

// A print that did not go out must never pass for one that did: silent or not, with the dialog or
// without, the caller hears of it.
struct FailedPrint {
    const char* name;
    bool silent;
    bool dialog;
};

class PrintWithDialogFails : public ::testing::TestWithParam<FailedPrint> {};

TEST_P(PrintWithDialogFails, WithoutAPrinterTheCallerHearsOfIt) {
    // With a printer present the print could really go out, so the case is skipped rather than
    // failed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    TemplateFiles files;
    auto r = files.load(reportXml(R"(<TfrxMemoView Name="M" Text="x"/>)"));
    r->setSilent(GetParam().silent);
    r->setShowPrintDialog(GetParam().dialog);
    try {
        // Any return, whatever its outcome, fails the test. The missing printer must come back as
        // an Error with exactly noPrinterMessage() as its text.
        printWithDialog(*r, nullptr);
        FAIL() << "a print without a printer must fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), PrinterOutput::noPrinterMessage());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintWithDialogFails,
                         ::testing::Values(FailedPrint{"silent", true, false},
                                           FailedPrint{"straight_not_silent", false, false},
                                           FailedPrint{"through_the_dialog", false, true}),
                         [](const ::testing::TestParamInfo<FailedPrint>& c) { return std::string(c.param.name); });

// A load must undo silent mode and replace the document name with the loaded file's base name:
// outro.fr3 gives outro.
TEST(Report, ALoadSwitchesSilentModeOffAndForgetsTheDocumentName) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(<TfrxMemoView Name="M" Text="x"/>)"));
    r->setSilent(true);
    r->setDocumentName(QStringLiteral("Pedido 2003"));
    EXPECT_EQ(r->documentName(), QStringLiteral("Pedido 2003"));
    r->loadFromFile(files.write("outro.fr3", reportXml(R"(<TfrxMemoView Name="M" Text="y"/>)").toUtf8()));
    EXPECT_FALSE(r->silent());
    EXPECT_EQ(r->documentName(), QStringLiteral("outro"));  // not the template's whole path
}

// A missing template leaves no pages. printWithDialog then returns NothingToPrint instead of
// throwing, and nothing gets prepared.
TEST(PrintWithDialog, EmptyReportSendsNothing) {
    TemplateFiles files;
    Report r;
    r.loadFromFile(files.path("nao-existe.fr3"));
    r.setSilent(true);
    EXPECT_EQ(printWithDialog(r, nullptr).outcome, PrintResult::Outcome::NothingToPrint);
    EXPECT_TRUE(r.preparedPages().empty());
}

TEST(PrinterOutput, NoPrinterIsAClearErrorNotACrash) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    // An empty page list is enough: with no printer, write must throw an Error naming the printer
    // as impressora instead of crashing.
    PrinterOutput out("Default");
    try {
        out.write({});
        FAIL() << "printing without a printer must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("impressora")) << e.text().toStdString();
    }
}

}  // namespace
