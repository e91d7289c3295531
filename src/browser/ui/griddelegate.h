#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace browser {

// The per-cell drawing of a grid. A handler sees each cell first: it may change the cell's colours and
// font in the option and leave the painting to the standard cell painting (returning false), or paint
// the cell itself (returning true). The grid's own lines are left to the delegate: the view draws none.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using DrawColumnCell =
        std::function<bool(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index)>;

    // Lines between columns are always drawn; lines between rows only when asked for.
    GridDelegate(DrawColumnCell drawColumnCell, bool rowLines, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DrawColumnCell drawColumnCell_;
    bool rowLines_;
};

}  // namespace browser
