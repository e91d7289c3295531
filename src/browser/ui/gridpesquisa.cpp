/*
 * Draws the look-up grids' cells and the text a look-up grid shows while it lists no rows.
 * desenharCelulaPesquisa paints a cell's band, the yellow under the first match that
 * localizarDestaque finds, and the text on top. retanguloDestaque places that yellow with the same
 * margins and font metrics as the text, so the two line up. GradePesquisa paints its empty-list
 * text over the viewport after the standard table painting.
 */
#include "browser/ui/gridpesquisa.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "browser/pesquisaconsulta.h"

namespace browser {

namespace {

// Both margins are shared by the highlight and the text; changing one use without the other moves
// the yellow off the letters.
constexpr int kMargemEsquerda = 4;
constexpr int kMargemTopo = 2;

}  // namespace

// For a match starting at index 3, x is the cell's left plus 4 plus the width of the first three
// characters. The width covers only the matched part.
QRect retanguloDestaque(const QRect& celula, const QFontMetrics& metricas, const QString& texto, const Destaque& d) {
    const int x = celula.left() + kMargemEsquerda + metricas.horizontalAdvance(texto.left(d.inicio));
    const QString parte = texto.mid(d.inicio, d.tamanho);
    return {x, celula.top() + kMargemTopo, metricas.horizontalAdvance(parte), metricas.height()};
}

void GradePesquisa::setTextoVazio(const QString& texto) {
    // An unchanged text skips the repaint.
    if (texto == textoVazio_) return;
    textoVazio_ = texto;
    viewport()->update();
}

bool GradePesquisa::mostraTextoVazio() const {
    // Both conditions are needed: the text is non-empty, and there is either no model or a model
    // with zero rows.
    return !textoVazio_.isEmpty() && (!model() || model()->rowCount() == 0);
}

void GradePesquisa::paintEvent(QPaintEvent* event) {
    // The table paints first so the text lies over its empty area, inset 24 pixels on every side
    // and wrapped there.
    QTableView::paintEvent(event);
    if (!mostraTextoVazio()) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(24, 24, -24, -24);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, textoVazio_);
}

bool desenharCelulaPesquisa(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QString& chave, ModoComparacao modo) {
    // Returning false lets the standard painting show the selection colours on this cell.
    if (option.state & QStyle::State_Selected) return false;
    const QRect& celula = option.rect;
    const QString& texto = option.text;
    const QFontMetrics metricas(option.font);

    painter->save();
    painter->setClipRect(celula);
    // Row 0 gives (0+1)%2 == 1, so it is white; row 1 is grey; and so on in turn.
    const bool linhaImpar = (index.row() + 1) % 2 == 1;
    painter->fillRect(celula, linhaImpar ? QColor(255, 255, 255) : QColor(245, 245, 245));
    const Destaque d = localizarDestaque(texto, chave, modo);
    // The yellow goes under the text, which is written once: the matched letters keep their case and
    // stand exactly where they stand in the whole text.
    if (d.encontrado()) painter->fillRect(retanguloDestaque(celula, metricas, texto, d), QColor(255, 255, 0));
    painter->setFont(option.font);
    painter->setPen(QColor(0, 0, 0));
    // The width is clamped at 0 for a cell narrower than the left margin.
    const QRect linha(celula.left() + kMargemEsquerda, celula.top() + kMargemTopo,
                      qMax(0, celula.width() - kMargemEsquerda), metricas.height());
    painter->drawText(linha, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
    // Restoring undoes the clip, font and pen, so the next cell starts from the painter's own
    // state.
    painter->restore();
    return true;
}

}  // namespace browser
