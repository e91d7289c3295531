// How a template's pages become sheets: receipt rolls as long as their content.
#include "helpers.h"
#include "report/pdfoutput.h"
#include "report/units.h"

#include <gtest/gtest.h>
#include <QProcess>

using namespace report;
using namespace testing_report;

namespace {

// An 80 mm roll started at 297 mm: title 40 px, one 20 px line per row, summary 30 px, footer 20 px.
const char* kRoll = R"(
    <TfrxReportTitle Name="Titulo" Top="0" Width="290" Height="40">
      <TfrxMemoView Name="Loja" Width="290" Height="18" Text="Loja Modelo"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="Itens" Top="60" Width="290" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Produto" Width="200" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
    </TfrxMasterData>
    <TfrxReportSummary Name="Resumo" Top="100" Width="290" Height="30">
      <TfrxMemoView Name="Total" Width="200" Height="18" Text="Itens: [COUNT(Itens)]"/>
    </TfrxReportSummary>
    <TfrxPageFooter Name="Rodape" Top="140" Width="290" Height="20">
      <TfrxMemoView Name="Obrigado" Width="200" Height="18" Text="Obrigado"/>
    </TfrxPageFooter>)";

const char* kRollPage =
    R"(PaperWidth="80" PaperHeight="297" PaperSize="256" LeftMargin="2" RightMargin="2" TopMargin="3" BottomMargin="4" EndlessHeight="True")";

class EndlessHeight : public ::testing::TestWithParam<int> {};

TEST_P(EndlessHeight, TheSheetEndsUnderItsContent) {
    const int rows = GetParam();
    TemplateFiles files;
    auto r = files.load(reportXml(kRoll, kRollPage));
    auto ds = documentRows({rows});
    r->registerDataSource("ds", ds.get());
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const PreparedPage& sheet = r->preparedPages()[0];
    const double content = 40 + 20.0 * rows + 30 + 20;
    EXPECT_NEAR(sheet.sizeMm.width(), 80, 1e-9);
    EXPECT_NEAR(sheet.sizeMm.height(), 3 + pxToMm(content) + 4, 1e-6);
    // The footer follows the summary instead of waiting at the foot of the 297 mm sheet.
    EXPECT_NEAR(sheet.findText("Obrigado")->rect.top(), mmToPx(3) + content - 20, 1e-6);
    EXPECT_EQ(sheet.findObject("Total")->text, QStringLiteral("Itens: %1").arg(rows));
}

INSTANTIATE_TEST_SUITE_P(Pages, EndlessHeight, ::testing::Values(3, 200),
                         [](const auto& tc) { return tc.param == 3 ? "ShortReceipt" : "LongerThanThePaper"; });

TEST(Pages, EndlessSheetKeepsItsLengthInThePdf) {
    TemplateFiles files;
    auto r = files.load(reportXml(kRoll, kRollPage));
    auto ds = documentRows({3});
    r->registerDataSource("ds", ds.get());
    const QString pdf = files.path("rolo.pdf");
    PdfOutput out(pdf);
    r->print(out);
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // 80 mm by 3 + 150 px + 4 mm (46.7 mm): 227 x 132 points.
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Page size:       227 x 132 pts")) << text.toStdString();
}

}  // namespace
