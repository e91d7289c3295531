#include "app/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QScopedValueRollback>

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
    // Toggled rather than clicked: an accessibility client checks a button without clicking it.
    connect(group_, &QButtonGroup::idToggled, this, &RadioGroup::onButtonToggled);
}

void RadioGroup::setItemIndex(int index) {
    const QScopedValueRollback<bool> setting(setting_, true);
    const int before = itemIndex_;
    if (index < 0 || index >= count()) {
        // An exclusive group never lets the last checked button go; lift that for a moment.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_) b->setChecked(false);
        group_->setExclusive(true);
        itemIndex_ = -1;
    } else {
        buttons_[index]->setChecked(true);
        itemIndex_ = index;
    }
    if (itemIndex_ != before) emit itemIndexChanged(itemIndex_);
}

void RadioGroup::onButtonToggled(int index, bool checked) {
    // Only the button that became checked speaks for the change, and a click on the item already
    // selected changes nothing.
    if (!checked || setting_ || index == itemIndex_) return;
    itemIndex_ = index;
    emit itemIndexChanged(itemIndex_);
    emit clicked();
}

}  // namespace app
