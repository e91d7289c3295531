#include "report/preparedpages.h"

#include "report/units.h"

namespace report {

QSizeF PreparedPage::sizePx() const {
    return QSizeF(mmToPx(sizeMm.width()), mmToPx(sizeMm.height()));
}

std::vector<const TextItem*> PreparedPage::texts() const {
    std::vector<const TextItem*> out;
    for (const auto& item : items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
    return out;
}

const TextItem* PreparedPage::findText(const QString& text) const {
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
