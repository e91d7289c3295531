#include "app/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace app {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setAccessibleName(caption);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setSpacing(0);
    columns = qMax(1, columns);
    const int perColumn = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setAccessibleName(items[i]);
        group_->addButton(b, i);
        grid->addWidget(b, perColumn ? i % perColumn : i, perColumn ? i / perColumn : 0);
        buttons_.append(b);
    }
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::onButtonClicked);
}

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= count()) {
        // An exclusive group never lets the last checked button go; lift that for a moment.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_) b->setChecked(false);
        group_->setExclusive(true);
        itemIndex_ = -1;
        return;
    }
    buttons_[index]->setChecked(true);
    itemIndex_ = index;
}

void RadioGroup::onButtonClicked(int index) {
    // A click on the item already selected changes nothing and is no click of the group.
    if (index == itemIndex_) return;
    itemIndex_ = index;
    emit clicked();
}

}  // namespace app
