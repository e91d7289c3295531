/*
 * Helpers over the items and pages that preparation produces. The two free functions dispatch over
 * the item variant with std::visit and treat LineItem apart, because it is the only alternative
 * without a rect. The page lookups scan items in print order and return pointers into the page's
 * own vector, which stay valid only while that vector is unchanged.
 */
#include "report/preparedpages.h"

#include "report/units.h"

#include <algorithm>

namespace report {

void translateItem(PreparedItem& item, double dx, double dy) {
    std::visit(
        [dx, dy](auto& it) {
            // Every other alternative has a rect, so moving it moves its box.
            if constexpr (std::is_same_v<std::decay_t<decltype(it)>, LineItem>)
                it.line.translate(dx, dy);
            else
                it.rect.translate(dx, dy);
        },
        item);
}

double itemBottom(const PreparedItem& item) {
    return std::visit(
        [](const auto& it) -> double {
            // A line can run upward, so its lower end is whichever y is larger.
            if constexpr (std::is_same_v<std::decay_t<decltype(it)>, LineItem>)
                return std::max(it.line.y1(), it.line.y2());
            else
                return it.rect.bottom();
        },
        item);
}

QSizeF PreparedPage::sizePx() const {
    // Gives the paper size in the same pixel units that the items use.
    return QSizeF(mmToPx(sizeMm.width()), mmToPx(sizeMm.height()));
}

std::vector<const TextItem*> PreparedPage::texts() const {
    std::vector<const TextItem*> out;
    for (const auto& item : items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
    return out;
}

const TextItem* PreparedPage::findText(const QString& text) const {
    // Returns the first match in item order, or nullptr when no text item matches.
    for (const auto& item : items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text) return t;
    return nullptr;
}

const TextItem* PreparedPage::findObject(const QString& objectName) const {
    for (const auto& item : items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->objectName == objectName) return t;
    return nullptr;
}

}  // namespace report
