#include "browser/ui/griddelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace browser {

GridDelegate::GridDelegate(DrawColumnCell drawColumnCell, bool rowLines, QObject* parent)
    : QStyledItemDelegate(parent), drawColumnCell_(std::move(drawColumnCell)), rowLines_(rowLines) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // A paint event has no one to report to: a handler that fails leaves the cell to the standard
    // painting, with whatever colours it had set.
    bool pintada = false;
    painter->save();
    try {
        pintada = drawColumnCell_ && drawColumnCell_(painter, cell, index);
    } catch (...) {
        pintada = false;
    }
    painter->restore();
    if (!pintada) {
        // Painted straight through the style: the base class would fill the option in again from the
        // model and lose the colours the handler chose.
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }
    painter->save();
    painter->setPen(
        QColor::fromRgba(static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &cell, widget))));
    const QRect r = option.rect;
    painter->drawLine(r.topRight(), r.bottomRight());
    if (rowLines_) painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

}  // namespace browser
