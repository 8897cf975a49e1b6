/*
 * Evaluates ExprNode trees against an ExprContext and returns QVariant results. evaluate
 * dispatches on the node type: literals return their value; fields, names and aggregates are
 * answered by the context; unary, binary and call nodes compute from their recursively evaluated
 * children. binaryOp chooses integer, floating, date or text arithmetic from the operand types.
 * compareValues orders mixed values as numbers when it can and as display text otherwise, and
 * callFunction matches the parser's upper-cased name against a fixed set of built-ins. Wrong
 * argument counts, unknown functions and division by zero throw Error.
 */
#include "reports/expression.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "reports/reportformat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Counts both an invalid QVariant and a null one, so unset values and nil literals behave alike.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Only integer storage types count; a double with a whole value does not. This decides between
// integer and floating results.
bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Numbers are true when non-zero. Text is true only for "true" or "1" after trimming and
// lower-casing, so "yes" is false.
bool toBool(const QVariant &v)
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (fmt::isNumeric(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == u"true"_s || s == u"1"_s;
    }
    return v.toBool();
}

int compareValues(const QVariant &l, const QVariant &r)
{
    const bool ln = fmt::isNumeric(l) || l.typeId() == QMetaType::Bool;
    const bool rn = fmt::isNumeric(r) || r.typeId() == QMetaType::Bool;
    if ((ln || fmt::isDateLike(l) || isNull(l)) && (rn || fmt::isDateLike(r) || isNull(r)) &&
        !(isNull(l) && isNull(r))) {
        const double a = fmt::toDouble(l), b = fmt::toDouble(r);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if ((ln && r.typeId() == QMetaType::QString) || (rn && l.typeId() == QMetaType::QString)) {
        // A number against a text that holds a number compares as numbers.
        try {
            const double a = fmt::toDouble(l), b = fmt::toDouble(r);
            return a < b ? -1 : a > b ? 1 : 0;
        } catch (const Error &) {
        }
    }
    // The final text comparison is case-sensitive.
    return QString::compare(fmt::displayText(l), fmt::displayText(r));
}

// Turns a day serial back into a value. A result at exactly midnight becomes a QDate unless
// withTime is set, so date + 1 stays a date while a QDateTime stays a QDateTime.
QVariant dateFromSerial(double serial, bool withTime)
{
    const QDateTime dt = fmt::toDateTime(QVariant(serial));
    if (!withTime && dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

QVariant binaryOp(const QString &op, const QVariant &l, const QVariant &r)
{
    if (op == u"+"_s) {
        // Any text operand makes "+" join display texts, so 'No: ' + 5 gives "No: 5".
        if (l.typeId() == QMetaType::QString || r.typeId() == QMetaType::QString)
            return QString(fmt::displayText(l) + fmt::displayText(r));
        if (fmt::isDateLike(l) && fmt::isNumeric(r))
            return dateFromSerial(fmt::toDouble(l) + r.toDouble(),
                                  l.typeId() == QMetaType::QDateTime);
        if (isInteger(l) && isInteger(r))
            return l.toLongLong() + r.toLongLong();
        // Null counts as zero next to integers, so null + 3 gives the integer 3.
        if ((isNull(l) || isInteger(l)) && (isNull(r) || isInteger(r)))
            return l.toLongLong() + r.toLongLong();
        return fmt::toDouble(l) + fmt::toDouble(r);
    }
    if (op == u"-"_s) {
        if (fmt::isDateLike(l) && fmt::isNumeric(r))
            return dateFromSerial(fmt::toDouble(l) - r.toDouble(),
                                  l.typeId() == QMetaType::QDateTime);
        if ((isNull(l) || isInteger(l)) && (isNull(r) || isInteger(r)))
            return l.toLongLong() - r.toLongLong();
        return fmt::toDouble(l) - fmt::toDouble(r);
    }
    if (op == u"*"_s) {
        if (isInteger(l) && isInteger(r))
            return l.toLongLong() * r.toLongLong();
        return fmt::toDouble(l) * fmt::toDouble(r);
    }
    if (op == u"/"_s) {
        // "/" always gives a double, so 7 / 2 is 3.5; div gives the integer quotient.
        const double d = fmt::toDouble(r);
        if (d == 0)
            throw Error(u"İfadede sıfıra bölme."_s);
        return fmt::toDouble(l) / d;
    }
    if (op == u"div"_s || op == u"mod"_s) {
        // Both operands are truncated to integers first, so 7.9 div 2 gives 3 and 7 mod 2.5 gives
        // 1.
        const qint64 d = qint64(fmt::toDouble(r));
        if (d == 0)
            throw Error(u"İfadede sıfıra bölme."_s);
        const qint64 n = qint64(fmt::toDouble(l));
        return op == u"div"_s ? n / d : n % d;
    }
    if (op == u"and"_s || op == u"or"_s || op == u"xor"_s) {
        // With two integers these operators are bitwise, so 6 and 3 gives 2; otherwise they are
        // logical, on toBool.
        if (isInteger(l) && isInteger(r)) {
            const qint64 a = l.toLongLong(), b = r.toLongLong();
            return op == u"and"_s ? (a & b) : op == u"or"_s ? (a | b) : (a ^ b);
        }
        const bool a = toBool(l), b = toBool(r);
        return op == u"and"_s ? (a && b) : op == u"or"_s ? (a || b) : (a != b);
    }
    // The remaining operators are comparisons, each read from compareValues' three-way result.
    const int c = compareValues(l, r);
    if (op == u"="_s)
        return c == 0;
    if (op == u"<>"_s)
        return c != 0;
    if (op == u"<"_s)
        return c < 0;
    if (op == u">"_s)
        return c > 0;
    if (op == u"<="_s)
        return c <= 0;
    return c >= 0;
}

// Delphi's Round: halves go to the even neighbour.
qint64 bankersRound(double v)
{
    // nearbyint follows the current rounding mode, which is round-half-to-even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(v));
}

// arg(i) evaluates its argument each time it is called, so IIF evaluates only the branch it
// returns, and STRTOINT evaluates its argument again to build the error text.
QVariant callFunction(const ExprNode &node, ExprContext &ctx)
{
    const QString &f = node.a;
    const auto &args = node.args;
    auto need = [&](int min, int max) {
        if (int(args.size()) < min || int(args.size()) > max)
            throw Error(u"%1 işlevine verilen değer sayısı yanlış."_s.arg(f));
    };
    auto arg = [&](int i) { return evaluate(*args[i], ctx); };
    auto argText = [&](int i) { return fmt::displayText(arg(i)); };

    if (f == u"IIF"_s) {
        need(3, 3);
        return toBool(arg(0)) ? arg(1) : arg(2);
    }
    if (f == u"FORMATFLOAT"_s) {
        need(2, 2);
        return fmt::formatFloat(argText(0), fmt::toDouble(arg(1)));
    }
    if (f == u"FORMATDATETIME"_s) {
        need(2, 2);
        const QVariant v = arg(1);
        return isNull(v) ? QString() : fmt::formatDateTime(argText(0), fmt::toDateTime(v));
    }
    if (f == u"FORMAT"_s) {
        need(2, 2);
        const QVariant list = arg(1);
        // The second argument may be an array literal, which evaluates to a QVariantList; any
        // single value is wrapped in a one-element list.
        return fmt::formatDelphi(argText(0), list.typeId() == QMetaType::QVariantList
                                                 ? list.toList()
                                                 : QVariantList{list});
    }
    if (f == u"DATETOSTR"_s) {
        need(1, 1);
        const QVariant v = arg(0);
        return isNull(v) ? QString() : fmt::dateText(fmt::toDateTime(v).date());
    }
    if (f == u"TIMETOSTR"_s) {
        need(1, 1);
        const QVariant v = arg(0);
        return isNull(v) ? QString() : fmt::timeText(fmt::toDateTime(v).time());
    }
    if (f == u"DATETIMETOSTR"_s) {
        need(1, 1);
        const QVariant v = arg(0);
        return isNull(v) ? QString() : fmt::dateTimeText(fmt::toDateTime(v));
    }
    if (f == u"INTTOSTR"_s) {
        need(1, 1);
        return QString::number(qint64(fmt::toDouble(arg(0))));
    }
    if (f == u"FLOATTOSTR"_s) {
        need(1, 1);
        return fmt::generalText(fmt::toDouble(arg(0)));
    }
    if (f == u"STRTOINT"_s) {
        need(1, 1);
        bool ok = false;
        const qint64 v = argText(0).trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(u"\"%1\" bir tamsayı değil."_s.arg(argText(0)));
        return v;
    }
    if (f == u"STRTOFLOAT"_s) {
        need(1, 1);
        return fmt::toDouble(QVariant(argText(0)));
    }
    if (f == u"STRTODATE"_s) {
        need(1, 1);
        return fmt::toDateTime(QVariant(argText(0))).date();
    }
    if (f == u"COPY"_s) {
        need(2, 3);
        const QString s = argText(0);
        // Positions are 1-based, the start is clamped to 1, and the count defaults to the whole
        // length. Copy('abcdef', 2, 3) gives "bcd", and a start past the end gives an empty
        // string.
        const qint64 from = qMax<qint64>(1, qint64(fmt::toDouble(arg(1))));
        const qint64 count = args.size() == 3 ? qint64(fmt::toDouble(arg(2))) : s.size();
        if (count <= 0 || from > s.size())
            return QString();
        return s.mid(from - 1, count);
    }
    if (f == u"POS"_s) {
        need(2, 2);
        // indexOf gives -1 when the text is absent, so the result is 0 then and the 1-based
        // position otherwise.
        return qint64(argText(1).indexOf(argText(0)) + 1);
    }
    if (f == u"TRIM"_s) {
        need(1, 1);
        return argText(0).trimmed();
    }
    if (f == u"TRIMLEFT"_s || f == u"TRIMRIGHT"_s) {
        need(1, 1);
        QString s = argText(0);
        if (f == u"TRIMLEFT"_s) {
            int i = 0;
            while (i < s.size() && s.at(i).isSpace())
                ++i;
            return s.mid(i);
        }
        int n = s.size();
        while (n > 0 && s.at(n - 1).isSpace())
            --n;
        s.truncate(n);
        return s;
    }
    if (f == u"UPPERCASE"_s || f == u"ANSIUPPERCASE"_s) {
        need(1, 1);
        return turkishUpper(argText(0));
    }
    if (f == u"LOWERCASE"_s || f == u"ANSILOWERCASE"_s) {
        need(1, 1);
        return turkishLower(argText(0));
    }
    if (f == u"LENGTH"_s) {
        need(1, 1);
        return qint64(argText(0).size());
    }
    if (f == u"ROUND"_s) {
        need(1, 1);
        return bankersRound(fmt::toDouble(arg(0)));
    }
    if (f == u"TRUNC"_s) {
        need(1, 1);
        return qint64(std::trunc(fmt::toDouble(arg(0))));
    }
    if (f == u"INT"_s) {
        need(1, 1);
        // INT keeps a double, while TRUNC returns an integer.
        return std::trunc(fmt::toDouble(arg(0)));
    }
    if (f == u"FRAC"_s) {
        need(1, 1);
        const double v = fmt::toDouble(arg(0));
        return v - std::trunc(v);
    }
    if (f == u"ABS"_s) {
        need(1, 1);
        const QVariant v = arg(0);
        if (isInteger(v))
            return qAbs(v.toLongLong());
        return std::fabs(fmt::toDouble(v));
    }
    if (f == u"MIN"_s || f == u"MAX"_s) {
        need(2, 2);
        const QVariant a = arg(0), b = arg(1);
        const int c = compareValues(a, b);
        // Returns one of the original values unchanged. On a tie MIN returns a and MAX returns b.
        return (f == u"MIN"_s) == (c <= 0) ? a : b;
    }
    if (f == u"NOW"_s) {
        need(0, 0);
        // Current date and time values come from the context's names, not from the clock.
        return ctx.nameValue(u"Now"_s);
    }
    if (f == u"DATE"_s || f == u"TIME"_s) {
        need(0, 0);
        return ctx.nameValue(f == u"DATE"_s ? u"Date"_s : u"Time"_s);
    }
    if (f == u"YEAROF"_s || f == u"MONTHOF"_s || f == u"DAYOF"_s) {
        need(1, 1);
        const QDate d = fmt::toDateTime(arg(0)).date();
        return qint64(f == u"YEAROF"_s ? d.year() : f == u"MONTHOF"_s ? d.month() : d.day());
    }
    if (f == u"INCMONTH"_s) {
        need(1, 2);
        const QDateTime dt = fmt::toDateTime(arg(0));
        const int months = args.size() == 2 ? int(fmt::toDouble(arg(1))) : 1;
        // Only the date part is returned, so any time of day is dropped; months defaults to 1.
        return dt.date().addMonths(months);
    }
    if (f == u"CHR"_s) {
        need(1, 1);
        // The number is cast to a single UTF-16 code unit.
        return QString(QChar(char16_t(fmt::toDouble(arg(0)))));
    }
    if (f == u"VARTOSTR"_s) {
        need(1, 1);
        return argText(0);
    }
    if (f == u"STRINGREPLACE"_s) {
        need(3, 4);
        QString s = argText(0);
        // Replaces every case-sensitive occurrence of the second argument with the third.
        return s.replace(argText(1), argText(2));
    }
    throw Error(u"Bilinmeyen işlev: %1."_s.arg(f));
}

} // namespace

QVariant evaluate(const ExprNode &node, ExprContext &ctx)
{
    switch (node.type) {
    case ExprNode::Type::Literal:
        return node.value;
    case ExprNode::Type::Field:
        return ctx.fieldValue(node.a, node.b);
    case ExprNode::Type::Name:
        return ctx.nameValue(node.a);
    case ExprNode::Type::Aggregate:
        return ctx.aggregateValue(node);
    case ExprNode::Type::Array: {
        QVariantList list;
        for (const auto &a : node.args)
            list.append(evaluate(*a, ctx));
        return list;
    }
    case ExprNode::Type::Unary: {
        const QVariant v = evaluate(*node.args[0], ctx);
        if (node.a == u"not"_s)
            return isInteger(v) ? QVariant(~v.toLongLong()) : QVariant(!toBool(v));
        if (isInteger(v))
            return -v.toLongLong();
        return -fmt::toDouble(v);
    }
    case ExprNode::Type::Binary: {
        const QVariant l = evaluate(*node.args[0], ctx);
        // Short-circuit so that IIF-like guards work: "(x <> 0) and (y / x > 1)".
        if (l.typeId() == QMetaType::Bool) {
            if (node.a == u"and"_s && !l.toBool())
                return false;
            if (node.a == u"or"_s && l.toBool())
                return true;
        }
        return binaryOp(node.a, l, evaluate(*node.args[1], ctx));
    }
    case ExprNode::Type::Call:
        return callFunction(node, ctx);
    }
    // Reached only for a type value outside the enumerators handled above.
    return QVariant();
}

} // namespace ks
