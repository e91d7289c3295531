/*
 * Loads the report layout kept in the source tree, prepares it with in-memory rows shaped like the
 * sales and shop queries, and checks what lands on the prepared pages. sale builds one row per
 * item and repeats the sale's header columns on every row; shop builds the single shop row. The
 * fixture's load sets the pt_BR locale, registers both sources under the names the layout reads
 * and loads the file. Each test then prepares the report and searches the pages by text or by
 * object name. The last test only paints the first sheet into a PNG for a person to look at.
 */
#include "helpers.h"
#include "report/painter.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QPainter>

using namespace report;
using namespace testing_report;

namespace {

// The build supplies VESTREL_SOURCE_DIR, so the path is fixed when the tests are compiled.
const QString kLayout = QStringLiteral(VESTREL_SOURCE_DIR "/rel/fRelPadrao.fr3");

// The sales query's columns that the built-in layout reads, one row per item.
std::unique_ptr<MemoryDataSource> sale(qint64 nfNumero, int items) {
    auto s = std::make_unique<MemoryDataSource>(
        QStringList{"ID_NFVENDA", "NF_NUMERO",  "NF_MODELO",          "DT_EMISSAO",       "NOME1",     "DT_VENCTO",
                    "DESCRICAO2", "DESCONTO",   "VLR_TOTALNOTAJUROS", "nomeCLi",          "cgc",       "residcli",
                    "celcli",     "endcliente", "cidcliente",         "ID_IDENTIFICADOR", "PROD_SERV", "QTD_ITEM",
                    "VLR_UNIT",   "VLR_TOTAL"},
        brazil());
    // Item i gets identifier 700 + i, quantity 2i and line total 24.6 × i. With three items, the
    // third line reads 73,80.
    for (int i = 1; i <= items; ++i)
        s->addRow({qint64(5012),
                   nfNumero,
                   QString("55"),
                   QDate(2023, 12, 14),
                   QString("Carlos Vendedor"),
                   QDate(2024, 1, 14),
                   QString("30/60 dias"),
                   5.0,
                   1229.5,
                   QString("Maria das Dores"),
                   QString("123.456.789-09"),
                   QString("(11) 3333-4444"),
                   QString("(11) 99999-0000"),
                   QString("Rua das Flores, 10"),
                   QString("Campinas - SP"),
                   qint64(700 + i),
                   QString("Parafuso sextavado %1").arg(i),
                   2.0 * i,
                   12.3,
                   24.6 * i});
    return s;
}

std::unique_ptr<MemoryDataSource> shop() {
    auto s = std::make_unique<MemoryDataSource>(
        QStringList{"NOME", "ENDERECO", "CIDADE", "CGC", "COMERCIAL", "CELULAR", "EMAIL", "CONTEUDO"}, brazil());
    s->addRow({QString("Ferragens Bela Vista"), QString("Av. Brasil - , 100 - Centro"), QString("Campinas - SP"),
               QString("CNPJ: 00.000.000/0001-00"), QString("(19)32221111"), QString("(19)988887777"),
               QString("loja@example.com"), QString("Obrigado pela preferência!")});
    return s;
}

class BuiltInLayout : public ::testing::Test {
protected:
    std::unique_ptr<Report> load(MemoryDataSource* items) {
        auto r = std::make_unique<Report>();
        r->setLocale(brazil());
        // The report is handed only a raw pointer. In every test the caller's unique_ptr owns the
        // rows and is declared before the report, so it is destroyed after the report.
        r->registerDataSource("fRelNfSaida", items);
        r->registerDataSource("fRelDbEmitente", emitente.get());
        r->loadFromFile(kLayout);
        return r;
    }
    // A fresh shop source for each test. The fixture owns it, so it stays alive for every report
    // the test loads.
    std::unique_ptr<MemoryDataSource> emitente = shop();
};

TEST_F(BuiltInLayout, ShowsTheShopTheClientTheItemsAndTheFooter) {
    auto items = sale(0, 3);
    auto r = load(items.get());
    Page* page = r->findPage("Page1");
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->paperWidth, 210);
    EXPECT_DOUBLE_EQ(page->paperHeight, 145);
    EXPECT_DOUBLE_EQ(page->leftMargin, 4);
    EXPECT_EQ(r->printOptions().printer, "Default");
    r->prepare();
    EXPECT_TRUE(r->messages().isEmpty()) << r->messages().join('\n').toStdString();
    // Three items fit on one sheet.
    ASSERT_EQ(r->preparedPages().size(), 1u);
    const PreparedPage& p = r->preparedPages()[0];

    const TextItem* name = p.findText("Ferragens Bela Vista");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->font.bold());
    EXPECT_TRUE(name->alignment & Qt::AlignHCenter);
    for (const char* t : {"Campinas - SP",
                          "Fone: (19)32221111  (19)988887777",
                          "Emissão:",
                          "14/12/2023",
                          "Nº da Venda:",
                          "Carlos Vendedor",
                          "Vencimento:",
                          "14/01/2024",
                          "30/60 dias",
                          "5,00",
                          "Maria das Dores",
                          "123.456.789-09",
                          "Rua das Flores, 10",
                          "Código",
                          "Descrição",
                          "QT",
                          "Vlr",
                          "Total",
                          "Parafuso sextavado 1",
                          "Parafuso sextavado 3",
                          "73,80",
                          "Obrigado pela preferência!"})
        EXPECT_NE(p.findText(QString::fromUtf8(t)), nullptr) << t;
    // Found by object name. The sale total of 1229.5 must show with pt_BR grouping as 1.229,50, in
    // red.
    const TextItem* total = p.findObject("fRelNfSaidaVLR_TOTALNOTAJUROS");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, "1.229,50");
    EXPECT_EQ(total->color, QColor(Qt::red));
    // Hidden in the title: the document model and the number object; and the empty installment memo.
    EXPECT_EQ(p.findText("Situação.:"), nullptr);
    EXPECT_EQ(p.findObject("fRelNfSaidaNF_NUMERO"), nullptr);
    EXPECT_EQ(p.findObject("MemoParcelas"), nullptr);
    // The client's name stands in the group header and again under the signature line at the bottom.
    int clientNames = 0;
    for (const TextItem* t : p.texts())
        if (t->text == "Maria das Dores") ++clientNames;
    EXPECT_EQ(clientNames, 2);
    // Memo30 must start below the bottom of the last item line, so it follows the items and does
    // not overlap them.
    EXPECT_GT(p.findObject("Memo30")->rect.top(), p.findText("Parafuso sextavado 3")->rect.bottom());
}

struct NumberCase {
    const char* name;
    qint64 nfNumero;
    const char* shown;
};

class BuiltInLayoutNumber : public BuiltInLayout, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(BuiltInLayoutNumber, ShowsTheIdentifierUntilTheDocumentHasANumber) {
    // NF_NUMERO 0 means the sale has no number yet, so npedido falls back to ID_NFVENDA, which
    // sale fixes at 5012. A number such as 1234 shows as itself.
    auto items = sale(GetParam().nfNumero, 1);
    auto r = load(items.get());
    r->prepare();
    const TextItem* n = r->preparedPages().at(0).findObject("npedido");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Layout, BuiltInLayoutNumber,
                         ::testing::Values(NumberCase{"NoNumberYet", 0, "5012"}, NumberCase{"Numbered", 1234, "1234"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BuiltInLayout, NoRowsNoPage) {
    // A source with one column and no rows yields no page at all.
    MemoryDataSource empty({"ID_NFVENDA"});
    auto r = load(&empty);
    r->prepare();
    EXPECT_TRUE(r->preparedPages().empty());
}

TEST_F(BuiltInLayout, InstallmentTextGrowsTheSummaryAndManyItemsBreakThePage) {
    // Thirty items are more than one sheet holds, which forces a page break.
    auto items = sale(0, 30);
    auto r = load(items.get());
    TextObject* memo = r->findTextObject("MemoParcelas");
    ASSERT_NE(memo, nullptr);
    // The memo is hidden and empty in the file. Giving it three lines of text and showing it makes
    // the summary grow.
    memo->setText("Parcela 1 - 14/01/2024 - 409,83\nParcela 2 - 14/02/2024 - 409,83\nParcela 3 - 14/03/2024 - 409,84");
    memo->setVisible(true);
    r->prepare();
    const PreparedPages& pages = r->preparedPages();
    ASSERT_GE(pages.size(), 2u);
    const int last = int(pages.size()) - 1;
    EXPECT_EQ(pageOf(pages, "Parafuso sextavado 30"), last);
    const TextItem* parcelas = pages.back().findObject("MemoParcelas");
    ASSERT_NE(parcelas, nullptr);
    // A height above 34 px shows that the three-line text stretched the memo.
    EXPECT_GT(parcelas->rect.height(), 17 * 2);
    // The closing message is on every sheet, while the shop name appears only on the first.
    for (const auto& p : pages) EXPECT_NE(p.findText("Obrigado pela preferência!"), nullptr);
    EXPECT_EQ(pageOf(pages, "Ferragens Bela Vista"), 0);
    EXPECT_NE(pages[1].findText("Maria das Dores"), nullptr);  // under the signature line
}

}  // namespace

namespace {

// The first sheet as a picture in the build folder, for a person to look at.
TEST_F(BuiltInLayout, PictureOfTheFirstSheet) {
    auto items = sale(0, 4);
    auto r = load(items.get());
    TextObject* memo = r->findTextObject("MemoParcelas");
    memo->setText("1ª parcela: 14/01/2024 R$ 614,75\n2ª parcela: 14/02/2024 R$ 614,75");
    memo->setVisible(true);
    r->prepare();
    const PreparedPage& page = r->preparedPages().at(0);
    // The sheet is drawn at 1.5 times its pixel size to give a sharper picture.
    const double scale = 1.5;
    QImage image((page.sizePx() * scale).toSize(), QImage::Format_RGB32);
    // 96 / 0.0254 = 3779.53, and adding 0.5 before truncating gives 3780 dots per metre, so the
    // file records 96 dpi.
    image.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPageScaled(painter, page, scale);
    painter.end();
    // The only check is that the file was written. The picture itself is for a person to judge.
    EXPECT_TRUE(image.save(QStringLiteral(VESTREL_TEST_OUTPUT_DIR "/builtin-layout.png")));
}

}  // namespace
