/*
 * Evaluates a parsed expression tree against an EvaluationContext. Field values, names and
 * aggregates come from the context; operators and built-in functions are computed here. Results
 * stay exact, as whole numbers or Decimals, while the operands are exact and the result fits 64
 * bits. Otherwise they fall back to doubles. Dates take part in comparison and arithmetic as days
 * since 1899-12-30. Bad arguments, division by zero and integer overflow throw a Runtime
 * ExpressionError; an unknown name or function throws UnknownName.
 */
#include "report/evaluator.h"

#include "report/expressionerror.h"
#include "report/formatter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace report {
namespace {

[[noreturn]] void runtimeError(const QString& why) {
    throw ExpressionError(ExpressionError::Kind::Runtime, why);
}

// The argument count is checked before any argument is evaluated.
void requireArgs(const Node& n, size_t min, size_t max) {
    if (n.args.size() < min || n.args.size() > max)
        runtimeError(QStringLiteral("wrong number of arguments for %1").arg(n.name));
}

Value number(double v) {
    return Value(QVariant(v));
}
Value integer(qint64 v) {
    return Value(QVariant(v));
}
Value text(const QString& s) {
    return Value(QVariant(s));
}
Value boolean(bool b) {
    return Value(QVariant(b));
}

// Dates compare as days since an epoch, the way the designer treats them as numbers.
double dateNumber(const Value& v) {
    // Day 0 is 1899-12-30. So 1900-01-01 is 2, a time of 12:00 is 0.5, and a date-time adds its
    // time-of-day fraction to the day count.
    static const QDate epoch(1899, 12, 30);
    switch (v.data.typeId()) {
        case QMetaType::QDate:
            return double(epoch.daysTo(v.data.toDate()));
        case QMetaType::QTime:
            return v.data.toTime().msecsSinceStartOfDay() / 86400000.0;
        case QMetaType::QDateTime: {
            const QDateTime dt = v.data.toDateTime();
            return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        }
        default:
            return v.toDouble();
    }
}

// Both exact (whole numbers, decimals, booleans, numeric text): nullopt when either is not.
std::optional<std::pair<Decimal, Decimal>> exactPair(const Value& a, const Value& b) {
    // A double or a date operand rules out the exact path. A NULL operand counts as a zero
    // Decimal, so NULL - 5 can still give -5.
    if (a.isReal() || b.isReal() || a.isDateTime() || b.isDateTime()) return std::nullopt;
    const std::optional<Decimal> x = a.isNull() ? Decimal() : a.toDecimal();
    if (!x) return std::nullopt;
    const std::optional<Decimal> y = b.isNull() ? Decimal() : b.toDecimal();
    if (!y) return std::nullopt;
    return std::make_pair(*x, *y);
}

}  // namespace

int compareValues(const Value& a, const Value& b, const QLocale& locale) {
    if ((a.isNumber() || a.isDateTime() || a.data.typeId() == QMetaType::Bool) &&
        (b.isNumber() || b.isDateTime() || b.data.typeId() == QMetaType::Bool)) {
        // Whole numbers compare directly first, then exact values, and only then doubles through
        // dateNumber. This is why a date and a number compare as day counts.
        if (a.isInteger() && b.isInteger()) {
            const qint64 x = a.toInt64(), y = b.toInt64();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (const auto e = exactPair(a, b)) return e->first.compare(e->second);
        const double x = dateNumber(a), y = dateNumber(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if ((a.isNumber() && b.isText()) || (a.isText() && b.isNumber())) {
        // A number compared with text that reads as a number compares as numbers.
        bool ok = false;
        const Value& t = a.isText() ? a : b;
        t.data.toString().trimmed().toDouble(&ok);
        if (ok) {
            if (const auto e = exactPair(a, b)) return e->first.compare(e->second);
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
    }
    // Text comparison is QString::compare on each side's locale text, which is case-sensitive.
    return QString::compare(a.toText(locale), b.toText(locale));
}

Value arithmetic(const QString& op, const Value& a, const Value& b, const QLocale& locale) {
    // A plus with text on either side concatenates, so 1 + 'a' gives "1a" rather than an error.
    if (op == QLatin1String("+") && (a.isText() || b.isText())) return text(a.toText(locale) + b.toText(locale));
    // For + and - a single NULL side counts as 0 further on; every other operator, and + or - with
    // both sides NULL, gives NULL.
    if (a.isNull() || b.isNull()) {
        // A missing value counts as nothing: an empty sum still prints the other side.
        if (op == QLatin1String("+") || op == QLatin1String("-")) {
            if (a.isNull() && b.isNull()) return Value();
        } else {
            return Value();
        }
    }
    // The '/' operator skips the whole-number path so that 7/2 gives 3.5 rather than 3. A +, - or
    // * that overflows 64 bits falls through to the Decimal and double paths below.
    if (a.isInteger() && b.isInteger() && op != QLatin1String("/")) {
        const qint64 x = a.toInt64(), y = b.toInt64();
        qint64 r = 0;
        if (op == QLatin1String("+") && !__builtin_add_overflow(x, y, &r)) return integer(r);
        if (op == QLatin1String("-") && !__builtin_sub_overflow(x, y, &r)) return integer(r);
        if (op == QLatin1String("*") && !__builtin_mul_overflow(x, y, &r)) return integer(r);
        if (op == QLatin1String("div") || op == QLatin1String("mod")) {
            if (y == 0) runtimeError(QStringLiteral("division by zero"));
            // Dividing the smallest qint64 by -1 has no 64-bit result.
            if (x == std::numeric_limits<qint64>::min() && y == -1) runtimeError(QStringLiteral("integer overflow"));
            return integer(op == QLatin1String("div") ? x / y : x % y);
        }
    }
    if (const auto e = exactPair(a, b)) {
        // Exact operands give an exact result; only a result beyond 64 bits falls back to a double.
        const Decimal &x = e->first, &y = e->second;
        std::optional<Decimal> r;
        if (op == QLatin1String("+")) {
            r = Decimal::add(x, y);
        } else if (op == QLatin1String("-")) {
            r = Decimal::subtract(x, y);
        } else if (op == QLatin1String("*")) {
            r = Decimal::multiply(x, y);
        } else if (op == QLatin1String("/")) {
            if (y.isZero()) runtimeError(QStringLiteral("division by zero"));
            r = Decimal::divide(x, y);
        } else if (op == QLatin1String("div") || op == QLatin1String("mod")) {
            // Decimal div and mod truncate both operands first, so 7.9 div 2.5 is 7 div 2 = 3.
            const qint64 xi = x.truncated(), yi = y.truncated();
            if (yi == 0) runtimeError(QStringLiteral("division by zero"));
            if (xi == std::numeric_limits<qint64>::min() && yi == -1) runtimeError(QStringLiteral("integer overflow"));
            return integer(op == QLatin1String("div") ? xi / yi : xi % yi);
        }
        // A nullopt from a Decimal operation, meaning the result is past 64 bits, falls through to
        // doubles below.
        if (r) return Value(*r);
    }
    // On the double path NULL is 0 and dates are day numbers, so subtracting one date from another
    // gives a difference in days.
    const double x = a.isNull() ? 0 : (a.isDateTime() ? dateNumber(a) : a.toDouble());
    const double y = b.isNull() ? 0 : (b.isDateTime() ? dateNumber(b) : b.toDouble());
    if (op == QLatin1String("+")) {
        if (a.data.typeId() == QMetaType::QDate && b.isNumber())
            return Value(QVariant(a.data.toDate().addDays(qint64(std::floor(std::clamp(y, -1e7, 1e7))))));
        return number(x + y);
    }
    if (op == QLatin1String("-")) {
        if (a.data.typeId() == QMetaType::QDate && b.isNumber())
            return Value(QVariant(a.data.toDate().addDays(-qint64(std::floor(std::clamp(y, -1e7, 1e7))))));
        return number(x - y);
    }
    if (op == QLatin1String("*")) return number(x * y);
    if (op == QLatin1String("/")) {
        if (y == 0) runtimeError(QStringLiteral("division by zero"));
        return number(x / y);
    }
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        // Both operands are truncated before div or mod: 7.9 mod 2.5 is fmod(7, 2) = 1.
        const double yi = std::trunc(y), xi = std::trunc(x);
        if (yi == 0) runtimeError(QStringLiteral("division by zero"));
        return number(op == QLatin1String("div") ? std::trunc(xi / yi) : std::fmod(xi, yi));
    }
    // Reached only by an operator name not matched above.
    runtimeError(QStringLiteral("unknown operator %1").arg(op));
}

namespace {

Value binary(const Node& n, EvaluationContext& c) {
    const QString& op = n.name;
    // A whole-number left side makes and/or bitwise, and then the right side is always evaluated:
    // 6 and 3 gives 2. Otherwise they are boolean and skip the right side when the left side
    // decides.
    if (op == QLatin1String("and")) {
        const Value a = evaluate(*n.args[0], c);
        if (a.isInteger()) return integer(a.toInt64() & evaluate(*n.args[1], c).toInt64());
        return boolean(a.toBool() && evaluate(*n.args[1], c).toBool());
    }
    if (op == QLatin1String("or")) {
        const Value a = evaluate(*n.args[0], c);
        if (a.isInteger()) return integer(a.toInt64() | evaluate(*n.args[1], c).toInt64());
        return boolean(a.toBool() || evaluate(*n.args[1], c).toBool());
    }
    const Value a = evaluate(*n.args[0], c);
    const Value b = evaluate(*n.args[1], c);
    // xor evaluates both sides and is always boolean.
    if (op == QLatin1String("xor")) return boolean(a.toBool() != b.toBool());
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
        op == QLatin1String("<=") || op == QLatin1String(">") || op == QLatin1String(">=")) {
        bool result;
        // So NULL = NULL is true, NULL <> 5 is true, and NULL < 5 and NULL >= 5 are both false.
        if (a.isNull() || b.isNull()) {
            // NULL equals only NULL and is neither less nor greater than anything.
            const bool same = a.isNull() && b.isNull();
            result = op == QLatin1String("=") ? same : op == QLatin1String("<>") ? !same : false;
        } else {
            const int r = compareValues(a, b, c.locale());
            if (op == QLatin1String("="))
                result = r == 0;
            else if (op == QLatin1String("<>"))
                result = r != 0;
            else if (op == QLatin1String("<"))
                result = r < 0;
            else if (op == QLatin1String("<="))
                result = r <= 0;
            else if (op == QLatin1String(">"))
                result = r > 0;
            else
                result = r >= 0;
        }
        return boolean(result);
    }
    return arithmetic(op, a, b, c.locale());
}

QDateTime toDateTime(const Value& v) {
    switch (v.data.typeId()) {
        case QMetaType::QDate:
            return QDateTime(v.data.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return QDateTime(QDate(1899, 12, 30), v.data.toTime());
        case QMetaType::QDateTime:
            return v.data.toDateTime();
        default:
            break;
    }
    if (v.isNumber()) {
        const double d = std::clamp(v.toDouble(), -1e7, 1e7);
        const double days = std::floor(d);
        return QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0))
            .addMSecs(qint64((d - days) * 86400000.0));
    }
    runtimeError(QStringLiteral("'%1' is not a valid date").arg(v.data.toString()));
}

Value call(const Node& n, EvaluationContext& c) {
    const QString& f = n.name;
    const QLocale& loc = c.locale();
    auto arg = [&](size_t i) { return evaluate(*n.args[i], c); };
    // Aggregates go to the context before any argument is evaluated or counted here.
    if (isAggregateFunction(f)) return c.aggregate(n);
    if (f == QLatin1String("IIF")) {
        requireArgs(n, 3, 3);
        // The arg lambda evaluates lazily, so IIF computes only the branch it returns.
        return arg(0).toBool() ? arg(1) : arg(2);
    }
    if (f == QLatin1String("FORMATFLOAT")) {
        requireArgs(n, 2, 2);
        return text(formatFloat(arg(0).toText(loc), arg(1), loc));
    }
    if (f == QLatin1String("FORMATDATETIME")) {
        requireArgs(n, 2, 2);
        const Value d = arg(1);
        // A NULL date formats as empty text before the pattern is read.
        if (d.isNull()) return text(QString());
        return text(formatDateTime(arg(0).toText(loc), toDateTime(d), loc));
    }
    if (f == QLatin1String("FORMAT")) {
        requireArgs(n, 2, 2);
        return text(formatPercent(arg(0).toText(loc), arg(1), loc));
    }
    if (f == QLatin1String("TRIM")) {
        requireArgs(n, 1, 1);
        return text(arg(0).toText(loc).trimmed());
    }
    if (f == QLatin1String("UPPERCASE")) {
        requireArgs(n, 1, 1);
        return text(arg(0).toText(loc).toUpper());
    }
    if (f == QLatin1String("LOWERCASE")) {
        requireArgs(n, 1, 1);
        return text(arg(0).toText(loc).toLower());
    }
    if (f == QLatin1String("COPY")) {
        requireArgs(n, 3, 3);
        const QString s = arg(0).toText(loc);
        // The start is 1-based and raised to at least 1. COPY('abcdef', 2, 3) gives "bcd", and a
        // start past the end or a count of 0 or less gives "".
        const qint64 start = std::max<qint64>(arg(1).toInt64(), 1);
        const qint64 count = arg(2).toInt64();
        if (count <= 0 || start > s.size()) return text(QString());
        return text(s.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(count, s.size()))));
    }
    if (f == QLatin1String("LENGTH")) {
        requireArgs(n, 1, 1);
        return integer(arg(0).toText(loc).size());
    }
    if (f == QLatin1String("INTTOSTR")) {
        requireArgs(n, 1, 1);
        const Value v = arg(0);
        // A number past 64 bits has no whole-number text: an error, not a "0" that passes for a value.
        if (!v.isNull() && !v.isInteger() && !v.isDecimal()) {
            const double d = v.toDouble();
            // This catches NaN, infinities and magnitudes from 9.2e18 upward, which are past
            // qint64's range of about 9.22e18.
            if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
                runtimeError(QStringLiteral("IntToStr: %1 is beyond a 64-bit whole number").arg(v.toText(loc)));
        }
        return text(QString::number(v.toInt64()));
    }
    if (f == QLatin1String("FLOATTOSTR")) {
        requireArgs(n, 1, 1);
        const Value v = arg(0);
        // Anything that is not a double and converts to a Decimal prints through Decimal text,
        // keeping its exact places.
        if (!v.isReal())
            if (const auto d = v.toDecimal()) return text(Value(*d).toText(loc));
        return text(Value(QVariant(v.toDouble())).toText(loc));
    }
    if (f == QLatin1String("DATETOSTR")) {
        requireArgs(n, 1, 1);
        const Value d = arg(0);
        return text(d.isNull() ? QString() : loc.toString(toDateTime(d).date(), QLocale::ShortFormat));
    }
    if (f == QLatin1String("ABS")) {
        requireArgs(n, 1, 1);
        const Value v = arg(0);
        // The smallest qint64 has no 64-bit absolute value, so it goes on to the double path.
        if (v.isInteger() && v.toInt64() != std::numeric_limits<qint64>::min()) return integer(std::abs(v.toInt64()));
        if (v.isDecimal()) {
            const Decimal d = v.data.value<Decimal>();
            if (!d.isNegative()) return v;
            // A negative Decimal with the smallest units fails negated() and falls through to the
            // double.
            if (const auto m = d.negated()) return Value(*m);
        }
        return number(std::abs(v.toDouble()));
    }
    if (f == QLatin1String("ROUND")) {
        // Half away from zero, like every other rounding of amounts in a report.
        requireArgs(n, 1, 1);
        const Value v = arg(0);
        if (v.isInteger()) return v;
        // Decimals round half away from zero through toInt64, and std::llround also rounds halves
        // away from zero. So 2.5 gives 3 and -2.5 gives -3.
        if (v.isDecimal()) return integer(v.data.value<Decimal>().toInt64());
        const double d = v.toDouble();
        // Non-finite values and values past 9e18 stay doubles, since llround has no 64-bit result
        // for them.
        if (!std::isfinite(d) || std::abs(d) > 9.0e18) return number(d);
        return integer(qint64(std::llround(d)));
    }
    // DATE, TIME and NOW with arguments are not matched here and end as an unknown function.
    if (f == QLatin1String("DATE") && n.args.empty()) return Value(QVariant(QDate::currentDate()));
    if (f == QLatin1String("TIME") && n.args.empty()) return Value(QVariant(QTime::currentTime()));
    if (f == QLatin1String("NOW") && n.args.empty()) return Value(QVariant(QDateTime::currentDateTime()));
    throw ExpressionError(ExpressionError::Kind::UnknownName, QStringLiteral("unknown function %1").arg(f));
}

}  // namespace

bool isAggregateFunction(const QString& f) {
    return f == QLatin1String("SUM") || f == QLatin1String("COUNT") || f == QLatin1String("MIN") ||
           f == QLatin1String("MAX") || f == QLatin1String("AVG");
}

Value evaluate(const Node& n, EvaluationContext& c) {
    switch (n.type) {
        case Node::Type::Literal:
            return Value(n.literal);
        case Node::Type::Field:
            return c.field(n.dataSet, n.name);
        case Node::Type::Name: {
            // Context names are looked up first, so one named TRUE, FALSE or NULL shadows the
            // built-in word; the built-ins match in any case.
            if (auto v = c.name(n.name)) return *v;
            const QString upper = n.name.toUpper();
            if (upper == QLatin1String("TRUE")) return boolean(true);
            if (upper == QLatin1String("FALSE")) return boolean(false);
            if (upper == QLatin1String("NULL")) return Value();
            throw ExpressionError(ExpressionError::Kind::UnknownName, QStringLiteral("unknown name %1").arg(n.name));
        }
        case Node::Type::Unary: {
            const Value v = evaluate(*n.args[0], c);
            if (n.name == QLatin1String("not")) {
                // On a whole number, not is bitwise, so not 0 gives -1.
                if (v.isInteger()) return integer(~v.toInt64());
                return boolean(!v.toBool());
            }
            if (n.name == QLatin1String("+")) return v;
            // Unary minus keeps NULL as NULL. The smallest qint64 is not a Decimal, so it is
            // negated as a double.
            if (v.isNull()) return Value();
            if (v.isInteger() && v.toInt64() != std::numeric_limits<qint64>::min()) return integer(-v.toInt64());
            if (v.isDecimal())
                if (const auto m = v.data.value<Decimal>().negated()) return Value(*m);
            return number(-v.toDouble());
        }
        case Node::Type::Binary:
            return binary(n, c);
        case Node::Type::Call:
            return call(n, c);
    }
    // Reached only if the node type is outside the cases above.
    return Value();
}

}  // namespace report
