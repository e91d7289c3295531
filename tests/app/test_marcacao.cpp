// Marking documents from the window: the grid's colours, the "Seleção" buttons and the pop-up menu.
#include <QImage>
#include <QTableView>
#include <QTest>

#include "browser/datasetmodel.h"
#include "db/dataset.h"
#include "janelateste.h"

namespace {

class Marcacao : public JanelaTeste {
protected:
    void SetUp() override {
        escreverIni(iniPadrao());
        abrir();
    }

    int linhaDe(qint64 id) { return static_cast<int>(idsListados().indexOf(id)); }

    QColor fundo(const QImage& imagem, int linha, int coluna) {
        const QRect r = janela().DBGrid1->visualRect(janela().dsNfSaida->index(linha, coluna));
        return imagem.pixelColor(r.right() - 3, r.top() + 2);
    }

    bool temPixel(const QImage& imagem, int linha, int coluna, const QColor& cor) {
        const QRect r = janela().DBGrid1->visualRect(janela().dsNfSaida->index(linha, coluna));
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                if (imagem.pixelColor(x, y) == cor) return true;
        return false;
    }
};

TEST_F(Marcacao, TheDocumentGridPaintsParitySelectionAndMarks) {
    app::TfPrincipal& w = janela();
    const int numero = w.dsNfSaida->columnOfField(QStringLiteral("NF_NUMERO"));
    const int cliente = w.dsNfSaida->columnOfField(QStringLiteral("CLIENTE"));
    w.DBGrid1->setFocus();
    w.DBGrid1->setCurrentIndex(w.dsNfSaida->index(0, numero));
    const QImage imagem = w.DBGrid1->viewport()->grab().toImage();
    const QColor face = w.DBGrid1->palette().color(QPalette::Active, QPalette::Button);

    EXPECT_EQ(fundo(imagem, 0, cliente), QColor(Qt::white));
    EXPECT_EQ(fundo(imagem, 1, cliente), face);
    EXPECT_EQ(fundo(imagem, 2, cliente), QColor(Qt::white));
    // The selected cell: red text on white, and only that cell of its row.
    EXPECT_EQ(fundo(imagem, 0, numero), QColor(Qt::white));
    EXPECT_TRUE(temPixel(imagem, 0, numero, QColor(255, 0, 0)));
    EXPECT_FALSE(temPixel(imagem, 0, cliente, QColor(255, 0, 0)));
    // Documents 110 and 112 are marked: yellow in every cell, on rows that would be button face.
    for (const qint64 id : {110, 112}) {
        const int linha = linhaDe(id);
        ASSERT_GE(linha, 0);
        ASSERT_EQ((linha + 1) % 2, 0);
        for (int c : {numero, cliente}) EXPECT_EQ(fundo(imagem, linha, c), QColor(255, 255, 0)) << id;
    }
}

}  // namespace
