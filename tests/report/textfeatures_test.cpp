// What templates made elsewhere ask of their texts and pages beyond the basics: turned texts, their
// own line spacing, first-line indents, ruled lines, text past its box, page numbers per group.
#include "helpers.h"
#include "report/painter.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using namespace report;
using namespace testing_report;

namespace {

// A 100 x 100 mm sheet without margins: page pixels are image pixels.
const char* kTextPage =
    R"(PaperWidth="100" PaperHeight="100" PaperSize="256" LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0")";

QString title(const QString& objects, const QString& bandAttributes = QString()) {
    return QStringLiteral(
               R"(<TfrxReportTitle Name="Titulo" Left="0" Top="0" Width="378" Height="360" %2>%1</TfrxReportTitle>)")
        .arg(objects, bandAttributes);
}

QImage painted(const PreparedPage& page) {
    QImage image(page.sizePx().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPageScaled(p, page, 1.0);
    p.end();
    return image;
}

// The smallest rectangle holding every dark pixel of `area`.
QRect ink(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

class TextFeatures : public ::testing::Test {
protected:
    std::unique_ptr<Report> prepare(const QString& objects, const QString& bandAttributes = QString()) {
        auto r = files.load(reportXml(title(objects, bandAttributes), kTextPage));
        r->prepare();
        return r;
    }
    TemplateFiles files;
};

// ---- Rotation ----

struct TurnCase {
    const char* name;
    int rotation;
    bool tall;         // the ink runs along the box's height
    bool inLowerHalf;  // where the start of a text aligned top-left ends up in a 40 x 200 box
};

class Turned : public TextFeatures, public ::testing::WithParamInterface<TurnCase> {};

// "AB" at the top left of a box 40 wide and 200 tall. Unturned, it sits across the top. Turned a
// quarter counter-clockwise, the text's top-left corner is the box's bottom-left: the letters climb up
// from the bottom. Three quarters: they run down from the top right. Half a turn: upside down at the
// bottom right.
TEST_P(Turned, DrawsTheTextTurnedInItsBox) {
    const TurnCase& c = GetParam();
    auto r = prepare(
        QStringLiteral(
            R"(<TfrxMemoView Name="Giro" Left="20" Top="20" Width="40" Height="200" Font.Height="-24" Rotation="%1" Text="ABCDEF"/>)")
            .arg(c.rotation));
    ASSERT_EQ(r->preparedPages().size(), 1u);
    EXPECT_TRUE(r->diagnostics().isEmpty()) << r->diagnostics().join('\n').toStdString();
    const QRect box(20, 20, 40, 200);
    const QRect drawn = ink(painted(r->preparedPages()[0]), box);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(box.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    if (c.tall)
        EXPECT_GT(drawn.height(), 2 * drawn.width());
    else
        EXPECT_LT(drawn.height(), 40);
    EXPECT_EQ(drawn.center().y() > box.center().y(), c.inLowerHalf);
}

INSTANTIATE_TEST_SUITE_P(Rotations, Turned,
                         ::testing::Values(TurnCase{"None", 0, false, false}, TurnCase{"Quarter", 90, true, true},
                                           TurnCase{"Half", 180, false, true},
                                           TurnCase{"ThreeQuarters", 270, true, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& c) { return std::string(c.param.name); });

// A turned text keeps its box: it runs along the height instead of stretching the band.
TEST_F(TextFeatures, AQuarterTurnedTextDoesNotStretchItsBand) {
    auto r = prepare(
        R"(<TfrxMemoView Name="Giro" Left="0" Top="0" Width="20" Height="100" Rotation="90" StretchMode="smActualHeight" Text="uma frase que não cabe em vinte pixels de largura"/>)",
        R"(Stretched="True")");
    const TextItem* t = r->preparedPages()[0].findObject("Giro");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rotation, 90);
    EXPECT_EQ(t->rect, QRectF(0, 0, 20, 100));
}

// ---- LineSpacing and ParagraphGap ----

// Three lines of text in a band that stretches: each pixel of line spacing adds a pixel between each
// two lines, so 13 against 3 makes the text 2 x 10 = 20 px taller.
TEST_F(TextFeatures, LineSpacingMovesTheLinesApart) {
    auto r = prepare(
        R"(<TfrxMemoView Name="Junto" Left="0" Top="0" Width="150" Height="10" StretchMode="smActualHeight" LineSpacing="3" Text="um&#13;&#10;dois&#13;&#10;três"/>
           <TfrxMemoView Name="Solto" Left="200" Top="0" Width="150" Height="10" StretchMode="smActualHeight" LineSpacing="13" Text="um&#13;&#10;dois&#13;&#10;três"/>)",
        R"(Stretched="True")");
    const PreparedPage& page = r->preparedPages()[0];
    const double together = page.findObject("Junto")->rect.height();
    const double apart = page.findObject("Solto")->rect.height();
    EXPECT_NEAR(apart - together, 20, 0.01);
    // And the drawn lines stand as far apart: the ink of the spaced text is 20 px taller.
    const QImage image = painted(page);
    const QRect a = ink(image, QRect(0, 0, 150, 150)), b = ink(image, QRect(200, 0, 150, 150));
    EXPECT_NEAR(b.height() - a.height(), 20, 1);
}

// The first line of each paragraph starts ParagraphGap pixels further right; the others do not.
TEST_F(TextFeatures, ParagraphGapIndentsTheFirstLineOfEachParagraph) {
    auto r = prepare(
        R"(<TfrxMemoView Name="Sem" Left="0" Top="0" Width="300" Height="20" Font.Height="-16" Text="Primeira"/>
           <TfrxMemoView Name="Com" Left="0" Top="40" Width="300" Height="20" Font.Height="-16" ParagraphGap="50" Text="Primeira"/>
           <TfrxMemoView Name="Duas" Left="0" Top="80" Width="300" Height="40" Font.Height="-16" ParagraphGap="50" Text="Primeira&#13;&#10;Segunda"/>)");
    const QImage image = painted(r->preparedPages()[0]);
    const QRect plain = ink(image, QRect(0, 0, 378, 20)), indented = ink(image, QRect(0, 40, 378, 20));
    EXPECT_NEAR(indented.left() - plain.left(), 50, 1);
    // Both lines of the second memo are first lines of their paragraphs.
    const QRect first = ink(image, QRect(0, 80, 378, 18)), second = ink(image, QRect(0, 100, 378, 20));
    EXPECT_NEAR(first.left(), indented.left(), 1);
    EXPECT_NEAR(second.left(), indented.left(), 1);
}

// ---- Underlines ----

// A box to be filled in by hand: a rule under every line the box can hold, down to its bottom, in
// the frame's colour, even with no text at all.
TEST_F(TextFeatures, UnderlinesRuleTheBoxDownToItsBottom) {
    auto r = prepare(
        R"(<TfrxMemoView Name="Obs" Left="10" Top="10" Width="200" Height="100" Font.Height="-13" Underlines="True" Frame.Color="255" Text=""/>)");
    const QImage image = painted(r->preparedPages()[0]);
    int rules = 0;
    bool inRule = false;
    for (int y = 10; y < 110; ++y) {
        const QColor c = image.pixelColor(110, y);
        const bool red = c.red() - c.green() > 60;  // a rule between two rows of pixels draws pink in both
        if (red && !inRule) ++rules;
        inRule = red;
    }
    // A 10-point line is about 16 px tall: six or so rules fit in 100 px less the padding.
    EXPECT_GE(rules, 5);
    EXPECT_LE(rules, 7);
}

// ---- Clipped ----

struct ClipCase {
    const char* name;
    const char* attribute;
    bool pastTheBox;
};

class Clipping : public TextFeatures, public ::testing::WithParamInterface<ClipCase> {};

// A long line without wrapping in a box 60 px wide: cut at the box unless the template says it is not.
TEST_P(Clipping, TextPastTheBoxPrintsOnlyWhenNotClipped) {
    auto r = prepare(
        QStringLiteral(
            R"(<TfrxMemoView Name="Longo" Left="10" Top="10" Width="60" Height="20" WordWrap="False" %1 Text="um texto bem mais largo que a caixa"/>)")
            .arg(QLatin1String(GetParam().attribute)));
    const QRect drawn = ink(painted(r->preparedPages()[0]), QRect(0, 0, 378, 40));
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.right() > 75, GetParam().pastTheBox) << drawn.right();
}

INSTANTIATE_TEST_SUITE_P(Modes, Clipping,
                         ::testing::Values(ClipCase{"ByDefault", "", false},
                                           ClipCase{"Clipped", R"(Clipped="True")", false},
                                           ClipCase{"NotClipped", R"(Clipped="False")", true}),
                         [](const ::testing::TestParamInfo<ClipCase>& c) { return std::string(c.param.name); });

// ---- ResetPageNumbers ----

// Two documents in one print, each starting its own sheet: with ResetPageNumbers each is numbered on
// its own ("Página 1 de 2", "Página 2 de 2", then "Página 1 de 3"...); without it they count on.
struct NumberingCase {
    const char* name;
    const char* attribute;
    QStringList footers;
};

class PageNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(PageNumbering, FollowsTheGroups) {
    TemplateFiles files;
    // A 100 mm sheet is 378 px; less its 20 px footer, 16 rows of 20 px fit under a document's heading
    // and 17 on the sheets after: 20 items take two sheets, 40 take three.
    auto ds = documentRows({20, 40});
    auto r = files.load(reportXml(QStringLiteral(R"(
    <TfrxGroupHeader Name="GroupHeader1" Top="0" Height="20" StartNewPage="True" %1 Condition="ds.&#34;ID_NFVENDA&#34;">
      <TfrxMemoView Name="Doc" Width="300" Height="18" Text="Pedido [ds.&#34;ID_NFVENDA&#34;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="ds">
      <TfrxMemoView Name="Item" Width="300" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Top="100" Height="20">
      <TfrxMemoView Name="Pagina" Width="300" Height="18" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>)")
                                      .arg(QLatin1String(GetParam().attribute)),
                                  kTextPage));
    r->registerDataSource("ds", ds.get());
    r->prepare();
    QStringList footers;
    for (const PreparedPage& page : r->preparedPages()) footers << page.findObject("Pagina")->text;
    EXPECT_EQ(footers, GetParam().footers);
    EXPECT_TRUE(r->diagnostics().isEmpty()) << r->diagnostics().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groups, PageNumbering,
                         ::testing::Values(NumberingCase{"CountingOn",
                                                         "",
                                                         {"Página 1 de 5", "Página 2 de 5", "Página 3 de 5",
                                                          "Página 4 de 5", "Página 5 de 5"}},
                                           NumberingCase{"ResetPerDocument",
                                                         R"(ResetPageNumbers="True")",
                                                         {"Página 1 de 2", "Página 2 de 2", "Página 1 de 3",
                                                          "Página 2 de 3", "Página 3 de 3"}}),
                         [](const ::testing::TestParamInfo<NumberingCase>& c) { return std::string(c.param.name); });

}  // namespace
