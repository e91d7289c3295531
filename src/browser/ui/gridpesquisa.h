#pragma once

#include <QRect>
#include <QString>
#include <QTableView>

#include "browser/comparacaotexto.h"

class QFontMetrics;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

namespace browser {

struct Destaque;

// A look-up grid. Letters typed on its tab belong to the tab's type-ahead: the grid itself does not
// jump to a row that starts with them, which would also read every row's text on each key.
class GradePesquisa : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}

    // What the grid says in place of rows while it lists none: what to type on its tab, or that a
    // look-up found nothing.
    void setTextoVazio(const QString& texto);
    const QString& textoVazio() const { return textoVazio_; }
    // True while the grid lists no row, so its text shows.
    bool mostraTextoVazio() const;
    // How the last look-up compared the list's name: its highlight reads the cells the same way.
    void setModoComparacao(ModoComparacao modo) { modo_ = modo; }
    ModoComparacao modoComparacao() const { return modo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString textoVazio_;
    ModoComparacao modo_ = ModoComparacao::Ascii;
};

// The cell drawing of the look-up grids: rows white and F5F5F5 in turn by their number, the text in
// black 4 pixels from the cell's left and 2 from its top whatever the column's alignment, and the first
// match of `chave` (see chaveDestaque) on yellow. The selected cell is left to the grid's standard
// drawing: false. Only what the option carries is read, so a cell costs the same in a list of any
// length.
bool desenharCelulaPesquisa(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QString& chave, ModoComparacao modo = ModoComparacao::Latin1);

// Where the yellow goes in a cell: after the text before the match, as wide and high as the matched
// part in the grid's font.
QRect retanguloDestaque(const QRect& celula, const QFontMetrics& metricas, const QString& texto, const Destaque& d);

}  // namespace browser
