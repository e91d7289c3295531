// Templates made in other designers: aggregates, filters, deep data bands, stored pictures, frames,
// style tags, highlights, aligned objects, pages that continue, inherited templates and skipped kinds.
#include "helpers.h"
#include "report/error.h"
#include "report/painter.h"
#include "report/reader.h"
#include "report/units.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace report;
using namespace testing_report;

namespace {

// Paper of 210 by 297 with a margin of 10 on each side; the sheet-edge checks further down use
// this left margin of 10 and a right limit of 210 - 10.
const char* kPage =
    R"(PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10")";

// Writes `<ds."field">` with XML entities so it can sit inside a double-quoted attribute;
// q("VALOR") gives &lt;ds.&#34;VALOR&#34;&gt;, which the reader decodes back to <ds."VALOR">.
QString q(const QString& field) {
    return QStringLiteral("&lt;ds.&#34;%1&#34;&gt;").arg(field);
}

// Fixture shared by most tests: `sources` maps a data set name to its rows, and prepare() turns a
// string of bands into a prepared report that reads those rows.
class MadeElsewhere : public ::testing::Test {
protected:
    // The bands are wrapped into a full template page with pageAttrs, and every source in the map
    // is registered under its key before prepare() runs, so a band's DataSet="ds" can find it.
    std::unique_ptr<Report> prepare(const QString& bands, const QString& pageAttrs = kPage) {
        auto r = files.load(reportXml(bands, pageAttrs));
        // The map keeps the shared_ptr; registration is handed the plain pointer.
        for (auto it = sources.cbegin(); it != sources.cend(); ++it) r->registerDataSource(it.key(), it->get());
        r->prepare();
        return r;
    }
    // Customers, their orders and the orders' items in one query, the way a sales view returns them.
    void salesRows() {
        // The expected amounts in these tests, such as 30,30, are written with a comma decimal
        // separator.
        auto ds = std::make_unique<MemoryDataSource>(QStringList{"CLIENTE", "PEDIDO", "ITEM", "VALOR"}, brazil());
        // Totals the tests depend on: Ana's order 1 is 10.1 + 20.2 = 30,30 and her order 2 is
        // 5,05, so her total is 35,35; Bruno's order 3 is 1 + 2 + 3 = 6,00; all six items sum to
        // 41,35 over three orders.
        ds->addRow({"Ana", 1, "Caneta", 10.1});
        ds->addRow({"Ana", 1, "Lápis", 20.2});
        ds->addRow({"Ana", 2, "Borracha", 5.05});
        ds->addRow({"Bruno", 3, "Caderno", 1.0});
        ds->addRow({"Bruno", 3, "Régua", 2.0});
        ds->addRow({"Bruno", 3, "Cola", 3.0});
        // The key "ds" is the name every band below gives as DataSet and DataSetName.
        sources["ds"] = std::move(ds);
    }
    TemplateFiles files;
    QMap<QString, std::shared_ptr<MemoryDataSource>> sources;
};

// Concatenated rather than .arg()-ed: the texts hold formats such as %2.2n.
QString memo(const QString& name, const QString& text, const QString& extra = QString(), int left = 0,
             int width = 300) {
    // Only double quotes are escaped, because the text goes into a double-quoted Text attribute;
    // callers write <, > and & as entities themselves, so [ds."ITEM"] becomes [ds.&#34;ITEM&#34;].
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    // Each memo sits at Top 0 with Height 18 and the given Left and Width; `extra` is pasted raw
    // after Text, so it must already be well-formed attributes.
    return QStringLiteral(R"(<TfrxMemoView Name=")") + name + QStringLiteral(R"(" Left=")") + QString::number(left) +
           QStringLiteral(R"(" Top="0" Width=")") + QString::number(width) + QStringLiteral(R"(" Height="18" Text=")") +
           escaped + QStringLiteral("\" ") + extra + QStringLiteral("/>");
}

// Each band spans Left 0, Width 718, Height 20; only Top varies. `extra` goes inside the opening
// tag and `content` (usually memos) between the tags.
QString band(const QString& cls, const QString& name, int top, const QString& content,
             const QString& extra = QString()) {
    return QLatin1Char('<') + cls + QStringLiteral(R"( Name=")") + name + QStringLiteral(R"(" Left="0" Top=")") +
           QString::number(top) + QStringLiteral(R"(" Width="718" Height="20" )") + extra + QLatin1Char('>') + content +
           QStringLiteral("</") + cls + QLatin1Char('>');
}

// ---- aggregates ----

QString salesBands(const QString& clientFooter) {
    // Nests customer group, order group, master, detail, then the order footer before the customer
    // footer, and a summary. The summary expects SUM over DetailData1 = 41,35, COUNT(DetailData1)
    // = 6 and COUNT(MasterData1) = 3, so the master prints once per order.
    return band("TfrxGroupHeader", "GrupoCliente", 10, memo("Cliente", "Cliente [ds.\"CLIENTE\"]"),
                R"(Condition="ds.&#34;CLIENTE&#34;")") +
           band("TfrxGroupHeader", "GrupoPedido", 40, memo("Pedido", "Pedido [ds.\"PEDIDO\"]"),
                R"(Condition="ds.&#34;PEDIDO&#34;")") +
           band("TfrxMasterData", "MasterData1", 70, memo("Cab", "Itens do pedido"),
                R"(DataSet="ds" DataSetName="ds")") +
           band("TfrxDetailData", "DetailData1", 100, memo("Item", "[ds.\"ITEM\"]"),
                R"(DataSet="ds" DataSetName="ds")") +
           band("TfrxGroupFooter", "RodapePedido", 130,
                memo("SomaPedido", QStringLiteral("Soma do pedido [SUM(%1, DetailData1) #n%2.2n]").arg(q("VALOR")))) +
           band("TfrxGroupFooter", "RodapeCliente", 160, memo("SomaCliente", clientFooter)) +
           band("TfrxReportSummary", "Resumo", 200,
                memo("Geral", QStringLiteral("Geral [SUM(%1, DetailData1) #n%2.2n] em [COUNT(DetailData1)] itens e "
                                             "[COUNT(MasterData1)] pedidos")
                                  .arg(q("VALOR"))));
}

// One customer-footer text with the footer and summary lines it must produce; `name` becomes the
// test's name suffix.
struct AggregateCase {
    const char* name;
    const char* footer;  // the customer's footer text
    QStringList expected;
};

class Aggregates : public MadeElsewhere, public ::testing::WithParamInterface<AggregateCase> {};

// The prefixes keep only the footer and summary lines; group headers such as "Cliente Ana", "Itens
// do pedido" and item rows fall outside them.
TEST_P(Aggregates, CollectEveryRowPrintedSinceTheirBandLastPrinted) {
    salesRows();
    auto r = prepare(salesBands(QString::fromUtf8(GetParam().footer)));
    QStringList got;
    for (const QString& t : allTexts(r->preparedPages()))
        if (t.startsWith("Cliente:") || t.startsWith("Soma") || t.startsWith("Geral") || t.startsWith("Total") ||
            t.startsWith("Acumulado") || t.startsWith("Maior") || t.startsWith("Média"))
            got << t;
    // Order matters: each order's footer must come before its customer's footer, and the summary
    // comes last.
    EXPECT_EQ(got, GetParam().expected);
    // An empty message list shows that every expression in the template was read without
    // complaint.
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, Aggregates,
    ::testing::Values(
        // The customer's total adds both of Ana's orders, not only the last one.
        AggregateCase{"CustomerTotalSpansItsOrders",
                      "Total [SUM(&lt;ds.&#34;VALOR&#34;&gt;, DetailData1) #n%2.2n]",
                      {"Soma do pedido 30,30", "Soma do pedido 5,05", "Total 35,35", "Soma do pedido 6,00",
                       "Total 6,00", "Geral 41,35 em 6 itens e 3 pedidos"}},
        // Flag 2: a running total that no band resets.
        AggregateCase{"RunningTotalWithFlagTwo",
                      "Acumulado [SUM(&lt;ds.&#34;VALOR&#34;&gt;, DetailData1, 2) #n%2.2n]",
                      {"Soma do pedido 30,30", "Soma do pedido 5,05", "Acumulado 35,35", "Soma do pedido 6,00",
                       "Acumulado 41,35", "Geral 41,35 em 6 itens e 3 pedidos"}},
        // Without a band, the data band the footer closes (the master: one row per order).
        AggregateCase{"CountWithoutBandReadsTheFootersOwnDataBand",
                      "Total [COUNT()] pedidos",
                      {"Soma do pedido 30,30", "Soma do pedido 5,05", "Total 2 pedidos", "Soma do pedido 6,00",
                       "Total 1 pedidos", "Geral 41,35 em 6 itens e 3 pedidos"}},
        AggregateCase{
            "MaxAndAverageFollowTheSameRule",
            "Maior [MAX(&lt;ds.&#34;VALOR&#34;&gt;, DetailData1) #n%2.2n] média [AVG(&lt;ds.&#34;VALOR&#34;&gt;, "
            "DetailData1) #n%2.2n]",
            {"Soma do pedido 30,30", "Soma do pedido 5,05", "Maior 20,20 média 11,78", "Soma do pedido 6,00",
             "Maior 3,00 média 2,00", "Geral 41,35 em 6 itens e 3 pedidos"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The master is hidden, so nothing prints but the summary: COUNT without a flag sees none of its
// rows, while flag 1 counts all six and sums them to 41,35.
TEST_F(MadeElsewhere, RowsOfAnInvisibleBandCountOnlyWithFlagOne) {
    salesRows();
    auto r = prepare(band("TfrxMasterData", "MasterData1", 10, memo("Item", "[ds.\"ITEM\"]"),
                          R"(DataSet="ds" DataSetName="ds" Visible="False")") +
                     band("TfrxReportSummary", "Resumo", 200,
                          memo("Geral", QStringLiteral("Visíveis [COUNT(MasterData1)] todos [COUNT(MasterData1, 1)] "
                                                       "soma [SUM(%1, MasterData1, 1) #n%2.2n]")
                                            .arg(q("VALOR")))));
    EXPECT_EQ(allTexts(r->preparedPages()), QStringList{"Visíveis 0 todos 6 soma 41,35"});
}

// ---- band filter ----

struct FilterCase {
    // A Filter attribute value, already entity-escaped, put on the master band.
    const char* name;
    const char* filter;
    QStringList expected;
};

class Filters : public MadeElsewhere, public ::testing::WithParamInterface<FilterCase> {};

// Line# numbers only the rows that pass, so it runs 1, 2, 3 even when later rows are dropped, and
// COUNT and SUM see the same rows.
TEST_P(Filters, SkipRowsAsIfTheDataSetDidNotHoldThem) {
    salesRows();
    auto r = prepare(
        band("TfrxMasterData", "MasterData1", 10, memo("Item", "[Line#] [ds.\"ITEM\"]"),
             QStringLiteral(R"(DataSet="ds" DataSetName="ds" Filter="%1")").arg(QString::fromUtf8(GetParam().filter))) +
        band("TfrxReportSummary", "Resumo", 200,
             memo("Geral",
                  QStringLiteral("[COUNT(MasterData1)] itens [SUM(%1, MasterData1) #n%2.2n]").arg(q("VALOR")))));
    EXPECT_EQ(allTexts(r->preparedPages()), GetParam().expected);
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

// "Amount" keeps 10.1, 20.2 and 5.05 (5.05 > 5) for 35,35; "TextInBrackets" keeps Bruno's 1 + 2 +
// 3 = 6,00; with no passing row only the summary prints, with zeros.
INSTANTIATE_TEST_SUITE_P(MadeElsewhere, Filters,
                         ::testing::Values(FilterCase{"Amount",
                                                      "&lt;ds.&#34;VALOR&#34;&gt; &gt; 5",
                                                      {"1 Caneta", "2 Lápis", "3 Borracha", "3 itens 35,35"}},
                                           FilterCase{"TextInBrackets",
                                                      "[&lt;ds.&#34;CLIENTE&#34;&gt; = 'Bruno']",
                                                      {"1 Caderno", "2 Régua", "3 Cola", "3 itens 6,00"}},
                                           FilterCase{
                                               "NoRowPasses", "&lt;ds.&#34;PEDIDO&#34;&gt; = 9", {"0 itens 0,00"}},
                                           FilterCase{"EmptyFilterKeepsAll",
                                                      "",
                                                      {"1 Caneta", "2 Lápis", "3 Borracha", "4 Caderno", "5 Régua",
                                                       "6 Cola", "6 itens 41,35"}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Order 1 is filtered out of the master, so its group header and its items Caneta and Lápis are
// absent too; orders 2 and 3 print with their own items.
TEST_F(MadeElsewhere, FilteredMasterHandsOnlyItsRowsToTheDetail) {
    salesRows();
    auto r = prepare(
        band("TfrxGroupHeader", "GrupoPedido", 5, memo("Pedido", "Pedido [ds.\"PEDIDO\"]"),
             R"(Condition="ds.&#34;PEDIDO&#34;")") +
        band("TfrxMasterData", "MasterData1", 10, memo("Cab", "Pedido de [ds.\"CLIENTE\"]"),
             R"(DataSet="ds" DataSetName="ds" Filter="&lt;ds.&#34;PEDIDO&#34;&gt; &lt;&gt; 1")") +
        band("TfrxDetailData", "DetailData1", 40, memo("Item", "[ds.\"ITEM\"]"), R"(DataSet="ds" DataSetName="ds")"));
    EXPECT_EQ(allTexts(r->preparedPages()), (QStringList{"Pedido 2", "Pedido de Ana", "Borracha", "Pedido 3",
                                                         "Pedido de Bruno", "Caderno", "Régua", "Cola"}));
}

// Division by zero leaves the filter unusable: all six rows print, and exactly one message names
// the band and the filter.
TEST_F(MadeElsewhere, FilterThatCannotBeReadKeepsTheRowsAndSaysWhy) {
    salesRows();
    auto r = prepare(band("TfrxMasterData", "MasterData1", 10, memo("Item", "[ds.\"ITEM\"]"),
                          R"(DataSet="ds" DataSetName="ds" Filter="&lt;ds.&#34;PEDIDO&#34;&gt; div 0 = 1")"));
    EXPECT_EQ(allTexts(r->preparedPages()).size(), 6);
    ASSERT_EQ(r->messages().size(), 1);
    EXPECT_TRUE(r->messages()[0].startsWith("MasterData1: filter")) << r->messages()[0].toStdString();
}

// ---- data bands of the fourth to sixth level ----

TEST_F(MadeElsewhere, SixLevelsOfDataBandsPrintUnderEachOther) {
    // Each level gets its own source n1 to n6 with one row, except levels 5 and 6, which hold two
    // rows, so the restart of level 6 under each level-5 row shows.
    QString bands;
    // Indexed by level - 1, so level 1 is the master and level 6 the sixth data band.
    const char* classes[] = {"TfrxMasterData", "TfrxDetailData", "TfrxSubdetailData",
                             "TfrxDataBand4",  "TfrxDataBand5",  "TfrxDataBand6"};
    // Bands are stacked 30 apart by Top, in level order, each bound to its own source.
    for (int level = 1; level <= 6; ++level) {
        auto ds = std::make_shared<MemoryDataSource>(QStringList{"N"}, brazil());
        ds->addRow({QStringLiteral("%1a").arg(level)});
        if (level >= 5) ds->addRow({QStringLiteral("%1b").arg(level)});
        const QString name = QStringLiteral("n%1").arg(level);
        sources[name] = ds;
        bands += band(classes[level - 1], QStringLiteral("Band%1").arg(level), level * 30,
                      memo(QStringLiteral("M%1").arg(level), QStringLiteral("[%1.\"N\"]").arg(name)),
                      QStringLiteral(R"(DataSet="%1" DataSetName="%1")").arg(name));
    }
    // A footer closing level 6, counting only the level-6 rows printed since it last printed.
    bands += band("TfrxFooter", "Rodape6", 200, memo("F6", "fim [COUNT(Band6)]"));
    auto r = prepare(bands);
    // Trace: levels 1 to 4 print once; under 5a, level 6 prints 6a and 6b and its footer counts 2;
    // under 5b level 6 starts over and the footer again counts 2.
    EXPECT_EQ(allTexts(r->preparedPages()),
              (QStringList{"1a", "2a", "3a", "4a", "5a", "6a", "6b", "fim 2", "5b", "6a", "6b", "fim 2"}));
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

// B4 has no data set, only RowCount="2", so it prints twice under B2 with no third level between;
// its memo still reads the single row of "a", giving "q x" both times.
TEST_F(MadeElsewhere, FourthLevelWithoutThirdPrintsUnderTheSecond) {
    auto one = std::make_shared<MemoryDataSource>(QStringList{"N"}, brazil());
    one->addRow({"x"});
    sources["a"] = one;
    auto r = prepare(band("TfrxMasterData", "B1", 10, memo("M1", "m"), R"(DataSet="a" DataSetName="a")") +
                     band("TfrxDetailData", "B2", 40, memo("M2", "d"), R"(DataSet="a" DataSetName="a")") +
                     band("TfrxDataBand4", "B4", 70, memo("M4", "q [a.\"N\"]"), R"(RowCount="2")"));
    EXPECT_EQ(allTexts(r->preparedPages()), (QStringList{"m", "d", "q x", "q x"}));
}

// ---- objects a page does not print ----

TEST_F(MadeElsewhere, SkippedObjectKindsAreNamedOncePerTemplate) {
    // One object lies outside any band and five inside the title, the table with nested column,
    // row and cell. Each yields a single message with its name, kind and class, while the title's
    // memo still prints.
    auto r = prepare(R"(<TfrxChartView Name="Grafico" Left="0" Top="0" Width="100" Height="100"/>)" +
                     band("TfrxReportTitle", "Titulo", 0,
                          memo("T", "Título [TotalPages#]") +
                              R"(<TfrxCrossView Name="Cruzada" Left="0" Top="0" Width="10" Height="10"/>
                                 <TfrxSubreport Name="Sub1" Left="0" Top="0" Width="10" Height="10" Page="Page2"/>
                                 <TfrxRichView Name="Rico" Left="0" Top="0" Width="10" Height="10"/>
                                 <TfrxOLEView Name="Ole1" Left="0" Top="0" Width="10" Height="10"/>
                                 <TfrxTableObject Name="Tabela"><TfrxTableColumn Name="C1"/><TfrxTableRow Name="R1"><TfrxTableCell Name="Cel"/></TfrxTableRow></TfrxTableObject>)"));
    EXPECT_EQ(r->messages(),
              (QStringList{
                  "Grafico: chart (TfrxChartView) is not printed", "Cruzada: cross-tab (TfrxCrossView) is not printed",
                  "Sub1: subreport (TfrxSubreport) is not printed", "Rico: rich text (TfrxRichView) is not printed",
                  "Ole1: OLE object (TfrxOLEView) is not printed", "Tabela: table (TfrxTableObject) is not printed"}));
    EXPECT_EQ(allTexts(r->preparedPages()), QStringList{"Título 1"});
    // Preparing the same report again must not add the messages a second time.
    r->prepare();  // again: the same messages, each once
    EXPECT_EQ(r->messages().size(), 6);
}

// ---- highlight ----

TEST_F(MadeElsewhere, HighlightShadesAlternateRowsAndChangesTheFont) {
    // Rows where Line# is even take the highlight's fill, bold style and font colour; odd rows
    // keep the memo's own fill and default colour.
    salesRows();
    auto r = prepare(
        band("TfrxMasterData", "MasterData1", 10,
             memo("Item", "[ds.\"ITEM\"]",
                  R"(Fill.BackColor="16777215" Highlight.Condition="&lt;Line#&gt; mod 2 = 0" )"
                  R"(Highlight.Fill.BackColor="15790320" Highlight.Font.Style="1" Highlight.Font.Color="255")"),
             R"(DataSet="ds" DataSetName="ds")") +
        band(
            "TfrxReportSummary", "Resumo", 200,
            memo(
                "Caro", "caro",
                R"(Highlight.Condition="[SUM(&lt;ds.&#34;VALOR&#34;&gt;, MasterData1) &gt; 40]" Highlight.Color="255")")));
    // Seven texts: the six item rows followed by the summary memo "caro", whose condition holds
    // because 41,35 is over 40.
    const auto items = r->preparedPages()[0].texts();
    ASSERT_EQ(items.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool even = (i + 1) % 2 == 0;
        EXPECT_EQ(items[size_t(i)]->fill, even ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
        EXPECT_EQ(items[size_t(i)]->font.bold(), even);
        EXPECT_EQ(items[size_t(i)]->color, even ? QColor(Qt::red) : QColor(Qt::black));
    }
    EXPECT_EQ(items[6]->fill, QColor(Qt::red));  // the total passes 40
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
}

// ---- style tags ----

TEST_F(MadeElsewhere, StyleTagsChangeTheStyleAndAreNotPrinted) {
    // The Html memo mixes bold, a red font, nested italic and underline, an expression inside a
    // tag, and an escaped &lt;x&gt; that must survive as literal text; the Plain memo has the same
    // kind of tags without AllowHTMLTags.
    auto r = prepare(band("TfrxReportTitle", "Titulo", 0,
                          memo("Html",
                               "&lt;b&gt;Total:&lt;/b&gt; &lt;font color=&#34;#FF0000&#34;&gt;R$ "
                               "[2+3]&lt;/font&gt; &lt;i&gt;&lt;u&gt;pago&lt;/u&gt;&lt;/i&gt; &amp;lt;x&amp;gt;",
                               R"(AllowHTMLTags="True")") +
                              memo("Plain", "&lt;b&gt;literal&lt;/b&gt;", QString(), 300)));
    const PreparedPage& page = r->preparedPages()[0];
    const TextItem* html = page.findObject("Html");
    ASSERT_NE(html, nullptr);
    // Tags are removed and [2+3] is evaluated to 5; the doubly escaped &amp;lt;x&amp;gt; comes out
    // as the printed <x>.
    EXPECT_EQ(html->text, "Total: R$ 5 pago <x>");
    // Only styled spans form runs: the bold "Total:", the red "R$ 5" and the italic, underlined
    // "pago"; the plain spaces between them make none.
    ASSERT_EQ(html->runs.size(), 3u);
    EXPECT_TRUE(html->runs[0].bold);
    EXPECT_EQ(html->text.mid(html->runs[0].start, html->runs[0].length), "Total:");
    EXPECT_EQ(html->runs[1].color, QColor(Qt::red));
    EXPECT_EQ(html->text.mid(html->runs[1].start, html->runs[1].length), "R$ 5");
    EXPECT_TRUE(html->runs[2].italic && html->runs[2].underline);
    // Without AllowHTMLTags the tags are the text.
    EXPECT_EQ(page.findObject("Plain")->text, "<b>literal</b>");
}

// ---- Align ----

struct AlignCase {
    // Memo elements built with the M macro and placed one after another.
    const char* name;
    const char* objects;  // memos in a band 400 wide, 40 high
    QList<QRectF> expected;
};

// These cases only read the template and compare object rectangles; nothing is prepared, so no
// fixture is needed.
class Aligns : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Aligns, PlaceObjectsInTheRoomTheBandLeaves) {
    const QString xml = reportXml(
        QStringLiteral(
            R"(<TfrxMasterData Name="B" Left="0" Top="0" Width="400" Height="40" RowCount="1">%1</TfrxMasterData>)")
            .arg(QString::fromUtf8(GetParam().objects)),
        kPage);
    // Alignment is already applied when the template is read, which is why band 0's objects can be
    // compared directly.
    const ReportTemplate t = TemplateReader::readData(xml.toUtf8(), "align.fr3");
    const auto& objects = t.pages[0]->bands[0]->objects;
    ASSERT_EQ(objects.size(), size_t(GetParam().expected.size()));
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->rect(), GetParam().expected[qsizetype(i)]) << i;
}

// Builds one memo element as a string literal; #l and the other parameters turn the numbers into
// attribute text, and adjacent cases concatenate at compile time.
#define M(name, align, l, t, w, h)                                                                                     \
    "<TfrxMemoView Name=\"" name "\" Align=\"" align "\" Left=\"" #l "\" Top=\"" #t "\" Width=\"" #w "\" Height=\"" #h \
    "\"/>"

// Worked cases: in a band 400 by 40, baRight puts a 40-wide object at 400 - 40 = 360 and the next
// 60-wide one at 300; baCenter puts 100 wide at (400 - 100) / 2 = 150; baBottom puts height 10 at
// 40 - 10 = 30; baClient takes 400 - 50 - 70 = 280 starting at 50. Alignment replaces the given
// Left, or Top for baTop.
INSTANTIATE_TEST_SUITE_P(
    MadeElsewhere, Aligns,
    ::testing::Values(
        AlignCase{"LeftStacksFromTheLeft",
                  M("a", "baLeft", 100, 5, 50, 10) M("b", "baLeft", 7, 5, 30, 10),
                  {QRectF(0, 5, 50, 10), QRectF(50, 5, 30, 10)}},
        AlignCase{"RightStacksFromTheRight",
                  M("a", "baRight", 0, 0, 40, 10) M("b", "baRight", 0, 0, 60, 10),
                  {QRectF(360, 0, 40, 10), QRectF(300, 0, 60, 10)}},
        AlignCase{"CenterAndWidth",
                  M("a", "baCenter", 0, 3, 100, 10) M("b", "baWidth", 50, 20, 10, 10),
                  {QRectF(150, 3, 100, 10), QRectF(0, 20, 400, 10)}},
        AlignCase{"BottomSitsOnTheBandsBottom", M("a", "baBottom", 20, 0, 100, 10), {QRectF(20, 30, 100, 10)}},
        AlignCase{"ClientTakesWhatIsLeft",
                  M("a", "baLeft", 0, 0, 50, 40) M("b", "baRight", 0, 0, 70, 40) M("c", "baClient", 9, 9, 1, 1),
                  {QRectF(0, 0, 50, 40), QRectF(330, 0, 70, 40), QRectF(50, 0, 280, 40)}},
        AlignCase{"NoneKeepsItsPlace", M("a", "baNone", 12, 13, 14, 15), {QRectF(12, 13, 14, 15)}},
        // A designer's grid: captions over values, each row starting again from the band's side.
        AlignCase{"LeftKeepsEachRowOfAGrid",
                  M("a", "baLeft", 0, 0, 100, 20) M("b", "baLeft", 100, 0, 120, 20) M("c", "baLeft", 0, 20, 100, 20)
                      M("d", "baLeft", 100, 20, 120, 20),
                  {QRectF(0, 0, 100, 20), QRectF(100, 0, 120, 20), QRectF(0, 20, 100, 20), QRectF(100, 20, 120, 20)}},
        AlignCase{"RightKeepsEachRowOfAGrid",
                  M("a", "baRight", 0, 0, 40, 20) M("b", "baRight", 0, 20, 60, 20) M("c", "baRight", 0, 20, 30, 20),
                  {QRectF(360, 0, 40, 20), QRectF(340, 20, 60, 20), QRectF(310, 20, 30, 20)}},
        // Touching rows share nothing; an object across two rows stands after both.
        AlignCase{"LeftAcrossTwoRowsStandsAfterBoth",
                  M("a", "baLeft", 0, 0, 100, 20) M("b", "baLeft", 0, 20, 150, 20) M("c", "baLeft", 0, 0, 50, 40),
                  {QRectF(0, 0, 100, 20), QRectF(0, 20, 150, 20), QRectF(150, 0, 50, 40)}},
        AlignCase{"TopKeepsEachColumn",
                  M("a", "baTop", 0, 30, 100, 10) M("b", "baTop", 200, 30, 100, 10) M("c", "baTop", 0, 30, 100, 10),
                  {QRectF(0, 0, 100, 10), QRectF(200, 0, 100, 10), QRectF(0, 10, 100, 10)}}),
    [](const auto& param) { return std::string(param.param.name); });

#undef M

// A master/detail list made elsewhere: two rows of left-aligned captions in its header. Every caption
// must stay on the sheet, in the column the designer drew it.
TEST_F(MadeElsewhere, LeftAlignedCaptionsInTwoRowsStayOnTheSheet) {
    // Eight left-aligned captions, 175 wide, in two rows of four; 4 × 175 = 700 fits in the
    // header's width of 718.
    QString captions;
    const char* names[2][4] = {{"Order", "Customer", "Company", "Ship Date"}, {"Item", "Quantity", "Price", "Amount"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            captions +=
                QStringLiteral(
                    R"(<TfrxMemoView Name="C%1%2" Align="baLeft" Left="%3" Top="%4" Width="175" Height="20" Text="%5"/>)")
                    .arg(row)
                    .arg(col)
                    .arg(col * 175)
                    .arg(row * 20)
                    .arg(QLatin1String(names[row][col]));
    auto r =
        prepare(R"(<TfrxHeader Name="Header1" Left="0" Top="0" Width="718" Height="40">)" + captions + "</TfrxHeader>" +
                band("TfrxMasterData", "MasterData1", 60, memo("Linha", "linha"), R"(RowCount="1")"));
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const PreparedPage& page = r->preparedPages()[0];
    // The page's left margin; a caption drawn at Left 525 must land 525 past it, 3 × 175 = 525.
    const double left = mmToPx(10);
    // No text may pass the right margin at 210 - 10, allowing half a unit for rounding.
    for (const TextItem* t : page.texts()) EXPECT_LE(t->rect.right(), mmToPx(210 - 10) + 0.5) << t->text.toStdString();
    ASSERT_NE(page.findText("Ship Date"), nullptr);
    EXPECT_NEAR(page.findText("Ship Date")->rect.left(), left + 525, 1e-6);
    EXPECT_NEAR(page.findText("Item")->rect.left(), left, 1e-6);
    EXPECT_NEAR(page.findText("Amount")->rect.left(), left + 525, 1e-6);
    EXPECT_NEAR(page.findText("Amount")->rect.top(), page.findText("Ship Date")->rect.top() + 20, 1e-6);
}

// ---- pages ----

TEST_F(MadeElsewhere, PageMarkedPrintOnPreviousPageContinuesTheLastSheet) {
    // Page 2 is marked to print on the previous sheet; %1 puts the same paper attributes on all
    // three pages, since arg() fills every %1.
    const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">
  <TfrxReportPage Name="Page1" %1>
    <TfrxReportTitle Name="T1" Left="0" Top="0" Width="718" Height="20"><TfrxMemoView Name="A" Left="0" Top="0" Width="200" Height="18" Text="Primeira"/></TfrxReportTitle>
    <TfrxPageFooter Name="F1" Left="0" Top="200" Width="718" Height="20"><TfrxMemoView Name="P" Left="0" Top="0" Width="200" Height="18" Text="Folha [Page#]"/></TfrxPageFooter>
  </TfrxReportPage>
  <TfrxReportPage Name="Page2" PrintOnPreviousPage="True" %1>
    <TfrxReportTitle Name="T2" Left="0" Top="0" Width="718" Height="20"><TfrxMemoView Name="B" Left="0" Top="0" Width="200" Height="18" Text="Segunda"/></TfrxReportTitle>
  </TfrxReportPage>
  <TfrxReportPage Name="Page3" %1>
    <TfrxReportTitle Name="T3" Left="0" Top="0" Width="718" Height="20"><TfrxMemoView Name="C" Left="0" Top="0" Width="200" Height="18" Text="Terceira"/></TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)")
                            .arg(QString::fromLatin1(kPage));
    // The XML is a whole report, not bands, so it is loaded directly rather than through
    // prepare().
    auto r = files.load(xml);
    r->prepare();
    const PreparedPages& pages = r->preparedPages();
    ASSERT_EQ(pages.size(), 2u);
    // Two sheets: "Segunda" continues sheet one, with page 1's footer still closing it; page 3
    // starts a new sheet that has no footer of its own.
    EXPECT_EQ(texts(pages[0]), (QStringList{"Primeira", "Segunda", "Folha 1"}));
    // Page 2's title starts just under page 1's title, 20 below the top margin, and not at the top
    // of a fresh sheet.
    EXPECT_NEAR(pages[0].findText("Segunda")->rect.top(), mmToPx(10) + 20, 1e-6);
    EXPECT_EQ(texts(pages[1]), QStringList{"Terceira"});
}

// ---- inherited templates ----

const char* kParent = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">
  <Datasets><item DataSet="ds" DataSetName="ds"/></Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxReportTitle Name="Titulo" Left="0" Top="0" Width="718" Height="20">
      <TfrxMemoView Name="Empresa" Left="0" Top="0" Width="200" Height="18" Text="Loja Base" Font.Style="1"/>
      <TfrxMemoView Name="Data" Left="400" Top="0" Width="200" Height="18" Text="Emitido"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)";

// Overrides Empresa's text only, adds a memo to the parent's title and adds a summary band;
// elements are matched by Name against the parent.
const char* kChild = R"(<?xml version="1.0" encoding="utf-8"?>
<inherited ParentReport="Base.fr3">
  <TfrxReportPage Name="Page1">
    <TfrxReportTitle Name="Titulo">
      <TfrxMemoView Name="Empresa" Text="Loja Filha"/>
      <TfrxMemoView Name="Novo" Left="0" Top="20" Width="200" Height="18" Text="Acrescentado"/>
    </TfrxReportTitle>
    <TfrxReportSummary Name="Resumo" Left="0" Top="100" Width="718" Height="20">
      <TfrxMemoView Name="Fim" Left="0" Top="0" Width="200" Height="18" Text="Fim"/>
    </TfrxReportSummary>
  </TfrxReportPage>
</inherited>)";

// The parent is a Windows path in capitals, and the memo is named alone without its page or band;
// the chain test passes only if the loader gets a name that matches "Filho.fr3" ignoring case.
const char* kGrandchild = R"(<?xml version="1.0" encoding="utf-8"?>
<inherited ParentReport="C:\Relatorios\FILHO.FR3">
  <TfrxMemoView Name="Data" Text="Emitido hoje"/>
</inherited>)";

// Returns a loader that holds its own copy of the files and matches names ignoring case; an
// unknown name gives nullopt, which the reader reports as a parent not found.
ParentLoader loaderOf(const QHash<QString, QByteArray>& files) {
    return [files](const QString& name) -> std::optional<QByteArray> {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        return std::nullopt;
    };
}

// The title holds three objects: Empresa and Data from the parent, then Novo appended; the changed
// memo keeps its parent's bold font and width, and the data set list comes from the parent.
TEST(InheritedTemplates, ChildChangesTheParentByNameAndAddsItsOwn) {
    const ReportTemplate t = TemplateReader::readData(kChild, "Filho.fr3", loaderOf({{"Base.fr3", kParent}}));
    ASSERT_EQ(t.pages.size(), 1u);
    const Page& page = *t.pages[0];
    EXPECT_DOUBLE_EQ(page.paperWidth, 210);
    ASSERT_EQ(page.bands.size(), 2u);
    const Band& title = *page.bands[0];
    ASSERT_EQ(title.objects.size(), 3u);
    const auto& empresa = static_cast<const TextObject&>(*title.objects[0]);
    EXPECT_EQ(empresa.text(), "Loja Filha");
    EXPECT_TRUE(empresa.font.bold());      // kept from the parent
    EXPECT_DOUBLE_EQ(empresa.width, 200);  // kept from the parent
    EXPECT_EQ(static_cast<const TextObject&>(*title.objects[2]).text(), "Acrescentado");
    EXPECT_EQ(page.bands[1]->name, "Resumo");
    EXPECT_EQ(t.dataSetNames, QStringList{"ds"});
}

// Grandchild to child to parent: the grandchild's change to Data applies on top of the child's
// result, and Data keeps the parent's Left of 400.
TEST(InheritedTemplates, ChainsApplyEachChildInTurn) {
    const ReportTemplate t =
        TemplateReader::readData(kGrandchild, "Neto.fr3", loaderOf({{"Base.fr3", kParent}, {"Filho.fr3", kChild}}));
    const Band& title = *t.pages[0]->bands[0];
    EXPECT_EQ(static_cast<const TextObject&>(*title.objects[0]).text(), "Loja Filha");
    EXPECT_EQ(static_cast<const TextObject&>(*title.objects[1]).text(), "Emitido hoje");
    EXPECT_DOUBLE_EQ(title.objects[1]->left, 400);
}

// A set of files where A.fr3 is read first, and the exact error text expected.
struct BrokenChain {
    const char* name;
    QHash<QString, QByteArray> files;
    const char* expected;
};

class BrokenChains : public ::testing::TestWithParam<BrokenChain> {};

// Reaching FAIL means readData returned without throwing; any Error is compared by its full text.
TEST_P(BrokenChains, AreAClearErrorNamingTheFile) {
    try {
        TemplateReader::readData(GetParam().files.value("A.fr3"), "A.fr3", loaderOf(GetParam().files));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(GetParam().expected));
    }
}

// Loops are found ignoring case, so a.FR3 closes the loop back to A.fr3; the error names the file
// at which the loop closes and the full chain that leads to it.
INSTANTIATE_TEST_SUITE_P(MadeElsewhere, BrokenChains,
                         ::testing::Values(BrokenChain{"MissingParent",
                                                       {{"A.fr3", R"(<inherited ParentReport="Sumido.fr3"/>)"}},
                                                       "A.fr3: parent template Sumido.fr3 not found"},
                                           BrokenChain{
                                               "LoopOfTwo",
                                               {{"A.fr3", R"(<inherited ParentReport="B.fr3"/>)"},
                                                {"B.fr3", R"(<inherited ParentReport="a.FR3"/>)"}},
                                               "B.fr3: inherited templates form a loop (A.fr3 → B.fr3 → a.FR3)"},
                                           BrokenChain{"ItsOwnParent",
                                                       {{"A.fr3", R"(<inherited ParentReport="A.fr3"/>)"}},
                                                       "A.fr3: inherited templates form a loop (A.fr3 → A.fr3)"},
                                           BrokenChain{"NoParentNamed",
                                                       {{"A.fr3", R"(<inherited/>)"}},
                                                       "A.fr3: the inherited template names no parent"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Loaded from a file, the child finds Base.fr3 beside it; the printed order is the parent's title
// objects, the added memo, then the summary.
TEST(InheritedTemplates, FileFindsItsParentInItsOwnFolder) {
    TemplateFiles files;
    files.write("Base.fr3", kParent);
    Report r;
    r.loadFromFile(files.write("Filho.fr3", kChild));
    r.prepare();
    EXPECT_EQ(allTexts(r.preparedPages()), (QStringList{"Loja Filha", "Emitido", "Acrescentado", "Fim"}));
    // Without its parent the child is an error that names it, and the report stays usable.
    TemplateFiles alone;
    Report orphan;
    // Loading the child with no parent file next to it must throw the reader's Error.
    EXPECT_THROW(orphan.loadFromFile(alone.write("Filho.fr3", kChild)), Error);
}

}  // namespace
