// The look-up grids' cells as they reach the screen: pixels of a real grid over a look-up of the
// fixture database.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <memory>

#include "browser/pesquisaconsulta.h"
#include "browser/ui/datasetmodel.h"
#include "browser/ui/griddelegate.h"
#include "browser/ui/gridpesquisa.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transaction.h"
#include "testdatabase.h"

namespace {

const QColor kAmarelo(255, 255, 0);
const QColor kBranco(255, 255, 255);
const QColor kCinza(245, 245, 245);
const QColor kPreto(0, 0, 0);

class PinturaPesquisa : public testing::Test {
protected:
    void SetUp() override {
        banco_.configure({testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        produtos_.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        browser::configurarListaPesquisa(browser::Lista::Produtos, produtos_);
    }

    // Looks `texto` up and shows the list in a grid painted as the look-up tabs paint theirs.
    void mostrar(const QString& texto) {
        texto_ = texto;
        QString erro = QStringLiteral("<none>");
        browser::executarPesquisa(produtos_, browser::montarConsultaPesquisa(browser::Lista::Produtos, texto),
                                  [&erro](const QString& e) { erro = e; });
        ASSERT_EQ(erro, QString());
        modelo_ = std::make_unique<browser::DataSetModel>(produtos_);
        grade_ = std::make_unique<QTableView>();
        // Text without smoothing, so each of its pixels is the pen's black.
        QFont fonte(QStringLiteral("Liberation Sans"));
        fonte.setPixelSize(14);
        fonte.setStyleStrategy(QFont::NoAntialias);
        grade_->setFont(fonte);
        grade_->setShowGrid(false);
        grade_->setSelectionMode(QAbstractItemView::SingleSelection);
        grade_->setSelectionBehavior(QAbstractItemView::SelectItems);
        browser::bindGrid(*grade_, *modelo_);
        grade_->setItemDelegate(new browser::GridDelegate(
            [this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
                return browser::desenharCelulaPesquisa(p, o, i, browser::chaveDestaque(texto_));
            },
            true, grade_.get()));
        // Wide enough for every column, so each cell is on screen.
        grade_->resize(grade_->verticalHeader()->width() + grade_->horizontalHeader()->length() + 40, 300);
        grade_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grade_.get()));
        grade_->setFocus();
    }

    int coluna(const char* campo) const { return modelo_->columnOfField(QString::fromLatin1(campo)); }
    QRect celula(int linha, const char* campo) const {
        return grade_->visualRect(modelo_->index(linha, coluna(campo)));
    }
    QString texto(int linha, const char* campo) const { return modelo_->index(linha, coluna(campo)).data().toString(); }
    QImage imagem() const { return grade_->viewport()->grab().toImage(); }

    // The smallest rectangle holding every yellow pixel of a cell; empty when there is none.
    static QRect amarelo(const QImage& img, const QRect& c) {
        QRect r;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (img.pixelColor(x, y) == kAmarelo) r |= QRect(x, y, 1, 1);
        return r;
    }

    // Where the matched letters stand: after the text before them, 4 pixels from the cell's left and 2
    // from its top, as wide and as high as they are in the grid's font.
    QRect esperado(int linha, const char* campo, qsizetype inicio, qsizetype tamanho) const {
        const QFontMetrics m(grade_->font());
        const QRect c = celula(linha, campo);
        const QString t = texto(linha, campo);
        return QRect(c.left() + 4 + m.horizontalAdvance(t.left(inicio)), c.top() + 2,
                     m.horizontalAdvance(t.mid(inicio, tamanho)), m.height()) &
               c;
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet produtos_{tr_};
    QString texto_;
    std::unique_ptr<browser::DataSetModel> modelo_;
    std::unique_ptr<QTableView> grade_;
};

TEST_F(PinturaPesquisa, TheYellowCoversExactlyTheMatchedLettersWithTheTextOnTop) {
    mostrar(QStringLiteral("usb"));
    ASSERT_EQ(modelo_->rowCount(), 1);
    ASSERT_EQ(texto(0, "NOME").toStdString(), "CABO USB 2.0 A/B 1,5M IMPRESSORA");
    const QImage img = imagem();

    const QRect nome = esperado(0, "NOME", 5, 3);
    EXPECT_EQ(amarelo(img, celula(0, "NOME")), nome);
    int tinta = 0;
    for (int y = nome.top(); y <= nome.bottom(); ++y) {
        for (int x = nome.left(); x <= nome.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            EXPECT_TRUE(p == kAmarelo || p == kPreto) << x << "," << y;
            if (p == kPreto) ++tinta;
        }
    }
    EXPECT_GT(tinta, 20) << "the letters are under the yellow, not over it";
    // The reference "USB-AB-15" matches at its start; cells without the key have no yellow.
    EXPECT_EQ(amarelo(img, celula(0, "REFERENCIA")), esperado(0, "REFERENCIA", 0, 3));
    for (const char* campo : {"UNI_MEDIDA", "PRC_VENDA", "GRUPO", "COD_BARRA", "DESC_CMPL", "ULT_VENDA"})
        EXPECT_TRUE(amarelo(img, celula(0, campo)).isEmpty()) << campo;
}

TEST_F(PinturaPesquisa, OnlyTheFirstMatchOfACellIsYellow) {
    mostrar(QStringLiteral("a"));
    ASSERT_EQ(texto(0, "NOME").toStdString(), "ADAPTADOR WI-FI 300MBPS");
    EXPECT_EQ(amarelo(imagem(), celula(0, "NOME")), esperado(0, "NOME", 0, 1));
}

TEST_F(PinturaPesquisa, RowsAreWhiteAndF5InTurnAndTheSelectedCellIsTheStyles) {
    mostrar(QStringLiteral("cab"));
    ASSERT_EQ(modelo_->rowCount(), 4);
    grade_->setCurrentIndex(modelo_->index(1, coluna("NOME")));
    const QImage img = imagem();

    for (int linha = 0; linha < 4; ++linha) {
        // Clear of the short numbers and of the lines at the cell's edges.
        const QRect c = celula(linha, "DESC_CMPL");
        EXPECT_EQ(img.pixelColor(c.right() - 3, c.center().y()), linha % 2 == 0 ? kBranco : kCinza) << linha;
        EXPECT_EQ(img.pixelColor(c.left() + 1, c.top() + 1), linha % 2 == 0 ? kBranco : kCinza) << linha;
    }
    // Its neighbour "CABO DE AÇO" shows its match; the selected "CABO FLEXÍVEL" does not: it is the
    // grid's standard drawing, pixel for pixel.
    EXPECT_EQ(amarelo(img, celula(0, "NOME")), esperado(0, "NOME", 0, 3));
    const QRect selecionada = celula(1, "NOME");
    EXPECT_TRUE(amarelo(img, selecionada).isEmpty());
    grade_->setItemDelegate(new browser::GridDelegate(
        [](QPainter*, QStyleOptionViewItem&, const QModelIndex&) { return false; }, true, grade_.get()));
    const QImage padrao = imagem();
    EXPECT_EQ(img.copy(selecionada), padrao.copy(selecionada));
    EXPECT_NE(img.copy(celula(0, "NOME")), padrao.copy(celula(0, "NOME")));
}

TEST_F(PinturaPesquisa, TextStandsAtFourAndTwoPixelsWhateverTheColumnsAlignment) {
    mostrar(QStringLiteral("usb"));
    const QImage img = imagem();
    // The price is aligned right by the model; the look-up grids write it from the left all the same.
    const QRect c = celula(0, "PRC_VENDA");
    QRect tinta;
    for (int y = c.top(); y < c.bottom(); ++y)
        for (int x = c.left(); x < c.right(); ++x)
            if (img.pixelColor(x, y) == kPreto) tinta |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tinta.isEmpty());
    EXPECT_GE(tinta.left(), c.left() + 4);
    EXPECT_LE(tinta.left(), c.left() + 6);
    EXPECT_LT(tinta.right(), c.center().x());
    EXPECT_GE(tinta.top(), c.top() + 2);
}

}  // namespace
