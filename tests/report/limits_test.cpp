// Hostile templates, built here small and asking for much: each stops at a bound that no real template
// reaches, with a message naming it, instead of taking the workstation's memory and minutes.
#include "helpers.h"
#include "report/error.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <functional>

using namespace report;
using namespace testing_report;

namespace {

QString memos(int count, const QString& text = QStringLiteral("x")) {
    QString out;
    out.reserve(count * 90);
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(R"(<TfrxMemoView Name="M%1" Left="%2" Top="0" Width="10" Height="10" Text="%3"/>)")
                   .arg(i)
                   .arg(i % 70 * 10)
                   .arg(text);
    return out;
}

QString dataBand(const QString& objects, const QString& attributes) {
    return QStringLiteral(R"(<TfrxMasterData Name="MasterData1" Top="40" Height="20" %1>%2</TfrxMasterData>)")
        .arg(attributes, objects);
}

struct HostileCase {
    const char* name;
    std::function<QString()> pageContent;
    const char* message;  // what the error says after the template's file name
};

class HostileTemplates : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTemplates, StopAtABoundThatNamesItself) {
    TemplateFiles files;
    std::unique_ptr<Report> r;
    try {
        r = files.load(reportXml(GetParam().pageContent()));
        r->prepare();
        FAIL() << "the template must stop at a bound";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().endsWith(QString::fromUtf8(GetParam().message))) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(files.path("t1.fr3")) || e.text().startsWith("t1.fr3: "))
            << e.text().toStdString();
    }
    if (r) {
        // Nothing half-prepared is left to print, and the program's log reads what stopped it.
        EXPECT_FALSE(r->isPrepared());
        EXPECT_TRUE(r->preparedPages().empty());
        ASSERT_FALSE(r->diagnostics().isEmpty());
        EXPECT_TRUE(r->diagnostics().last().endsWith(QString::fromUtf8(GetParam().message)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, HostileTemplates,
    ::testing::Values(
        // 100,000 objects on a band printed 50 times: refused as it loads.
        HostileCase{"ObjectsInOneBand", [] { return dataBand(memos(100000), R"(RowCount="50")"); },
                    "MasterData1 holds more than 5000 objects, the most a band or page may hold"},
        // 1,000 objects on each of 201 rows: 201,000 placed.
        HostileCase{"ObjectsPlaced", [] { return dataBand(memos(1000), R"(RowCount="201")"); },
                    "more than 200000 objects placed, the most one report may place"},
        // A sheet per row, 6,000 rows.
        HostileCase{"Pages", [] { return dataBand(memos(1), R"(RowCount="6000" StartNewPage="True")"); },
                    "more than 5000 pages, the most one report may print"},
        // Ten million characters in a small box.
        HostileCase{"TextLength",
                    [] { return dataBand(memos(1, QString(10'000'000, QLatin1Char('a'))), "RowCount=\"1\""); },
                    "M0: a text of 10000000 characters, more than the 100000 one text may hold"},
        // Texts just under their own bound, 60 times: 5,940,000 characters to lay out and draw.
        HostileCase{"TextInReport",
                    [] { return dataBand(memos(1, QString(99'000, QLatin1Char('a'))), R"(RowCount="60")"); },
                    "more than 5000000 characters of text, the most one report may print"}),
    [](const ::testing::TestParamInfo<HostileCase>& c) { return std::string(c.param.name); });

// A picture per row, each 1000 x 1000 pixels once decoded (4 MB): the 33rd passes 128 MB.
TEST(Limits, PicturesPastTheMemoryBoundStopTheReport) {
    QImage picture(1000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    MemoryDataSource ds(QStringList{"FOTO"}, brazil());
    for (int i = 0; i < 40; ++i) ds.addRow({png});
    TemplateFiles files;
    auto r = files.load(
        reportXml(dataBand(R"(<TfrxPictureView Name="Foto" Width="20" Height="20" DataSetName="ds" DataField="FOTO"/>)",
                           R"(DataSetName="ds")")));
    r->registerDataSource("ds", &ds);
    try {
        r->prepare();
        FAIL() << "the pictures must stop at the memory bound";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "t1.fr3: more than 128 MB of prepared pages, the most one report may take");
    }
    EXPECT_TRUE(r->preparedPages().empty());
}

// Bounds that cut a report rather than stop it say where they cut.
TEST(Limits, ARowCountPastItsBoundIsCutAndSaysSo) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(
    <TfrxMasterData Name="MasterData1" Top="40" Height="0" RowCount="2000000000"/>
    <TfrxReportSummary Name="Resumo" Top="80" Height="20">
      <TfrxMemoView Name="Linhas" Width="200" Height="18" Text="[COUNT(MasterData1)] linhas"/>
    </TfrxReportSummary>)"));
    r->prepare();
    EXPECT_EQ(allTexts(r->preparedPages()), QStringList{"100000 linhas"});
    EXPECT_EQ(r->diagnostics(), QStringList{"MasterData1: RowCount 2000000000 is cut to 100000 rows"});
}

struct ChildCase {
    const char* name;
    const char* bands;
    int printed;  // texts printed, one per band
    QStringList diagnostics;
};

class ChildBands : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildBands, ThatGoRoundAreCutAndSaySo) {
    TemplateFiles files;
    auto r = files.load(reportXml(QString::fromUtf8(GetParam().bands)));
    r->prepare();
    EXPECT_EQ(allTexts(r->preparedPages()).size(), GetParam().printed);
    EXPECT_EQ(r->diagnostics(), GetParam().diagnostics);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChildBands,
    ::testing::Values(
        // The title, then its child, whose child names the first child again: the title and 16 child
        // bands print, then the chain is cut.
        ChildCase{
            "ALoop",
            R"(<TfrxReportTitle Name="Titulo" Top="0" Height="10" Child="Filho1"><TfrxMemoView Name="A" Width="50" Height="8" Text="pai"/></TfrxReportTitle>
                     <TfrxChild Name="Filho1" Top="20" Height="10" Child="Filho2"><TfrxMemoView Name="B" Width="50" Height="8" Text="filho"/></TfrxChild>
                     <TfrxChild Name="Filho2" Top="40" Height="10" Child="Filho1"><TfrxMemoView Name="C" Width="50" Height="8" Text="neto"/></TfrxChild>)",
            17,
            {"Titulo: the chain of child bands is cut after 16 (child bands that name each other go round)"}},
        ChildCase{
            "ItsOwnChild",
            R"(<TfrxChild Name="Filho" Top="20" Height="10" Child="Filho"><TfrxMemoView Name="B" Width="50" Height="8" Text="filho"/></TfrxChild>
                     <TfrxReportTitle Name="Titulo" Top="0" Height="10" Child="Filho"><TfrxMemoView Name="A" Width="50" Height="8" Text="pai"/></TfrxReportTitle>)",
            2,
            {"Filho: Child names the band itself; it prints once"}}),
    [](const ::testing::TestParamInfo<ChildCase>& c) { return std::string(c.param.name); });

// A row whose expression cannot be read leaves the totals as they were: it neither closes its group
// (the group's total goes on) nor starts a running total again.
TEST(Limits, AnUnreadableRowKeepsItsGroupAndTheRunningTotal) {
    TemplateFiles files;
    MemoryDataSource ds(QStringList{"DOC", "V"}, brazil());
    for (int v : {1, 2, 0, 4, 5}) ds.addRow({qint64(7), qint64(v)});
    // The condition 100 div V cannot be read where V is 0; 100 div V > 0 everywhere else.
    auto r = files.load(reportXml(R"xml(
    <TfrxGroupHeader Name="Grupo" Top="0" Height="20" Condition="IIF(100 div &lt;ds.&#34;V&#34;&gt; &gt; 0, &lt;ds.&#34;DOC&#34;&gt;, 0)">
      <TfrxMemoView Name="Doc" Width="200" Height="18" Text="Documento [ds.&#34;DOC&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Acumulado" Width="200" Height="18" Text="[SUM(100 div &lt;ds.&#34;V&#34;&gt;, MasterData1, 2)]"/>
    </TfrxMasterData>
    <TfrxGroupFooter Name="Rodape" Top="80" Height="20">
      <TfrxMemoView Name="Total" Width="200" Height="18" Text="Total [SUM(&lt;ds.&#34;V&#34;&gt;, MasterData1)]"/>
    </TfrxGroupFooter>)xml"));
    r->registerDataSource("ds", &ds);
    r->prepare();
    // One document, its five rows, and the running total of 100 div V: 100, 150, unchanged, 175, 195.
    EXPECT_EQ(allTexts(r->preparedPages()),
              (QStringList{"Documento 7", "100", "150", "150", "175", "195", "Total 12"}));
    EXPECT_EQ(r->messages().size(), 2) << r->messages().join('\n').toStdString();
}

}  // namespace
