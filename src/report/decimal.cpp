/*
 * Exact decimal arithmetic on 64-bit units with a scale. Each operation computes in 128-bit
 * integers, then fit() brings the result back to 64 bits and at most kMaxScale places, or gives
 * nullopt. fromDigits() turns a digit string and a power of ten into fixed notation with
 * half-away-from-zero rounding. Both Decimals and doubles are rendered through it.
 */
#include "report/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace report {
namespace {

// The 128-bit intermediate lets products of two 64-bit unit counts and aligned values be formed
// before fit() checks them.
__extension__ using Wide = __int128;

// This table is indexed by scales and scale differences, each in 0..18 since every scale is
// clamped to kMaxScale.
constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

// 10^n for n up to 38 (the widest that fits), without floating point.
Wide widePow10(int n) {
    Wide r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

Wide wideAbs(Wide v) {
    return v < 0 ? -v : v;
}

// n / d rounded half away from zero; d != 0.
Wide roundedDivide(Wide n, Wide d) {
    Wide q = n / d;
    const Wide r = n % d;
    // Rounding moves the truncated quotient one step away from zero when twice the remainder
    // reaches the divisor. For example, 25/10 gives q=2, r=5, 10>=10, so 3. And -25/10 gives q=-2,
    // r=-5, the signs differ, so -3.
    if (2 * wideAbs(r) >= wideAbs(d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

bool fits64(Wide v) {
    return v >= Wide(std::numeric_limits<qint64>::min()) && v <= Wide(std::numeric_limits<qint64>::max());
}

// Drops places (rounding) until the value fits 64 bits and kMaxScale; nullopt when even the whole part
// does not fit. Trailing zeros go first, since dropping them loses nothing.
std::optional<Decimal> fit(Wide units, int scale) {
    // Lossless step first. For example, units 1500 at scale 20 becomes 150 at 19, then 15 at 18,
    // and stops there since 18 is allowed.
    while (scale > 0 && units % 10 == 0 && (scale > Decimal::kMaxScale || !fits64(units))) {
        units /= 10;
        --scale;
    }
    // Lossy step. Units 12341 at scale 19 round to 1234 at scale 18.
    while (scale > 0 && (scale > Decimal::kMaxScale || !fits64(units))) {
        units = roundedDivide(units, 10);
        --scale;
    }
    // Reached only once scale is 0 or the value fits. A whole part past 64 bits cannot be saved by
    // dropping places.
    if (!fits64(units)) return std::nullopt;
    return Decimal(qint64(units), scale);
}

// Both values at the larger of the two scales (exact: 19 digits times 10^18 fit 128 bits).
void align(const Decimal& a, const Decimal& b, Wide& x, Wide& y, int& scale) {
    scale = std::max(a.scale(), b.scale());
    x = Wide(a.units()) * kPow10[scale - a.scale()];
    y = Wide(b.units()) * kPow10[scale - b.scale()];
}

// digits × 10^exponent (digits without sign, possibly with leading zeros) in fixed notation with
// `decimals` places, rounded half away from zero.
FixedDigits fromDigits(bool negative, std::string digits, int exponent, int decimals) {
    // The shift is how many places the digits move to reach `decimals`. Take digits "26750",
    // exponent -4, decimals 2. The shift is -2, so two digits are cut. The first cut digit is '5',
    // so the kept "267" rounds up to "268". The result is whole "2" and fraction "68".
    const int shift = exponent + decimals;
    if (shift >= 0) {
        digits.append(size_t(shift), '0');
    } else {
        const size_t cut = size_t(-shift);
        bool up = false;
        // When more places are cut than there are digits, the value lies below a tenth of the last
        // kept place and becomes zero with no round-up.
        if (cut <= digits.size()) {
            up = digits[digits.size() - cut] >= '5';
            digits.resize(digits.size() - cut);
        } else {
            digits.clear();
        }
        if (up) {
            // The carry runs through trailing nines: "999" becomes "000" and then "1000".
            size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[i - 1];
        }
    }
    // Stripping leading zeros leaves an empty string for a zero result. This keeps a value like
    // -0.001 at 2 places from printing as negative.
    const size_t firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, std::min(firstNonZero, digits.size()));
    FixedDigits out;
    out.negative = negative && !digits.empty();
    // Padding guarantees at least one whole digit. For example, "5" at 2 places becomes "005",
    // giving whole "0" and fraction "05".
    if (digits.size() < size_t(decimals) + 1) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    out.whole = QString::fromLatin1(digits.data(), qsizetype(digits.size() - size_t(decimals)));
    out.fraction = QString::fromLatin1(digits.data() + digits.size() - size_t(decimals), decimals);
    return out;
}

}  // namespace

std::optional<Decimal> Decimal::parse(QStringView text, QChar point) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Wide units = 0;
    int scale = 0;
    bool anyDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the first point is accepted; a second one falls through to the digit check and
        // rejects the text.
        if (c == point && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        anyDigit = true;
        units = units * 10 + (c.unicode() - '0');
        if (seenPoint) ++scale;
        // The bound lets one digit beyond 64 bits through, which fit() may round away as a last
        // place; a longer text fails here.
        if (units > Wide(std::numeric_limits<qint64>::max()) * 10) return std::nullopt;
    }
    // An empty text, a bare sign or a lone point has no digit.
    if (!anyDigit) return std::nullopt;
    return fit(negative ? -units : units, scale);
}

double Decimal::toDouble() const {
    return double(units_) / double(kPow10[scale_]);
}

qint64 Decimal::toInt64() const {
    return qint64(roundedDivide(units_, kPow10[scale_]));
}

qint64 Decimal::truncated() const {
    // C++ integer division truncates toward zero, so -2.5 gives -2.
    return units_ / kPow10[scale_];
}

Decimal Decimal::rounded(int decimals) const {
    if (decimals >= scale_) return *this;
    decimals = std::max(decimals, 0);
    // For example, units 20050 at scale 4 rounded to 2 places: roundedDivide(20050, 100) has
    // remainder 50, so the result is 201, i.e. 2.01.
    return Decimal(qint64(roundedDivide(units_, kPow10[scale_ - decimals])), decimals);
}

Decimal Decimal::normalized() const {
    qint64 u = units_;
    int s = scale_;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal(u, s);
}

int Decimal::compare(const Decimal& other) const {
    Wide x, y;
    int scale;
    align(*this, other, x, y, scale);
    // Alignment makes equal values with different scales compare equal. 1.5 is (15,1) and 1.50 is
    // (150,2), and both align to 150.
    return x < y ? -1 : x > y ? 1 : 0;
}

std::optional<Decimal> Decimal::add(const Decimal& a, const Decimal& b) {
    Wide x, y;
    int scale;
    align(a, b, x, y, scale);
    return fit(x + y, scale);
}

std::optional<Decimal> Decimal::subtract(const Decimal& a, const Decimal& b) {
    Wide x, y;
    int scale;
    align(a, b, x, y, scale);
    return fit(x - y, scale);
}

std::optional<Decimal> Decimal::multiply(const Decimal& a, const Decimal& b) {
    // The product's scale can reach 36; fit() rounds it back to at most kMaxScale places.
    return fit(Wide(a.units()) * Wide(b.units()), a.scale() + b.scale());
}

std::optional<Decimal> Decimal::divide(const Decimal& a, const Decimal& b) {
    if (b.units() == 0) return std::nullopt;
    // The quotient at `scale` places is a × 10^(scale + b.scale − a.scale) / b; keep the exponent at 19
    // or less so the numerator stays inside 128 bits.
    const int scale = std::min(kMaxScale, 19 - b.scale() + a.scale());
    // Dividing 1 by 3 (both at scale 0) gives scale min(18, 19) = 18 and exponent 18. Then n =
    // 10^18 and the quotient is eighteen threes at scale 18.
    const int exponent = scale + b.scale() - a.scale();
    Wide n = a.units(), d = b.units();
    if (exponent >= 0)
        n *= widePow10(exponent);
    else
        d *= widePow10(-exponent);
    const std::optional<Decimal> q = fit(roundedDivide(n, d), scale);
    if (!q) return std::nullopt;
    // Normalizing drops the padding places. For example, 6/2 comes back as 3 rather than 3
    // followed by 18 zeros.
    return q->normalized();
}

std::optional<Decimal> Decimal::negated() const {
    // The smallest qint64 has no positive counterpart.
    if (units_ == std::numeric_limits<qint64>::min()) return std::nullopt;
    return Decimal(-units_, scale_);
}

FixedDigits fixedDigits(const Decimal& value, int decimals) {
    const qint64 u = value.units();
    // The magnitude is taken in unsigned arithmetic so the smallest qint64 also gets its digits.
    const quint64 magnitude = u < 0 ? quint64(0) - quint64(u) : quint64(u);
    return fromDigits(u < 0, std::to_string(magnitude), -value.scale(), decimals);
}

FixedDigits fixedDigits(double value, int decimals) {
    // The shortest text that reads back as the same double: "2.675e+00".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    const size_t point = mantissa.find('.');
    if (point != std::string::npos) {
        // For "2.675e+00", the mantissa "2.675" has 3 places. The exponent becomes -3 and the
        // digits "2675", which round at 2 places to "268".
        exponent -= int(mantissa.size() - point - 1);
        mantissa.erase(point, 1);
    }
    // signbit also marks -0.0, but fromDigits clears the sign for any zero result.
    return fromDigits(std::signbit(value), std::move(mantissa), exponent, decimals);
}

}  // namespace report
