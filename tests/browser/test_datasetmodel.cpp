// The grids' model over a data set, its binding to a grid, and the cell drawing hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <stdexcept>

#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "browser/ui/datasetmodel.h"
#include "browser/ui/griddelegate.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "apoiobanco.h"
#include "testdatabase.h"

namespace {

// Grids need a QApplication; the other tests of this program do not, so it is made here.
class AmbienteQt : public testing::Environment {
public:
    // An existing application is reused. Without a QT_QPA_PLATFORM setting the offscreen platform
    // is chosen, so the grids run with no display.
    void SetUp() override {
        if (QApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // Runs after all tests, so the application lives exactly as long as the test run.
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so both are members and outlive app_.
    int argc_ = 1;
    char nome_[16] = "test_browser";
    char* argv_[2] = {nome_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation so it runs before any test; gtest takes ownership of the
// environment.
[[maybe_unused]] testing::Environment* const ambiente = testing::AddGlobalTestEnvironment(new AmbienteQt);

// The horizontal header titles in column order.
QStringList titulos(const QAbstractItemModel& m) {
    QStringList t;
    for (int c = 0; c < m.columnCount(); ++c) t.append(m.headerData(c, Qt::Horizontal).toString());
    return t;
}

// Each test gets a fresh database and the document list configured with its base SQL but not
// opened. The Brazilian locale gives dd/MM/yyyy dates and "R$" money.
class ModeloGrade : public testing::Test {
protected:
    void SetUp() override {
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        lista_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        browser::configurarListaDocumentos(lista_);
        lista_.setSql(QString::fromLatin1(browser::kBaseListaDocumentos));
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
};

// The declared visible fields give the titles without any rows. ID_NFVENDA and MARCADO are fields
// of the set but not grid columns, hence -1.
TEST_F(ModeloGrade, ColumnsAreTheDeclaredVisibleFieldsInOrderEvenBeforeOpening) {
    browser::DataSetModel modelo(lista_);
    const QStringList esperados = {
        QStringLiteral("NF Numero"),       QStringLiteral("Tipo"),         QStringLiteral("Natureza"),
        QStringLiteral("DT. Emissão"),     QStringLiteral("Cód. Cliente"), QStringLiteral("Cliente"),
        QStringLiteral("DT. Saída"),       QStringLiteral("HR. Saída"),    QStringLiteral("F. Pagamento"),
        QStringLiteral("Parcelamento"),    QStringLiteral("Frete"),        QStringLiteral("Seguro"),
        QStringLiteral("Outras Despesas"), QStringLiteral("Desconto"),     QStringLiteral("Total Produtos"),
        QStringLiteral("Parcelas"),        QStringLiteral("Juros"),        QStringLiteral("Total Bruto"),
        QStringLiteral("Vendedor"),        QStringLiteral("Impressão")};
    EXPECT_EQ(titulos(modelo), esperados);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnOfField(QStringLiteral("ID_NFVENDA")), -1);
    EXPECT_EQ(modelo.columnOfField(QStringLiteral("MARCADO")), -1);

    lista_.open();
    EXPECT_EQ(titulos(modelo), esperados);
    EXPECT_EQ(modelo.rowCount(), 100);
}

// Display text is formatted, while RawValueRole keeps the typed value: 2130 as a number, the
// emission date as a QDate.
TEST_F(ModeloGrade, CellsShowTheDisplayTextAndKeepTheRawValue) {
    browser::DataSetModel modelo(lista_);
    lista_.open();
    const int numero = modelo.columnOfField(QStringLiteral("NF_NUMERO"));
    const int cliente = modelo.columnOfField(QStringLiteral("CLIENTE"));
    const int total = modelo.columnOfField(QStringLiteral("TOTALNOTA"));
    const int emissao = modelo.columnOfField(QStringLiteral("DT_EMISSAO"));

    // Row 0 is document 130, the newest: a "GR" numbered 2130 for "CONSUMIDOR FINAL".
    EXPECT_EQ(modelo.index(0, numero).data().toString(), QStringLiteral("2130"));
    EXPECT_EQ(modelo.index(0, numero).data(browser::DataSetModel::RawValueRole).toLongLong(), 2130);
    EXPECT_EQ(modelo.index(0, cliente).data().toString(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(modelo.index(0, emissao).data().toString(), QStringLiteral("20/03/2026"));
    EXPECT_EQ(modelo.index(0, emissao).data(browser::DataSetModel::RawValueRole).toDate(), QDate(2026, 3, 20));
    const QString dinheiro = modelo.index(0, total).data().toString();
    EXPECT_TRUE(dinheiro.startsWith(QStringLiteral("R$"))) << dinheiro.toStdString();
    EXPECT_EQ(dinheiro, lista_.displayText(0, lista_.fieldIndex(QStringLiteral("TOTALNOTA"))));

    // Masked to the horizontal bits, so any vertical alignment the model adds does not affect the
    // comparison.
    const auto alinhamento = [&](int coluna) {
        return Qt::Alignment(modelo.index(0, coluna).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alinhamento(numero), Qt::AlignRight);
    EXPECT_EQ(alinhamento(total), Qt::AlignRight);
    EXPECT_EQ(alinhamento(cliente), Qt::AlignLeft);
}

// Without declared fields nothing is known until open; afterwards each of the procedure's 9 fields
// becomes a column titled with its raw name.
TEST_F(ModeloGrade, ASetWithoutDeclaredFieldsShowsEveryFieldUnderItsName) {
    db::DataSet clientes(tr_);
    clientes.setSql(QStringLiteral("select * from xx_concatena_clientes(1) order by nome asc"));
    browser::DataSetModel modelo(clientes);
    EXPECT_EQ(modelo.columnCount(), 0);
    clientes.open();
    EXPECT_EQ(titulos(modelo),
              (QStringList{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("ENDERECO"),
                           QStringLiteral("CIDADE"), QStringLiteral("RESIDENCIAL"), QStringLiteral("CELULAR"),
                           QStringLiteral("COMERCIAL"), QStringLiteral("CPFCNPJ"), QStringLiteral("CONTATO")}));
    EXPECT_EQ(modelo.rowCount(), 12);
}

// Each open and each close emits one modelReset; after close no row, and so no index, exists.
TEST_F(ModeloGrade, OpeningAndClosingResetTheModel) {
    browser::DataSetModel modelo(lista_);
    QSignalSpy resets(&modelo, &QAbstractItemModel::modelReset);
    lista_.open();
    EXPECT_EQ(resets.count(), 1);
    lista_.close();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_FALSE(modelo.index(0, 0).isValid());
}

// bindGrid keeps both current rows in step in both directions: set moves (next, locate, reopen)
// move the grid, and clicks and keys move the set.
TEST_F(ModeloGrade, TheGridAndTheDataSetShareTheCurrentRow) {
    browser::DataSetModel modelo(lista_);
    QTableView grade;
    browser::bindGrid(grade, modelo);
    grade.resize(900, 600);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    lista_.open();
    EXPECT_EQ(grade.currentIndex().row(), 0);

    // Walking the set moves the grid.
    lista_.next();
    lista_.next();
    EXPECT_EQ(grade.currentIndex().row(), 2);
    ASSERT_TRUE(lista_.locate(QStringLiteral("ID_NFVENDA"), 120));
    EXPECT_EQ(grade.currentIndex().row(), lista_.currentRow());

    // A click in the grid moves the set.
    const QRect celula = grade.visualRect(modelo.index(4, 2));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(lista_.currentRow(), 4);
    QTest::keyClick(&grade, Qt::Key_Down);
    EXPECT_EQ(lista_.currentRow(), 5);

    // Reopened, both start again at the first row.
    lista_.reopen();
    EXPECT_EQ(lista_.currentRow(), 0);
    EXPECT_EQ(grade.currentIndex().row(), 0);
}

TEST_F(ModeloGrade, ColumnWidthsComeFromTheDeclaredCharacters) {
    browser::DataSetModel modelo(lista_);
    lista_.open();
    const QFontMetrics metricas(QApplication::font());
    // Columns sized by declared character counts share one margin, so the margin cancels in the
    // difference: (40 − 15) × averageCharWidth.
    const int natureza = modelo.columnWidth(modelo.columnOfField(QStringLiteral("NATUREZA")), metricas);
    const int cliente = modelo.columnWidth(modelo.columnOfField(QStringLiteral("CLIENTE")), metricas);
    // 15 and 40 characters, each with the same margin.
    EXPECT_EQ(cliente - natureza, 25 * metricas.averageCharWidth());
    // A column without a declared width still fits its title.
    const int despesa = modelo.columnOfField(QStringLiteral("DESPESA"));
    EXPECT_GE(modelo.columnWidth(despesa, metricas), metricas.horizontalAdvance(QStringLiteral("Outras Despesas")));
}

// Widths the operator sets are kept across reopen and across a close, new SQL and open, as long as
// the column list stays the same. Untouched columns also keep theirs.
TEST_F(ModeloGrade, TheOperatorsWidthsSurviveEveryReopenWhileTheColumnsStay) {
    browser::DataSetModel modelo(lista_);
    QTableView grade;
    browser::bindGrid(grade, modelo);
    grade.resize(900, 400);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    lista_.open();
    const int cliente = modelo.columnOfField(QStringLiteral("CLIENTE"));
    const int natureza = modelo.columnOfField(QStringLiteral("NATUREZA"));
    const int larguraNatureza = grade.columnWidth(natureza);

    // The operator drags the right edge of "Cliente" 120 pixels further.
    QHeaderView* cabecalho = grade.horizontalHeader();
    // The last pixel of the Cliente section, where the header starts a resize drag.
    const int borda = cabecalho->sectionViewportPosition(cliente) + cabecalho->sectionSize(cliente) - 1;
    const int larguraCliente = cabecalho->sectionSize(cliente) + 120;
    const int meio = cabecalho->height() / 2;
    QTest::mousePress(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(borda, meio));
    // The drag is moved in two steps before release, and the width must grow by exactly the 120
    // pixels travelled.
    QTest::mouseMove(cabecalho->viewport(), QPoint(borda + 60, meio));
    QTest::mouseMove(cabecalho->viewport(), QPoint(borda + 120, meio));
    QTest::mouseRelease(cabecalho->viewport(), Qt::LeftButton, {}, QPoint(borda + 120, meio));
    ASSERT_EQ(grade.columnWidth(cliente), larguraCliente);

    lista_.reopen();  // F5, a status write, an automatic pass
    EXPECT_EQ(grade.columnWidth(cliente), larguraCliente);
    lista_.close();  // a search: other filters, the same columns
    // Only the filter changes: "1=1" gains a condition, the selected fields stay.
    lista_.setSql(QString::fromLatin1(browser::kBaseListaDocumentos)
                      .replace(QStringLiteral("1=1"), QStringLiteral("1=1 and fim = 'GR'")));
    lista_.open();
    EXPECT_EQ(grade.columnWidth(cliente), larguraCliente);
    EXPECT_EQ(grade.columnWidth(natureza), larguraNatureza);
}

// When the columns change, the old widths are not carried over. NOME was widened to 500 as column
// 1; as column 0 of the new set it gets the model's computed width.
TEST_F(ModeloGrade, ANewSetOfColumnsTakesItsOwnWidths) {
    db::DataSet clientes(tr_);
    clientes.setSql(QStringLiteral("select id, nome from xx_concatena_clientes(1)"));
    browser::DataSetModel modelo(clientes);
    QTableView grade;
    browser::bindGrid(grade, modelo);
    clientes.open();
    grade.horizontalHeader()->resizeSection(1, 500);

    clientes.close();
    clientes.setSql(QStringLiteral("select nome, cidade from xx_concatena_clientes(1)"));
    clientes.open();
    EXPECT_EQ(grade.columnWidth(0), modelo.columnWidth(0, QFontMetrics(grade.font())));
}

// The server throws the grid's attachment out after the rows came: a cell painted from anything but the
// fetched row would have to reach it, and fail.
TEST_F(ModeloGrade, PaintingABlobColumnReadsOnlyWhatWasFetched) {
    db::DataSet emitente(tr_);
    emitente.setSql(QStringLiteral("select id_emitente, logo from tb_emitente"));
    browser::DataSetModel modelo(emitente);
    QTableView grade;
    browser::bindGrid(grade, modelo);
    grade.resize(400, 200);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    emitente.open();
    // After this, any call to the server on the grid's attachment would fail, so a still-connected
    // banco_ proves painting stayed on fetched data.
    testsupport::derrubarOutrasConexoes({banco_.database(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});

    // A blob cell shows the placeholder "(BLOB)" rather than its contents.
    EXPECT_EQ(modelo.index(0, 1).data().toString(), QStringLiteral("(BLOB)"));
    EXPECT_NO_THROW(grade.viewport()->grab());
    EXPECT_TRUE(banco_.isConnected()) << "the painting went to the server and found the attachment gone";
}

// The handler throws for row 1. The grab must not throw, and that cell must show the palette's
// Base background of standard painting.
TEST_F(ModeloGrade, AHandlerThatFailsLeavesTheCellToTheStandardPainting) {
    browser::DataSetModel modelo(lista_);
    lista_.open();
    QTableView grade;
    grade.setItemDelegate(new browser::GridDelegate(
        [](QPainter*, QStyleOptionViewItem&, const QModelIndex& i) -> bool {
            if (i.row() == 1) throw std::runtime_error("no colour for this row");
            return false;
        },
        false, &grade));
    browser::bindGrid(grade, modelo);
    grade.resize(900, 300);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    QImage imagem;
    EXPECT_NO_THROW(imagem = grade.viewport()->grab().toImage());
    const QRect celula = grade.visualRect(modelo.index(1, 1));
    // Sampled at the cell's lower right, away from its text and the column line.
    EXPECT_EQ(imagem.pixelColor(celula.right() - 3, celula.bottom() - 1), grade.palette().color(QPalette::Base));
}

struct CasoPintura {
    const char* nome;
    bool pintaSozinho;  // the handler paints the cell itself
};

// Reuses ModeloGrade's database and list setup, adding the case parameter.
class PinturaCelula : public ModeloGrade, public testing::WithParamInterface<CasoPintura> {};

// The handler's return value decides: true means it painted the cell itself (blue fill) and
// standard painting is skipped; false lets standard painting run with the background it set
// (yellow). Only row 1 is touched.
TEST_P(PinturaCelula, TheHandlersColoursReachTheScreen) {
    browser::DataSetModel modelo(lista_);
    lista_.open();
    QTableView grade;
    grade.setShowGrid(false);
    const bool sozinho = GetParam().pintaSozinho;
    grade.setItemDelegate(new browser::GridDelegate(
        [sozinho](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
            if (i.row() != 1) return false;
            if (sozinho) {
                p->fillRect(o.rect, QColor(0, 0, 255));
                return true;
            }
            o.backgroundBrush = QColor(255, 255, 0);
            return false;
        },
        false, &grade));
    browser::bindGrid(grade, modelo);
    grade.resize(900, 300);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));

    const QImage imagem = grade.viewport()->grab().toImage();
    const QRect celula = grade.visualRect(modelo.index(1, 1));
    // A point of the cell where no text is written: its right end, short of the column line.
    const QColor cor = imagem.pixelColor(celula.right() - 3, celula.bottom() - 1);
    EXPECT_EQ(cor, sozinho ? QColor(0, 0, 255) : QColor(255, 255, 0));
    // The same spot one row lower, in row 2, which the handler leaves alone, so its colour must
    // differ.
    const QColor outra =
        imagem.pixelColor(grade.visualRect(modelo.index(2, 1)).right() - 3, celula.bottom() + celula.height() - 1);
    EXPECT_NE(outra, cor);
}

// One instance per way of painting, named after the case.
INSTANTIATE_TEST_SUITE_P(ModeloGrade, PinturaCelula,
                         testing::Values(CasoPintura{"StandardPaintingWithTheHandlersBackground", false},
                                         CasoPintura{"HandlerPaintsTheCellItself", true}),
                         [](const testing::TestParamInfo<CasoPintura>& caso) { return std::string(caso.param.nome); });

}  // namespace
