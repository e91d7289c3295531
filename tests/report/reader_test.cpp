/*
 * Checks how template files become a Report: what loadFromFile keeps, replaces or clears, and how
 * a malformed file is reported. It also checks which elements are skipped and named, and how page
 * settings, print options, variables and object properties are read. Two parameterised suites test
 * the number and colour parsers directly, including the fallback each returns for text it cannot
 * use.
 */
#include "report/reader.h"
#include "helpers.h"
#include "report/units.h"

#include <gtest/gtest.h>

using namespace report;
using namespace testing_report;

// Loading a path that does not exist clears the earlier template without throwing; preparing the
// empty report then yields no pages.
TEST(TemplateReader, MissingFileLeavesAnEmptyReportWithoutError) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(<TfrxMemoView Name="Memo1" Text="x"/>)"));
    ASSERT_NE(r->findObject("Memo1"), nullptr);

    EXPECT_NO_THROW(r->loadFromFile(files.path("does-not-exist.fr3")));
    EXPECT_TRUE(r->pages().empty());
    EXPECT_EQ(r->findObject("Memo1"), nullptr);
    r->prepare();
    EXPECT_TRUE(r->preparedPages().empty());
}

TEST(TemplateReader, MalformedFileNamesFileAndLineAndLeavesReportEmpty) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(<TfrxMemoView Name="Memo1" Text="x"/>)"));
    const QString bad = files.write("broken.fr3",
                                    "<?xml version=\"1.0\"?>\n<TfrxReport>\n  <TfrxReportPage Name=\"Page1\">\n"
                                    "    <TfrxMemoView Name=\"M\" Text=\"a\"\n  </TfrxReportPage>\n");
    try {
        r->loadFromFile(bad);
        FAIL() << "a malformed template must raise an error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(bad)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("line 5")) << e.text().toStdString();
    }
    // A failed load still leaves the report empty rather than holding the earlier template.
    EXPECT_TRUE(r->pages().empty());
    EXPECT_EQ(r->findObject("Memo1"), nullptr);
}

TEST(TemplateReader, UnknownElementsAndAttributesAreSkipped) {
    TemplateFiles files;
    // Chart and cross-tab objects with their children, unknown attributes and the extra
    // report-level elements are passed over while the memo loads. RowCount gives the data band one
    // row with no data source, so Fica prints once.
    auto r = files.load(reportXml(R"(
    <TfrxChartView Name="Chart1" Left="0" Top="0"><TfrxSeriesItem Name="S"/></TfrxChartView>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" RowCount="1" OnBeforePrint="MasterData1OnBeforePrint" Frobnicate="7">
      <TfrxMemoView Name="Memo1" Left="10" Top="2" Width="100" Height="16" Text="Fica" Sparkle="True"/>
      <TfrxCrossView Name="Cross1"><Cells><item/></Cells></TfrxCrossView>
    </TfrxMasterData>)",
                                  "", R"(<TfrxStyles><item Name="s"/></TfrxStyles><Whatever><Deep/></Whatever>)"));
    EXPECT_EQ(r->findObject("Chart1"), nullptr);
    EXPECT_EQ(r->findObject("Cross1"), nullptr);
    ASSERT_NE(r->findTextObject("Memo1"), nullptr);
    r->prepare();
    ASSERT_EQ(r->preparedPages().size(), 1u);
    EXPECT_EQ(texts(r->preparedPages()[0]), QStringList{"Fica"});
    // Of everything skipped, only the two unprinted objects appear in messages.
    EXPECT_EQ(r->messages(), (QStringList{"Chart1: chart (TfrxChartView) is not printed",
                                          "Cross1: cross-tab (TfrxCrossView) is not printed"}));
}

TEST(TemplateReader, ReadsPageObjectsAndPrintOptions) {
    TemplateFiles files;
    auto r = files.load(reportXml(
        R"(
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="40">
      <TfrxMemoView Name="Memo1" Left="1,5" Top="-2,685E-5" Width="100" Height="16" Font.Height="-13" Font.Name="Arial"
        Font.Style="3" Font.Color="255" HAlign="haRight" VAlign="vaCenter" Frame.Typ="15" Fill.BackColor="16711680"
        DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" StretchMode="smActualHeight"
        Text="a&#13;&#10;&#34;b&#34;"/>
      <TfrxLineView Name="Line1" Left="0" Top="30" Width="200" Height="0" Frame.Color="0" Frame.Width="2"/>
      <TfrxShapeView Name="Shape1" Shape="skEllipse" Width="10" Height="10"/>
      <TfrxPictureView Name="Logo" DataSet="fRelDbEmitente" DataSetName="fRelDbEmitente" DataField="LOGO"/>
      <TfrxGradientView Name="Grad1" Color="255" EndColor="16711680" Style="gsVertical"/>
    </TfrxReportTitle>)",
        R"(PaperWidth="210" PaperHeight="145" PaperSize="256" LeftMargin="4" RightMargin="4" TopMargin="4" BottomMargin="4" PrintIfEmpty="False")",
        R"(<Datasets><item DataSet="fRelNfSaida" DataSetName="fRelNfSaida"/></Datasets>
  <Variables><item Name=" Grupo"/><item Name="extenso" Value="''"/></Variables>)",
        R"(PrintOptions.Printer="Balcao" PrintOptions.ShowDialog="False" PreviewOptions.Modal="False")"));
    Page* page = r->findPage("Page1");
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->paperHeight, 145);
    EXPECT_DOUBLE_EQ(page->leftMargin, 4);
    EXPECT_FALSE(page->printIfEmpty);
    EXPECT_EQ(r->printOptions().printer, "Balcao");
    EXPECT_FALSE(r->showPrintDialog());
    EXPECT_FALSE(r->previewModal());
    EXPECT_TRUE(r->hasVariable("extenso"));
    // The item whose name starts with a space is not taken as a variable; extenso is.
    EXPECT_FALSE(r->hasVariable(" Grupo"));
    EXPECT_TRUE(r->reportTemplate().dataSetNames.contains("fRelNfSaida"));

    TextObject* m = r->findTextObject("Memo1");
    ASSERT_NE(m, nullptr);
    // Left is written with a decimal comma, so 1,5 reads as 1.5. Top's -2,685E-5 is tiny but not
    // zero, hence the tolerance below.
    EXPECT_DOUBLE_EQ(m->left, 1.5);
    EXPECT_NEAR(m->top, 0, 1e-3);
    // Font.Height -13 gives 13 px, and 13 x 72 / 96 = 9.75 points.
    EXPECT_DOUBLE_EQ(m->font.pointSizeF(), 9.75);  // 13 px at 96 per inch
    // Font.Style 3 sets both bold and italic.
    EXPECT_TRUE(m->font.bold());
    EXPECT_TRUE(m->font.italic());
    // Colour numbers keep red in the low byte: 255 is red and 16711680 is blue.
    EXPECT_EQ(m->fontColor, QColor(Qt::red));
    EXPECT_EQ(m->fill, QColor(Qt::blue));
    EXPECT_EQ(m->alignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m->frame.sides, 15);
    EXPECT_EQ(m->displayFormat.kind, DisplayFormat::Kind::Numeric);
    EXPECT_EQ(m->stretchMode, StretchMode::ActualHeight);
    // The CR LF character references collapse to one newline, and &#34; becomes a double quote.
    EXPECT_EQ(m->text(), "a\n\"b\"");
    EXPECT_EQ(r->findObject("Line1")->kind(), ObjectKind::Line);
    EXPECT_EQ(r->findObject("Shape1")->kind(), ObjectKind::Shape);
    EXPECT_EQ(r->findObject("Logo")->kind(), ObjectKind::Picture);
    EXPECT_EQ(r->findObject("Grad1")->kind(), ObjectKind::Gradient);
    EXPECT_EQ(r->findObject("ReportTitle1")->kind(), ObjectKind::Band);
}

// Template variables, variables set in code and the dialog option are all reset once another file
// loads; only the new file's objects remain.
TEST(TemplateReader, LoadingReplacesTheWholeContent) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(<TfrxMemoView Name="Old" Text="x"/>)", "",
                                  R"(<Variables><item Name="v" Value="1"/></Variables>)",
                                  R"(PrintOptions.ShowDialog="False")"));
    r->setVariable("extra", "2");
    r->setShowPrintDialog(false);
    r->loadFromFile(files.write("b.fr3", reportXml(R"(<TfrxMemoView Name="New" Text="y"/>)").toUtf8()));
    EXPECT_EQ(r->findObject("Old"), nullptr);
    EXPECT_NE(r->findObject("New"), nullptr);
    EXPECT_FALSE(r->hasVariable("v"));
    EXPECT_FALSE(r->hasVariable("extra"));
    EXPECT_TRUE(r->showPrintDialog());  // the dialog option comes back with every load
}

// Frame.Typ may be a number or a set of side names. Both 9 and [ftLeft,ftBottom] give Left |
// Bottom, and no attribute gives no sides.
TEST(TemplateReader, FrameSidesAsNumberOrAsSet) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(
    <TfrxMemoView Name="Numero" Frame.Typ="9"/>
    <TfrxMemoView Name="Conjunto" Frame.Typ="[ftLeft,ftBottom]"/>
    <TfrxMemoView Name="Nenhum"/>)"));
    EXPECT_EQ(r->findTextObject("Numero")->frame.sides, Frame::Left | Frame::Bottom);
    EXPECT_EQ(r->findTextObject("Conjunto")->frame.sides, Frame::Left | Frame::Bottom);
    EXPECT_EQ(r->findTextObject("Nenhum")->frame.sides, 0);
}

// Asking for a text object by a shape's name throws Invalid class typecast, while an unknown name
// just returns nullptr.
TEST(TemplateReader, FindTextObjectRefusesOtherKinds) {
    TemplateFiles files;
    auto r = files.load(reportXml(R"(
    <TfrxReportSummary Name="ReportSummary1" Top="100" Height="20">
      <TfrxShapeView Name="MemoParcelas" Width="10" Height="10"/>
    </TfrxReportSummary>)"));
    try {
        r->findTextObject("MemoParcelas");
        FAIL() << "a shape is not a text object";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Invalid class typecast");
    }
    EXPECT_EQ(r->findTextObject("Absent"), nullptr);
}

struct TemplateNumberCase {
    const char* name;
    const char* text;
    double expected;
};

class TemplateNumbers : public ::testing::TestWithParam<TemplateNumberCase> {};

TEST_P(TemplateNumbers, AcceptCommaPointAndExponent) {
    // -999 is the fallback that parseNumber returns for text it cannot read, which the NotANumber
    // and Infinity cases expect.
    EXPECT_NEAR(parseNumber(GetParam().text, -999), GetParam().expected, 1e-12);
}

// A decimal point or comma, an exponent and surrounding blanks are accepted. 1e999 overflows to
// infinity and is refused like letters.
INSTANTIATE_TEST_SUITE_P(Reader, TemplateNumbers,
                         ::testing::Values(TemplateNumberCase{"Point", "37.7953", 37.7953},
                                           TemplateNumberCase{"Comma", "3,77953", 3.77953},
                                           TemplateNumberCase{"CommaExponent", "-2,685E-5", -2.685e-5},
                                           TemplateNumberCase{"Blank", "  12 ", 12}, TemplateNumberCase{"NotANumber", "abc", -999},
                                           TemplateNumberCase{"Infinity", "1e999", -999}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct ColorCase {
    const char* name;
    const char* text;
    QColor expected;
};

class TemplateColors : public ::testing::TestWithParam<ColorCase> {};

// The second argument is what a system colour yields and the third is what unreadable text yields.
// The none value gives an invalid QColor.
TEST_P(TemplateColors, ReadInBlueGreenRedOrder) {
    EXPECT_EQ(colorFromValue(GetParam().text, Qt::white, Qt::gray), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reader, TemplateColors,
                         ::testing::Values(ColorCase{"Red", "255", QColor(255, 0, 0)},
                                           ColorCase{"Blue", "16711680", QColor(0, 0, 255)},
                                           ColorCase{"SystemColour", "-16777208", QColor(Qt::white)},
                                           ColorCase{"None", "536870911", QColor()},
                                           ColorCase{"Garbage", "x", QColor(Qt::gray)}),
                         [](const auto& tc) { return std::string(tc.param.name); });
