/*
 * Keeps the message as a QString for text() and as UTF-8 for what().
 */
#include "report/error.h"

namespace report {

Error::Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

}  // namespace report
