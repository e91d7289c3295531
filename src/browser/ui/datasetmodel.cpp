#include "browser/ui/datasetmodel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "db/dataset.h"

namespace browser {

namespace {

bool isNumeric(db::ColumnKind kind) {
    return kind == db::ColumnKind::Integer || kind == db::ColumnKind::Decimal || kind == db::ColumnKind::Float;
}

// Characters a value of this field needs when nobody declared a width.
int naturalWidth(const db::FieldDef& field) {
    switch (field.kind()) {
        case db::ColumnKind::Integer:
            return 10;
        case db::ColumnKind::Decimal:
        case db::ColumnKind::Float:
            return 14;
        case db::ColumnKind::Date:
            return 10;
        case db::ColumnKind::Time:
            return 8;
        case db::ColumnKind::Timestamp:
            return 18;
        case db::ColumnKind::Text: {
            // The attachment speaks UTF-8, which the client describes as four bytes a character.
            const int chars = static_cast<int>(field.column.length) / (field.column.charSet == 4 ? 4 : 1);
            return qBound(2, chars, 60);
        }
        default:
            return 12;
    }
}

}  // namespace

DataSetModel::DataSetModel(db::DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(dataSet) {
    rebuildColumns();
    connect(&dataSet_, &db::DataSet::opened, this, &DataSetModel::reset);
    connect(&dataSet_, &db::DataSet::closed, this, &DataSetModel::reset);
}

void DataSetModel::rebuildColumns() {
    columns_.clear();
    const auto& declared = dataSet_.declaredFields();
    if (!declared.isEmpty()) {
        for (const auto& [name, options] : declared) {
            if (!options.visible) continue;
            columns_.append({name, options.title.isEmpty() ? name : options.title, options.displayWidth,
                             dataSet_.fieldIndex(name)});
        }
        return;
    }
    for (int i = 0; i < dataSet_.fieldCount(); ++i) {
        const db::FieldDef& f = dataSet_.fieldDef(i);
        columns_.append({f.name(), f.options.title.isEmpty() ? f.name() : f.options.title, f.options.displayWidth, i});
    }
}

void DataSetModel::reset() {
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataSet_.isOpen() ? 0 : dataSet_.rowCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int DataSetModel::fieldIndex(int column) const {
    if (column < 0 || column >= columns_.size()) return -1;
    return columns_[column].field;
}

int DataSetModel::columnOfField(const QString& name) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    // Asked from inside paint events, where nothing may be thrown: a value that cannot be read shows
    // as an empty cell.
    try {
        return valor(index, role);
    } catch (...) {
        return {};
    }
}

QVariant DataSetModel::valor(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int field = fieldIndex(index.column());
    if (field < 0) return {};
    switch (role) {
        case Qt::DisplayRole:
            return dataSet_.displayText(index.row(), field);
        case RawValueRole:
            return dataSet_.value(index.row(), field);
        case FieldNameRole:
            return columns_[index.column()].name;
        case Qt::TextAlignmentRole: {
            const db::FieldDef& f = dataSet_.fieldDef(field);
            const bool right = isNumeric(f.kind()) || f.options.format == db::DisplayFormat::Currency;
            return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size()) return {};
        if (role == Qt::DisplayRole) return columns_[section].title;
        if (role == FieldNameRole) return columns_[section].name;
        return {};
    }
    // The rows have an indicator margin, not numbers.
    return {};
}

int DataSetModel::columnWidth(int column, const QFontMetrics& metrics) const {
    if (column < 0 || column >= columns_.size()) return 0;
    const Column& c = columns_[column];
    const int padding = 2 * metrics.averageCharWidth();
    if (c.displayWidth > 0) return c.displayWidth * metrics.averageCharWidth() + padding;
    int chars = 10;
    const int field = fieldIndex(column);
    if (field >= 0) chars = naturalWidth(dataSet_.fieldDef(field));
    return qMax(chars * metrics.averageCharWidth(), metrics.horizontalAdvance(c.title)) + padding;
}

namespace {

// Sizes a grid's columns from the model's widths, and keeps the widths the operator gives them for as
// long as the grid shows the same columns: a list that is reopened (F5, a search, a status write, the
// automatic pass) resets the model every time.
class LargurasColunas : public QObject {
public:
    LargurasColunas(QTableView& view, DataSetModel& model) : QObject(&view), view_(view), model_(model) {
        // The header resets its sections with the model; those sizes are nobody's choice.
        connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { dimensionando_ = true; });
        connect(&model_, &QAbstractItemModel::modelReset, this, &LargurasColunas::dimensionar);
        connect(view_.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
            if (!dimensionando_) doOperador_.insert(model_.fieldName(coluna), largura);
        });
        dimensionar();
    }

private:
    void dimensionar() {
        dimensionando_ = true;
        QStringList colunas;
        for (int c = 0; c < model_.columnCount(); ++c) colunas.append(model_.fieldName(c));
        if (colunas != colunas_) {
            colunas_ = colunas;
            doOperador_.clear();
        }
        const QFontMetrics metrics(view_.font());
        for (int c = 0; c < model_.columnCount(); ++c) {
            const auto escolhida = doOperador_.constFind(colunas_[c]);
            view_.setColumnWidth(c, escolhida != doOperador_.cend() ? *escolhida : model_.columnWidth(c, metrics));
        }
        dimensionando_ = false;
    }

    QTableView& view_;
    DataSetModel& model_;
    QStringList colunas_;
    QHash<QString, int> doOperador_;
    bool dimensionando_ = false;
};

}  // namespace

void bindGrid(QTableView& grid, DataSetModel& model) {
    grid.setModel(&model);
    db::DataSet* set = &model.dataSet();
    QTableView* view = &grid;
    DataSetModel* m = &model;
    new LargurasColunas(grid, model);

    // The data set leads: walking its rows moves the grid along.
    QObject::connect(set, &db::DataSet::currentRowChanged, view, [view, m](int row) {
        if (row < 0 || row >= m->rowCount()) return;
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && current.row() == row) return;
        const int column = current.isValid() ? current.column() : 0;
        view->setCurrentIndex(m->index(row, qMax(0, column)));
    });
    // And the operator leads: the row chosen in the grid becomes the current document.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [set](const QModelIndex& current) {
                         if (current.isValid() && current.row() != set->currentRow()) set->setCurrentRow(current.row());
                     });
    if (set->currentRow() >= 0 && set->currentRow() < m->rowCount())
        view->setCurrentIndex(m->index(set->currentRow(), 0));
}

}  // namespace browser
