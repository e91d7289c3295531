// What a template asks for that the engine does not do is named, object by object, in the report's
// diagnostics: the print goes on without it, and whoever looks after the template knows.
#include "helpers.h"

#include <gtest/gtest.h>

using namespace report;
using namespace testing_report;

namespace {

struct SkipCase {
    const char* name;
    const char* pageContent;
    const char* rootAttributes;
    QStringList diagnostics;
    const char* pageAttributes = "";
};

class SkippedFeatures : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkippedFeatures, AreNamedByObject) {
    TemplateFiles files;
    const SkipCase& c = GetParam();
    auto r = files.load(reportXml(QString::fromUtf8(c.pageContent), QString::fromUtf8(c.pageAttributes), QString(),
                                  QString::fromUtf8(c.rootAttributes)));
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 1u);
    EXPECT_FALSE(texts(r->preparedPages()[0]).isEmpty());  // what the engine can do still prints
    EXPECT_EQ(r->diagnostics(), c.diagnostics);
}

const char* kMemo = R"(<TfrxReportTitle Name="Titulo" Top="0" Height="40">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" Text="texto"/></TfrxReportTitle>)";

INSTANTIATE_TEST_SUITE_P(
    Templates, SkippedFeatures,
    ::testing::Values(
        SkipCase{
            "Script",
            kMemo,
            R"(ScriptText.Text="procedure Memo1OnBeforePrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;  Memo1.Text := 'x';&#13;&#10;end;&#13;&#10;&#13;&#10;begin&#13;&#10;&#13;&#10;end.")",
            {"the report's script is not run"}},
        // The designer's empty main block does nothing: nothing is lost, nothing is said.
        SkipCase{"EmptyScript", kMemo, R"(ScriptText.Text="begin&#13;&#10;&#13;&#10;end.")", {}},
        SkipCase{"Handlers",
                 R"(<TfrxReportTitle Name="Titulo" Top="0" Height="40" OnBeforePrint="TituloOnBeforePrint">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" Text="texto" OnAfterData="Memo1OnAfterData" OnBeforePrint="Memo1OnBeforePrint"/></TfrxReportTitle>)",
                 R"(OnStartReport="frxReportOnStartReport")",
                 {"Report: OnStartReport handler frxReportOnStartReport is not run",
                  "Titulo: OnBeforePrint handler TituloOnBeforePrint is not run",
                  "Memo1: OnAfterData handler Memo1OnAfterData is not run",
                  "Memo1: OnBeforePrint handler Memo1OnBeforePrint is not run"}},
        SkipCase{"CharSpacing",
                 R"(<TfrxReportTitle Name="Titulo" Top="0" Height="40">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" CharSpacing="3" Text="texto"/></TfrxReportTitle>)",
                 "",
                 {"Memo1: CharSpacing 3 is not applied"}},
        SkipCase{"RotationOfNoQuarterTurn",
                 R"(<TfrxReportTitle Name="Titulo" Top="0" Height="40">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" Rotation="45" Text="texto"/>
      <TfrxPictureView Name="Foto" Left="300" Width="20" Height="18" Rotation="90"/></TfrxReportTitle>)",
                 "",
                 {"Memo1: Rotation 45 is not applied", "Foto: Rotation 90 is not applied"}},
        SkipCase{"Columns", kMemo, "", {"Page1: Columns 2 is not applied; printed in one column"}, R"(Columns="2")"},
        // What the engine does is not reported.
        SkipCase{"BuiltFeatures",
                 R"(<TfrxGroupHeader Name="G" Top="0" Height="20" Condition="1" ResetPageNumbers="True"/>
      <TfrxMasterData Name="MasterData1" Top="40" Height="40" RowCount="1">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" Rotation="90" LineSpacing="5" ParagraphGap="10" Underlines="True" Clipped="False" CharSpacing="0" Text="texto"/></TfrxMasterData>)",
                 "",
                 {}}),
    [](const ::testing::TestParamInfo<SkipCase>& c) { return std::string(c.param.name); });

// Objects the engine does not print stay in the messages, as they always were, and are among the
// diagnostics too; what it leaves out of the objects it prints is in the diagnostics only.
TEST(SkippedFeatures, ObjectsNotPrintedAreInBothLists) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(
    <TfrxChartView Name="Chart1" Left="0" Top="0"/>
    <TfrxReportTitle Name="Titulo" Top="0" Height="40" OnBeforePrint="TituloOnBeforePrint">
      <TfrxMemoView Name="Memo1" Width="200" Height="18" Text="texto"/></TfrxReportTitle>)"));
    r->prepare();
    EXPECT_EQ(r->messages(), QStringList{"Chart1: chart (TfrxChartView) is not printed"});
    EXPECT_EQ(r->diagnostics(), (QStringList{"Chart1: chart (TfrxChartView) is not printed",
                                             "Titulo: OnBeforePrint handler TituloOnBeforePrint is not run"}));
}

}  // namespace
