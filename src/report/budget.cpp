/*
 * Counts each prepared item against the report-wide bounds in limits.h: objects placed, characters
 * of text and an estimate of the bytes the items hold. add() throws Error naming the bound as soon
 * as one is passed.
 */
#include "report/budget.h"

#include "report/error.h"
#include "report/limits.h"

namespace report {

void Budget::add(const PreparedItem& item) {
    // The count rises before the check, so the item that takes the total past kObjectsPlaced is
    // the one that throws, and the counter stays raised.
    if (++objects_ > limits::kObjectsPlaced)
        throw Error(
            QStringLiteral("more than %1 objects placed, the most one report may place").arg(limits::kObjectsPlaced));
    bytes_ += qint64(sizeof(PreparedItem));
    if (const auto* t = std::get_if<TextItem>(&item)) {
        characters_ += t->text.size();
        if (characters_ > limits::kTextInReport)
            throw Error(QStringLiteral("more than %1 characters of text, the most one report may print")
                            .arg(limits::kTextInReport));
        bytes_ += qint64(t->text.size()) * qint64(sizeof(QChar)) + qint64(t->runs.size() * sizeof(TextRun));
    } else if (const auto* b = std::get_if<BarcodeItem>(&item)) {
        bytes_ += qint64(b->symbol.bars.size() * sizeof(QRectF) + b->symbol.texts.size() * sizeof(SymbolText));
    } else if (const auto* p = std::get_if<PictureItem>(&item)) {
        // Images are told apart by cacheKey, so many items sharing one image add its bytes only
        // once. A null image adds nothing beyond the item's own size.
        if (!p->image.isNull() && !images_.contains(p->image.cacheKey())) {
            images_.insert(p->image.cacheKey());
            bytes_ += p->image.sizeInBytes();
        }
    }
    if (bytes_ > limits::kPreparedBytes)
        throw Error(QStringLiteral("more than %1 MB of prepared pages, the most one report may take")
                        .arg(limits::kPreparedBytes / (1024 * 1024)));
}

}  // namespace report
