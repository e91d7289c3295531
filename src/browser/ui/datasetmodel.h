#pragma once

#include <QAbstractTableModel>
#include <QVector>

class QFontMetrics;
class QTableView;

namespace db {
class DataSet;
}

namespace browser {

// A grid's view of a data set: one column per declared visible field, in the declared order (every
// field when none is declared), the display text of each value and the raw value under RawValueRole.
// The model is reset whenever the set opens or closes.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RawValueRole = Qt::UserRole + 1, FieldNameRole };

    explicit DataSetModel(db::DataSet& dataSet, QObject* parent = nullptr);

    db::DataSet& dataSet() const { return dataSet_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString fieldName(int column) const { return columns_.value(column).name; }
    // The data set's field under a column; -1 while the set has no such field (never opened).
    int fieldIndex(int column) const;
    int columnOfField(const QString& name) const;
    // The column's width in pixels: its display width in characters times the font's average character
    // width, or a width that fits the title and the kind of value when no display width is declared.
    int columnWidth(int column, const QFontMetrics& metrics) const;

private:
    QVariant valor(const QModelIndex& index, int role) const;

    struct Column {
        QString name;
        QString title;
        int displayWidth = 0;
        int field = -1;  // in the data set as last opened; looked up once per reset, not per cell
    };
    void rebuildColumns();
    void reset();

    db::DataSet& dataSet_;
    QVector<Column> columns_;
};

// Binds a grid to a model: the grid shows the model, sizes its columns from the declared widths, keeps
// its current row on the data set's current row, and a row chosen in the grid (click or keys) becomes
// the data set's current row.
void bindGrid(QTableView& grid, DataSetModel& model);

}  // namespace browser
