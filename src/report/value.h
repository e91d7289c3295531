#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

// A value inside an expression. `data` is invalid for NULL. A value read straight from a data set also
// carries the data set's own display text, which is what a field prints as when no format is given.
struct Value {
    QVariant data;
    QString display;
    bool hasDisplay = false;

    Value() = default;
    explicit Value(QVariant v) : data(std::move(v)) {}

    bool isNull() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isText() const;
    bool isDateTime() const;  // a date, a time or both
    double toDouble() const;
    qint64 toInt64() const;
    bool toBool() const;
    QString toText(const QLocale& locale) const;  // the default display text
};

}  // namespace report
