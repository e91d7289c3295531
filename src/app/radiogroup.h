#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace app {

// A captioned group of exclusive radio buttons laid out in columns, filled column by column, with an
// item index that may also be -1 (nothing selected).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    int itemIndex() const { return itemIndex_; }
    // Selects an item from code, without emitting `clicked`; -1 (or any index out of range) clears it.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.value(index); }
    int count() const { return static_cast<int>(buttons_.size()); }

signals:
    // The operator selected another item.
    void clicked();

private:
    void onButtonClicked(int index);

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
};

}  // namespace app
