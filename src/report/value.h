#pragma once

#include "report/decimal.h"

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
    explicit Value(const Decimal& d) : data(QVariant::fromValue(d)) {}

    bool isNull() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isDecimal() const;  // an exact decimal (not a whole number, not a double)
    bool isReal() const;     // binary floating point
    bool isText() const;
    bool isDateTime() const;  // a date, a time or both
    double toDouble() const;
    qint64 toInt64() const;  // decimals and doubles round half away from zero
    // The value as an exact decimal: whole numbers, decimals, booleans and text that reads as a plain
    // number. nullopt for doubles, dates and other text (and NULL).
    std::optional<Decimal> toDecimal() const;
    bool toBool() const;
    QString toText(const QLocale& locale) const;  // the default display text
};

}  // namespace report
