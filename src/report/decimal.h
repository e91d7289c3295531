#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

namespace report {

// An exact decimal: `units` × 10^-scale. Money and quantities from NUMERIC columns travel as this, so
// 2,0050 stays 2,0050 and rounds to 2,01 instead of to the 2,00 a binary double would give.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // `scale` is clamped to 0..kMaxScale.
    constexpr Decimal(qint64 units, int scale)
        : units_(units),
          scale_(static_cast<qint8>(scale < 0           ? 0
                                    : scale > kMaxScale ? kMaxScale
                                                        : scale)) {}

    // Plain decimal text: an optional sign, digits, and `point` with more digits ("-12.345"). nullopt for
    // anything else, or for more digits than 64 bits hold.
    static std::optional<Decimal> parse(QStringView text, QChar point = QLatin1Char('.'));

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    double toDouble() const;
    // Half away from zero.
    qint64 toInt64() const;
    qint64 truncated() const;
    // Half away from zero to `decimals` places; a value with no more places than that is returned as is.
    Decimal rounded(int decimals) const;
    // The same value with its trailing zeros dropped.
    Decimal normalized() const;
    int compare(const Decimal& other) const;

    // Each returns nullopt when the result does not fit 64 bits; the caller then computes in binary
    // floating point. Places beyond kMaxScale are rounded half away from zero. Division keeps as many
    // places as fit (up to kMaxScale); `b` must not be zero.
    static std::optional<Decimal> add(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> subtract(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> multiply(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> divide(const Decimal& a, const Decimal& b);
    std::optional<Decimal> negated() const;

private:
    qint64 units_ = 0;
    qint8 scale_ = 0;
};

// A number written out in fixed notation, rounded half away from zero: ASCII digits of the whole part
// (at least "0") and exactly the requested number of fraction digits.
struct FixedDigits {
    bool negative = false;  // false when the rounded value is zero
    QString whole;
    QString fraction;
};

FixedDigits fixedDigits(const Decimal& value, int decimals);
// A binary double rounds from its shortest decimal form, so 2.675 (stored as 2.67499999...) reads as
// written and rounds to 2.68, the same as the exact decimal. `value` must be finite.
FixedDigits fixedDigits(double value, int decimals);

}  // namespace report

Q_DECLARE_METATYPE(report::Decimal)
