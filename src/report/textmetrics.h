#pragma once

#include <QFont>
#include <QString>

namespace report {

// The height that `text` needs when it wraps inside `width` pixels at 96 per inch. Needs a running
// QGuiApplication (the font database).
double textHeight(const QString& text, const QFont& font, double width, int flags);

// Qt flags of a text item as painting and measuring use them.
int textFlags(Qt::Alignment alignment, bool wordWrap);

}  // namespace report
