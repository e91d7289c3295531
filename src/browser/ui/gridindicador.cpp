#include "browser/ui/gridindicador.h"

#include <QItemSelectionModel>
#include <QPainter>

namespace browser {

IndicadorLinha::IndicadorLinha(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

int IndicadorLinha::linhaAtual() const {
    const QItemSelectionModel* selecao = selectionModel();
    return selecao ? selecao->currentIndex().row() : -1;
}

QPolygon trianguloIndicador(const QRect& secao) {
    const int altura = qBound(3, qMin(secao.height() - 6, 9), 9) | 1;  // odd, so the point has a row of its own
    const int largura = (altura + 1) / 2;
    const int esquerda = secao.left() + (secao.width() - largura) / 2;
    const int meio = secao.top() + secao.height() / 2;
    return QPolygon({QPoint(esquerda, meio - altura / 2), QPoint(esquerda + largura - 1, meio),
                     QPoint(esquerda, meio + altura / 2)});
}

void IndicadorLinha::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != linhaAtual()) return;
    painter->save();
    // The section's painting leaves a clip of its own behind.
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setBrush(palette().color(QPalette::WindowText));
    painter->drawPolygon(trianguloIndicador(rect));
    painter->restore();
}

void IndicadorLinha::currentChanged(const QModelIndex& current, const QModelIndex& old) {
    QHeaderView::currentChanged(current, old);
    // The header repaints the sections only when it highlights them; the triangle moves with the row.
    if (current.row() != old.row()) viewport()->update();
}

}  // namespace browser
