// The grids at the counter: the triangle on the current row of every grid (a marked row too), Tab
// leaving a grid, amounts as printed documents give them, and what the empty look-up tabs say.
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <functional>

#include "browser/ui/datasetmodel.h"
#include "browser/ui/gridindicador.h"
#include "browser/ui/gridpesquisa.h"
#include "db/dataset.h"
#include "janelateste.h"
#include "testdatabase.h"

namespace {

// How many dark pixels the row's section of the indicator margin holds, in a picture of the whole grid.
int pixelsEscuros(const QImage& grade, QTableView* g, int linha) {
    // sectionViewportPosition is in the header's own coordinates. It is mapped into the grid's
    // coordinates because the picture is a grab of the whole grid.
    QHeaderView* margem = g->verticalHeader();
    const QRect secao(margem->mapTo(g, QPoint(0, margem->sectionViewportPosition(linha))),
                      QSize(margem->width(), margem->sectionSize(linha)));
    int escuros = 0;
    // QRect's right and bottom are inclusive, hence <=. A pixel counts as dark when its gray level
    // is below 64.
    for (int y = secao.top(); y <= secao.bottom(); ++y)
        for (int x = secao.left(); x <= secao.right(); ++x)
            if (qGray(grade.pixel(x, y)) < 64) ++escuros;
    return escuros;
}

// Each test starts with the default ini written and the window open.
class Grades : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }

public:
    using JanelaTeste::janela;
    using JanelaTeste::mostrarAba;

    // Each character becomes one key click on whatever takes keyboard input. The key code is the
    // upper-case character, so 'a' sends Qt::Key_A with the text "a".
    void digitar(const QString& texto) {
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, alvoTeclado(), static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                {});
    }

    void pesquisarProduto(const QString& texto) {
        mostrarAba(controle<QWidget>(janela(), "TabSheet3"));
        digitar(texto);
        // The search runs from a timer. Firing it here runs the search at once, without waiting
        // for its interval.
        disparar(controle<QTimer>(janela(), "TimerPesquisa"));
    }

    // The window opened again on the database as `sql` leaves it.
    void reabrirDepois(const QString& sql) {
        // The window is closed before isql changes the database. Opening it again makes it read
        // the changed data.
        janela_.reset();
        QString saida;
        ASSERT_EQ(testsupport::runIsql(banco_, sql, &saida), 0) << saida.toStdString();
        abrir();
    }
};

struct CasoGrade {
    const char* nome;
    const char* grade;  // its object name
    // Brings the grid on screen with at least three rows.
    std::function<void(Grades&)> preparar;
};

void PrintTo(const CasoGrade& c, std::ostream* os) {
    *os << c.nome;
}

// Runs once for each grid in the list below.
class Indicador : public Grades, public testing::WithParamInterface<CasoGrade> {};

TEST_P(Indicador, StandsOnTheCurrentRowAndMovesWithIt) {
    GetParam().preparar(*this);
    app::TfPrincipal& w = janela();
    QTableView* g = controle<QTableView>(w, GetParam().grade);
    // The loop checks rows 0, 1 and 2, so all three must exist.
    ASSERT_GE(g->model()->rowCount(), 3);
    ASSERT_TRUE(g->isVisible());
    ASSERT_NE(qobject_cast<browser::IndicadorLinha*>(g->verticalHeader()), nullptr);

    // Going to row 2 and then back to row 0 shows the triangle follows the current row both ways,
    // not only on the row it started on.
    for (const int linha : {2, 0}) {
        g->setCurrentIndex(g->model()->index(linha, 1));
        const QImage imagem = g->grab().toImage();
        // More than 8 dark pixels counts as a triangle. Any dark pixel on another row is a
        // leftover.
        EXPECT_GT(pixelsEscuros(imagem, g, linha), 8) << "no triangle on row " << linha;
        for (const int outra : {0, 1, 2}) {
            if (outra == linha) continue;
            EXPECT_EQ(pixelsEscuros(imagem, g, outra), 0) << "a triangle left on row " << outra;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grades, Indicador,
                         testing::Values(CasoGrade{"Documentos", "DBGrid1", [](Grades&) {}},
                                         CasoGrade{"Indexados", "DBGrid2",
                                                   // Two indexes in the fixture; a third, so the grid has three rows.
                                                   [](Grades& f) {
                                                       // The grid only reads the new row after the window
                                                       // opens again.
                                                       f.reabrirDepois(QStringLiteral(
                                                           "insert into xx_tb_index_zr_pai (id, descricao, data, hora) "
                                                           "values (0, 'TERCEIRO', '2026-03-20', '10:00:00');"));
                                                       // The window opened anew, so the tab is brought on
                                                       // screen after the reopen.
                                                       f.mostrarAba(controle<QWidget>(f.janela(), "TabSheet2"));
                                                   }},
                                         CasoGrade{"ItensIndexados", "DBGrid3",
                                                   [](Grades& f) {
                                                       f.mostrarAba(controle<QWidget>(f.janela(), "tabitens"));
                                                   }},
                                         CasoGrade{"Produtos", "DBGrid4",
                                                   [](Grades& f) { f.pesquisarProduto(QStringLiteral("cab")); }},
                                         CasoGrade{"Clientes", "DBGrid5",
                                                   [](Grades& f) {
                                                       f.mostrarAba(controle<QWidget>(f.janela(), "TabSheet4"));
                                                       // One typed letter plus the client timer's firing
                                                       // fills the client grid with matches.
                                                       f.digitar(QStringLiteral("a"));
                                                       disparar(controle<QTimer>(f.janela(), "TimerCliente"));
                                                   }}),
                         [](const testing::TestParamInfo<CasoGrade>& c) { return std::string(c.param.nome); });

// A marked document's row is yellow in every cell, the selected one included: the triangle alone tells
// which document "Imprimir" prints.
TEST_F(Grades, TheTriangleShowsOnAMarkedCurrentRow) {
    app::TfPrincipal& w = janela();
    db::DataSet& lista = *listaDaGrade(w, "DBGrid1");
    // Moving the list to document 110 moves the grid too, as the next check on currentIndex
    // confirms.
    ASSERT_TRUE(lista.locate(QStringLiteral("ID_NFVENDA"), 110));  // marked in the fixture
    const int linha = lista.currentRow();
    QTableView* g = controle<QTableView>(w, "DBGrid1");
    ASSERT_EQ(g->currentIndex().row(), linha);
    // Scrolls so the current row is painted in the grab.
    g->scrollTo(g->currentIndex());
    const QImage imagem = g->grab().toImage();

    // visualRect is in the viewport's coordinates, so its corner is mapped into the grid's, like
    // the picture.
    const QRect celula(g->viewport()->mapTo(g, g->visualRect(g->currentIndex()).topLeft()),
                       g->visualRect(g->currentIndex()).size());
    // The point 3 pixels in from the right and 2 down lies away from the text. It gives the
    // background of a selected, marked cell, which must stay yellow.
    EXPECT_EQ(imagem.pixelColor(celula.right() - 3, celula.top() + 2), QColor(255, 255, 0));
    EXPECT_GT(pixelsEscuros(imagem, g, linha), 8);
    // The row below must be free of dark pixels, so the triangle is only on the current row.
    EXPECT_EQ(pixelsEscuros(imagem, g, linha + 1), 0);
}

TEST_F(Grades, TabLeavesTheGridWhereItsCurrentCellStays) {
    app::TfPrincipal& w = janela();
    QTableView* g = controle<QTableView>(w, "DBGrid1");
    g->setFocus();
    g->setCurrentIndex(g->model()->index(3, 2));
    ASSERT_EQ(w.focusWidget(), g);
    // Tab must move focus out of the grid, not to the next cell. Both the grid's current cell
    // (3,2) and the list's row stay where they were.
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_NE(w.focusWidget(), g);
    EXPECT_EQ(g->currentIndex(), g->model()->index(3, 2));
    EXPECT_EQ(listaDaGrade(w, "DBGrid1")->currentRow(), 3);
}

// A price of 2,6750 is 2,68 on the printed document; the grid gives the same.
TEST_F(Grades, AnAmountReadsAsOnThePrintedDocument) {
    janela_.reset();
    // The window is closed before the update so that, on opening again, it reads the price 2.675.
    ASSERT_EQ(testsupport::runIsql(banco_, QStringLiteral("update tb_produto set prc_venda = 2.675 where "
                                                          "id_identificador = 3;")),
              0);
    app::TfPrincipal& w = abrir();
    // A Brazilian locale gives the comma decimal and "R$" followed by a no-break space.
    listaDaGrade(w, "DBGrid4")->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    pesquisarProduto(QStringLiteral("usb"));
    ASSERT_EQ(controle<QTableView>(w, "DBGrid4")->model()->rowCount(), 1);
    const int preco = modeloDaGrade(w, "DBGrid4")->columnOfField(QStringLiteral("PRC_VENDA"));
    // 2.675 must show with two decimals as 2,68.
    EXPECT_EQ(modeloDaGrade(w, "DBGrid4")->index(0, preco).data().toString().toStdString(),
              "R$\u00a0"
              "2,68");
}

TEST_F(Grades, TheEmptyLookUpTabsSayWhatToType) {
    app::TfPrincipal& w = janela();
    // Each look-up tab, with its grid and the words its empty-grid hint must start with.
    const struct {
        QWidget* aba;
        QTableView* grade;
        const char* partes;
    } abas[] = {{controle<QWidget>(w, "TabSheet3"), controle<QTableView>(w, "DBGrid4"),
                 "parte do nome, do grupo, do complemento, do código de barras"},
                {controle<QWidget>(w, "TabSheet4"), controle<QTableView>(w, "DBGrid5"),
                 "parte do nome, do endereço, do bairro, do telefone, do CPF, do CNPJ"}};
    for (const auto& a : abas) {
        mostrarAba(a.aba);
        auto* g = qobject_cast<browser::GradePesquisa*>(a.grade);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->mostraTextoVazio());
        EXPECT_TRUE(g->textoVazio().startsWith(QStringLiteral("Digite ") + QString::fromUtf8(a.partes)))
            << g->textoVazio().toStdString();
        // The text stands in the middle of the empty grid.
        const QImage imagem = g->viewport()->grab().toImage();
        // The pixel at (2,2) is taken as the background. Any pixel of another colour along the
        // middle row shows the hint was painted.
        const QColor fundo = imagem.pixelColor(2, 2);
        bool escrito = false;
        for (int x = 0; x < imagem.width() && !escrito; ++x)
            escrito = imagem.pixelColor(x, imagem.height() / 2) != fundo;
        EXPECT_TRUE(escrito);
    }

    // "cab" finds products, so the hint goes away. "zz" is then typed after it, making "cabzz".
    // That finds nothing, and the hint then quotes that search text.
    pesquisarProduto(QStringLiteral("cab"));
    auto* produtos = qobject_cast<browser::GradePesquisa*>(controle<QTableView>(w, "DBGrid4"));
    EXPECT_FALSE(produtos->mostraTextoVazio());
    digitar(QStringLiteral("zz"));
    disparar(controle<QTimer>(w, "TimerPesquisa"));
    EXPECT_TRUE(produtos->mostraTextoVazio());
    EXPECT_EQ(produtos->textoVazio().toStdString(),
              "Nenhum produto encontrado para \u201c"
              "cabzz\u201d.");
}

}  // namespace
