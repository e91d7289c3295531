// The grids' colour rule as it reaches the screen: pixels of a real grid, under the styles at hand.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <memory>

#include "browser/ui/coresgrade.h"
#include "browser/ui/griddelegate.h"

namespace {

enum class Esperado { Branco, FaceBotao, Amarelo };
enum class Texto { Preto, Vermelho, DaGrade };

// One scenario: the selection behaviour and current index put on the grid, the rows marked, the
// cell sampled and the colours it must show.
struct CasoCor {
    const char* nome;
    QAbstractItemView::SelectionBehavior selecao;
    int linhaAtual;  // the current (selected) cell or row, 0-based
    int colunaAtual;
    QSet<int> marcadas;  // 0-based rows of marked documents
    int linha;           // the cell looked at
    int coluna;
    Esperado fundo;
    Texto texto;
};

struct Caso {
    CasoCor cor;
    const char* estilo;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.cor.nome << " under " << c.estilo;
}

// Row 0 is expected white and row 1 button face because the rule is handed row + 1, so an odd
// number (1) gives white and an even one (2) the Button colour.
const CasoCor kCasosCor[] = {
    {"FirstRowWhiteWithBlack", QAbstractItemView::SelectItems, 3, 0, {}, 0, 1, Esperado::Branco, Texto::Preto},
    {"SecondRowButtonFaceWithTheGridsText",
     QAbstractItemView::SelectItems,
     3,
     0,
     {},
     1,
     1,
     Esperado::FaceBotao,
     Texto::DaGrade},
    {"SelectedCellWhiteWithRed", QAbstractItemView::SelectItems, 1, 1, {}, 1, 1, Esperado::Branco, Texto::Vermelho},
    {"OnlyTheSelectedCellOfItsRow",
     QAbstractItemView::SelectItems,
     1,
     1,
     {},
     1,
     2,
     Esperado::FaceBotao,
     Texto::DaGrade},
    {"MarkedRowYellowWithBlack", QAbstractItemView::SelectItems, 3, 0, {1}, 1, 2, Esperado::Amarelo, Texto::Preto},
    {"MarkedSelectedCellStaysYellow", QAbstractItemView::SelectItems, 1, 1, {1}, 1, 1, Esperado::Amarelo, Texto::Preto},
    {"WholeRowSelectionRedOnWhiteInEveryCell",
     QAbstractItemView::SelectRows,
     1,
     0,
     {},
     1,
     2,
     Esperado::Branco,
     Texto::Vermelho},
    {"WholeRowSelectionLeavesOtherRows",
     QAbstractItemView::SelectRows,
     1,
     0,
     {},
     3,
     2,
     Esperado::FaceBotao,
     Texto::DaGrade},
};

// Every colour case under each of the two styles: 8 cases times 2 styles gives 16 instances.
std::vector<Caso> casos() {
    std::vector<Caso> todos;
    for (const char* estilo : {"Fusion", "Windows"})
        for (const CasoCor& c : kCasosCor) todos.push_back({c, estilo});
    return todos;
}

class CoresGrade : public testing::TestWithParam<Caso> {};

TEST_P(CoresGrade, ThePaintedCellFollowsTheRule) {
    const CasoCor& c = GetParam().cor;
    // The style is held by the test because QWidget::setStyle does not take ownership; being
    // declared before the grid, it is destroyed after it.
    std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(GetParam().estilo)));
    ASSERT_TRUE(estilo) << GetParam().estilo;

    // Each cell holds the short text "M<row>", so the right part of every cell stays pure
    // background for sampling.
    QStandardItemModel modelo(6, 4);
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 4; ++col) modelo.setItem(r, col, new QStandardItem(QStringLiteral("M%1").arg(r)));
    QTableView grade;
    grade.setStyle(estilo.get());
    // Text drawn without smoothing, so its pixels carry the pen's colour exactly.
    QFont fonte = grade.font();
    fonte.setPixelSize(14);
    fonte.setStyleStrategy(QFont::NoAntialias);
    grade.setFont(fonte);
    // No grid lines, so the sampled edge pixels belong to the cell's own background.
    grade.setShowGrid(false);
    // Single selection, so setCurrentIndex selects exactly the current cell, or its whole row
    // under SelectRows.
    grade.setSelectionMode(QAbstractItemView::SingleSelection);
    grade.setSelectionBehavior(c.selecao);
    grade.setModel(&modelo);
    // Copied so the handler can capture the marked rows by value.
    const QSet<int> marcadas = c.marcadas;
    // The handler only adjusts the option with the 1-based row number and the mark flag, then
    // returns false so the standard painting draws with those colours. The second argument is true
    // when whole rows are selected.
    grade.setItemDelegate(new browser::GridDelegate(
        [marcadas](QPainter*, QStyleOptionViewItem& o, const QModelIndex& i) {
            browser::aplicarCoresGrade(o, i.row() + 1, marcadas.contains(i.row()));
            return false;
        },
        c.selecao == QAbstractItemView::SelectRows, &grade));
    grade.resize(500, 300);
    grade.show();
    // Pixels are only grabbed after the window is exposed; focus and the current index are set
    // afterwards, so they are what the grab shows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    grade.setFocus();
    grade.setCurrentIndex(modelo.index(c.linhaAtual, c.colunaAtual));

    // The viewport is grabbed, because visualRect is in viewport coordinates and so addresses the
    // same pixels.
    const QImage imagem = grade.viewport()->grab().toImage();
    const QRect celula = grade.visualRect(modelo.index(c.linha, c.coluna));
    const QPalette paleta = grade.palette();
    const QColor fundo = c.fundo == Esperado::Branco    ? QColor(Qt::white)
                         : c.fundo == Esperado::Amarelo ? QColor(255, 255, 0)
                                                        : paleta.color(QPalette::Active, QPalette::Button);
    const QColor texto = c.texto == Texto::Preto      ? QColor(Qt::black)
                         : c.texto == Texto::Vermelho ? QColor(255, 0, 0)
                                                      : paleta.color(QPalette::Active, QPalette::Text);
    // Right of the short text and clear of the lines the cell draws at its edges.
    EXPECT_EQ(imagem.pixelColor(celula.right() - 4, celula.center().y()), fundo);
    EXPECT_EQ(imagem.pixelColor(celula.left() + 1, celula.top() + 1), fundo);

    // Text must put more than 10 pixels in exactly the expected colour, which only works because
    // antialiasing is off.
    int pixelsTexto = 0;
    int realce = 0;
    const QColor destaque = paleta.color(QPalette::Active, QPalette::Highlight);
    for (int y = celula.top(); y < celula.bottom(); ++y) {
        for (int x = celula.left(); x < celula.right(); ++x) {
            const QColor p = imagem.pixelColor(x, y);
            if (p == texto) ++pixelsTexto;
            // A pixel counts as highlight only when Highlight differs from both expected colours,
            // so a style whose highlight happens to be white or red is not flagged.
            if (p == destaque && destaque != fundo && destaque != texto) ++realce;
        }
    }
    EXPECT_GT(pixelsTexto, 10) << "no text in the expected colour";
    EXPECT_EQ(realce, 0) << "the style's highlight shows through";
}

// Names such as FirstRowWhiteWithBlack_Fusion, one per case and style.
INSTANTIATE_TEST_SUITE_P(Grades, CoresGrade, testing::ValuesIn(casos()), [](const testing::TestParamInfo<Caso>& i) {
    return std::string(i.param.cor.nome) + "_" + i.param.estilo;
});

// The rule alone, for the parity of rows far down the list.
TEST(RegraCores, ParityFollowsTheRowNumberNotThePosition) {
    // A Button colour no style uses: row 99 (odd) must come out white and row 100 (even) that
    // colour.
    QPalette paleta;
    paleta.setColor(QPalette::Button, QColor(10, 20, 30));
    EXPECT_EQ(browser::coresCelula(99, false, false, paleta).fundo, QColor(Qt::white));
    EXPECT_EQ(browser::coresCelula(100, false, false, paleta).fundo, QColor(10, 20, 30));
}

}  // namespace
