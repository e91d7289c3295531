// A template written for one shop's database prints on another's that lacks some of its columns: a
// missing field reads as Null, and the preparation names it once for whoever looks after the template.
#include "helpers.h"
#include "report/ui/previewwindow.h"

#include <gtest/gtest.h>
#include <QLabel>

using namespace report;
using namespace testing_report;

namespace {

QString memoWith(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&#34;"));
    return QStringLiteral(R"(<TfrxMasterData Name="MasterData1" Top="0" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Obs" Left="0" Top="0" Width="400" Height="18" Text=")") +
           escaped + QStringLiteral(R"("/>
    </TfrxMasterData>)");
}

const QLabel* statusLine(const PreviewWindow& w) {
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->accessibleName() == QStringLiteral("Avisos")) return l;
    return nullptr;
}

struct MissingFieldCase {
    const char* name;
    const char* text;
    const char* printed;  // on the first row
};

class MissingField : public ::testing::TestWithParam<MissingFieldCase> {};

// Every one of these printed nothing at all while the missing field failed the whole expression.
TEST_P(MissingField, ReadsAsNullSoTheTextFallsBack) {
    TemplateFiles files;
    auto ds = documentRows({3});
    auto r = files.load(reportXml(memoWith(QString::fromUtf8(GetParam().text))));
    r->registerDataSource("ds", ds.get());
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const QStringList printed = texts(r->preparedPages()[0]);
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0], QString::fromUtf8(GetParam().printed));
    EXPECT_EQ(r->diagnostics(), QStringList{"ds.OBS_NF: no such field, read as Null"});
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MissingField,
    ::testing::Values(
        MissingFieldCase{"fallback_of_IIF", "[IIF(<ds.\"OBS_NF\"> <> Null, <ds.\"OBS_NF\">, 'Sem observações')]",
                         "Sem observações"},
        MissingFieldCase{"alone", "Obs.: [<ds.\"OBS_NF\">]", "Obs.: "},
        MissingFieldCase{"joined_to_a_field_that_exists", "[<ds.\"NOME\"> + ' ' + <ds.\"OBS_NF\">]", "Cliente 101 "},
        MissingFieldCase{"beside_another_expression", "[<ds.\"OBS_NF\">][<ds.\"PROD_SERV\">]", "Item 101-1"},
        MissingFieldCase{"in_a_comparison", "[IIF(<ds.\"OBS_NF\"> = '', 'vazio', 'nulo')]", "nulo"}),
    [](const ::testing::TestParamInfo<MissingFieldCase>& c) { return std::string(c.param.name); });

// Many rows, several objects, a group condition and a prepare in two passes (TotalPages#) still name a
// missing field once; each field apart, in the order met.
TEST(MissingFields, AreEachNamedOncePerPrint) {
    TemplateFiles files;
    auto ds = documentRows({2, 2});
    auto r = files.load(reportXml(R"(
    <TfrxGroupHeader Name="GroupHeader1" Top="0" Height="20" Condition="ds.&#34;SERIE&#34;">
      <TfrxMemoView Name="Serie" Width="300" Height="18" Text="Série [ds.&#34;SERIE&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="ds">
      <TfrxMemoView Name="A" Width="200" Height="18" Text="[ds.&#34;OBS_NF&#34;]"/>
      <TfrxMemoView Name="B" Left="200" Width="200" Height="18" Text="[ds.&#34;OBS_NF&#34;] [Page#]/[TotalPages#]"/>
      <TfrxPictureView Name="Foto" Left="400" Width="40" Height="18" DataSetName="ds" DataField="FOTO"/>
    </TfrxMasterData>)"));
    r->registerDataSource("ds", ds.get());
    r->prepare();
    const QStringList expected{"ds.SERIE: no such field, read as Null", "ds.OBS_NF: no such field, read as Null",
                               "ds.FOTO: no such field, read as Null"};
    EXPECT_EQ(r->diagnostics(), expected);
    // The next print starts its own list.
    r->prepare();
    EXPECT_EQ(r->diagnostics(), expected);
    // One group (the condition is Null on every row), and every row prints.
    EXPECT_EQ(allTexts(r->preparedPages()).count("Série "), 1);
    EXPECT_EQ(allTexts(r->preparedPages()).count(" 1/1"), 4);
}

// The operator's preview says what the print could not read in its status line, not in a message box.
TEST(MissingFields, ShowInThePreviewStatusLine) {
    TemplateFiles files;
    auto ds = documentRows({1});
    auto r = files.load(reportXml(memoWith("[<ds.\"OBS_NF\">]")));
    r->registerDataSource("ds", ds.get());
    r->prepare();
    PreviewWindow w(*r);
    const QLabel* status = statusLine(w);
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), QStringLiteral("Avisos: ds.OBS_NF: no such field, read as Null"));

    // Nothing to say, no status line.
    auto clean = files.load(reportXml(memoWith("[<ds.\"NOME\">]")));
    clean->registerDataSource("ds", ds.get());
    clean->prepare();
    PreviewWindow quiet(*clean);
    ASSERT_NE(statusLine(quiet), nullptr);
    EXPECT_TRUE(statusLine(quiet)->isHidden());
}

}  // namespace
