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
    // The program's own setting of the item: emits `itemIndexChanged` but never `clicked`; -1 (or any
    // index out of range) clears it.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.value(index); }
    int count() const { return static_cast<int>(buttons_.size()); }

signals:
    // Another item became checked by any means but the program's own setting: a click, a key, a
    // screen reader's toggle.
    void clicked();
    // The item changed, by whatever means, the program's own setting included.
    void itemIndexChanged(int index);

private:
    void onButtonToggled(int index, bool checked);

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    bool setting_ = false;
};

}  // namespace app
