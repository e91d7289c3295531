#pragma once

#include <QHeaderView>
#include <QPolygon>

namespace browser {

// The row indicator of a grid: the narrow margin left of the rows, with a triangle on the current row,
// as a data grid shows which row its commands act on. The selected cell's colours say nothing on a
// marked row, whose yellow covers them; the triangle still does.
class IndicadorLinha : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicadorLinha(QWidget* parent = nullptr);

    // The row the triangle stands on; -1 when none.
    int linhaAtual() const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override;
};

// The triangle in a row's section of the margin: pointing at the row, centred, a few pixels clear of
// the section's edges.
QPolygon trianguloIndicador(const QRect& secao);

}  // namespace browser
