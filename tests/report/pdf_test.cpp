/*
 * Prints a two-sheet document to PDF and reads it back with the external pdftotext and pdfinfo
 * tools, which must be on the PATH. The first test checks which texts land on which sheet, the
 * amount format, the page numbering and the custom paper size. The second expects an Error when
 * the output path cannot be written.
 */
#include "helpers.h"
#include "report/pdfoutput.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

using namespace report;
using namespace testing_report;

namespace {

// Runs pdftotext in layout mode with any extra options, writing to standard output ("-"). If the
// tool does not finish within 30 seconds or fails to start, this returns an empty string, so the
// contains checks fail rather than the test hanging.
QString pdfToText(const QString& pdf, const QStringList& extra = {}) {
    QProcess p;
    p.start("pdftotext", QStringList{"-layout"} << extra << pdf << "-");
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PdfOutput, PrintedDocumentReadsBackWithItsTextsAndPages) {
    TemplateFiles files;
    auto r = files.load(reportXml(
        R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="30">
      <TfrxMemoView Name="Loja" Width="400" Height="20" Font.Style="1" Text="Comércio São João Ltda"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Produto" Width="300" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
      <TfrxMemoView Name="Total" Left="300" Width="120" Height="18" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[ds.&#34;VLR_TOTAL&#34;]"/>
      <TfrxLineView Name="Linha" Top="19" Width="420" Height="0"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Top="200" Height="20">
      <TfrxMemoView Name="Rodape" Width="300" Height="18" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>)",
        R"(PaperWidth="210" PaperHeight="145" PaperSize="256" LeftMargin="4" RightMargin="4" TopMargin="4" BottomMargin="4")"));
    // Thirty rows of 20 px do not fit under the title on one 145 mm sheet, so the print must make
    // exactly two sheets before the page checks below mean anything.
    auto ds = documentRows({30});
    r->registerDataSource("ds", ds.get());
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 2u);

    const QString pdf = files.path("documento.pdf");
    PdfOutput out(pdf);
    r->print(out);
    ASSERT_TRUE(QFile::exists(pdf));

    // The -f and -l options limit extraction to a single page, so each string holds only that
    // sheet's text.
    const QString first = pdfToText(pdf, {"-f", "1", "-l", "1"});
    const QString second = pdfToText(pdf, {"-f", "2", "-l", "2"});
    EXPECT_TRUE(first.contains("Comércio São João Ltda")) << first.toStdString();
    EXPECT_TRUE(first.contains("Item 101-1")) << first.toStdString();
    EXPECT_TRUE(first.contains("1.234") || first.contains("10,50")) << first.toStdString();
    EXPECT_TRUE(first.contains("Página 1 de 2"));
    // The last row must not appear on the first sheet, only on the second, which proves the break
    // fell between rows.
    EXPECT_FALSE(first.contains("Item 101-30"));
    EXPECT_TRUE(second.contains("Item 101-30"));
    EXPECT_TRUE(second.contains("315,00"));
    EXPECT_TRUE(second.contains("Página 2 de 2"));

    // The sheet keeps the custom paper size: 210 x 145 mm is 595 x 411 points.
    QProcess info;
    info.start("pdfinfo", {pdf});
    // pdfinfo gets the same 30 second limit; a timeout stops the test here instead of comparing
    // empty output.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Page size:       595 x 411 pts")) << text.toStdString();
}

// The folder does not exist, so writing must throw Error rather than fail silently; the empty
// argument keeps the check independent of any content.
TEST(PdfOutput, UnwritablePathIsAnError) {
    PdfOutput out("/nonexistent-folder/x.pdf");
    EXPECT_THROW(out.write({}), Error);
}

}  // namespace
