#include "reports/expression.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "reports/reportformat.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

enum class Tok { End, Number, String, Field, Name, Op, LParen, RParen, LBracket, RBracket, Comma };

struct Token
{
    Tok type = Tok::End;
    QString text;   // name, operator
    QString field;  // field of a Field token
    QVariant value; // number or string literal
    int pos = 0;
};

const QSet<QString> &keywords()
{
    static const QSet<QString> k = {u"and"_s, u"or"_s, u"not"_s, u"xor"_s, u"div"_s, u"mod"_s};
    return k;
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Lexer
{
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    Token next();

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(u"İfade hatalı (\"%1\", %2. karakter): %3"_s.arg(m_s).arg(m_i + 1).arg(what));
    }
    bool tryReference(Token &t);
    bool tryDottedField(Token &t);

    const QString &m_s;
    int m_i = 0;
};

// <Dataset."FIELD"> or <Name>
bool Lexer::tryReference(Token &t)
{
    static const QRegularExpression field(
        u"<\\s*([\\p{L}_][\\p{L}\\p{N}_ ]*?)\\s*\\.\\s*\"([^\"]*)\"\\s*>"_s);
    static const QRegularExpression name(u"<\\s*([\\p{L}_][\\p{L}\\p{N}_]*#?)\\s*>"_s);
    QRegularExpressionMatch m = field.match(m_s, m_i, QRegularExpression::NormalMatch,
                                            QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch()) {
        t.type = Tok::Field;
        t.text = m.captured(1).trimmed();
        t.field = m.captured(2);
        m_i = int(m.capturedEnd());
        return true;
    }
    m = name.match(m_s, m_i, QRegularExpression::NormalMatch,
                   QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch() && !keywords().contains(m.captured(1).toLower())) {
        t.type = Tok::Name;
        t.text = m.captured(1);
        m_i = int(m.capturedEnd());
        return true;
    }
    return false;
}

// Dataset."FIELD" where the dataset name may hold blanks (but no keyword).
bool Lexer::tryDottedField(Token &t)
{
    static const QRegularExpression field(
        u"([\\p{L}_][\\p{L}\\p{N}_ ]*?)\\s*\\.\\s*\"([^\"]*)\""_s);
    const QRegularExpressionMatch m = field.match(m_s, m_i, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return false;
    const QString dataSet = m.captured(1).trimmed();
    for (const QString &word : dataSet.split(u' ', Qt::SkipEmptyParts)) {
        if (keywords().contains(word.toLower()))
            return false;
    }
    t.type = Tok::Field;
    t.text = dataSet;
    t.field = m.captured(2);
    m_i = int(m.capturedEnd());
    return true;
}

Token Lexer::next()
{
    while (m_i < m_s.size() && m_s.at(m_i).isSpace())
        ++m_i;
    Token t;
    t.pos = m_i;
    if (m_i >= m_s.size())
        return t;
    const QChar c = m_s.at(m_i);

    if (c.isDigit() || (c == u'$' && m_i + 1 < m_s.size())) {
        if (c == u'$') {
            int j = m_i + 1;
            while (j < m_s.size() && isxdigit(m_s.at(j).toLatin1()))
                ++j;
            bool ok = false;
            const qint64 v = m_s.mid(m_i + 1, j - m_i - 1).toLongLong(&ok, 16);
            if (!ok)
                fail(u"onaltılık sayı okunamadı"_s);
            t.type = Tok::Number;
            t.value = v;
            m_i = j;
            return t;
        }
        int j = m_i;
        while (j < m_s.size() && m_s.at(j).isDigit())
            ++j;
        bool isReal = false;
        if (j + 1 < m_s.size() && m_s.at(j) == u'.' && m_s.at(j + 1).isDigit()) {
            isReal = true;
            ++j;
            while (j < m_s.size() && m_s.at(j).isDigit())
                ++j;
        }
        if (j < m_s.size() && (m_s.at(j) == u'e' || m_s.at(j) == u'E')) {
            int k = j + 1;
            if (k < m_s.size() && (m_s.at(k) == u'+' || m_s.at(k) == u'-'))
                ++k;
            if (k < m_s.size() && m_s.at(k).isDigit()) {
                isReal = true;
                j = k;
                while (j < m_s.size() && m_s.at(j).isDigit())
                    ++j;
            }
        }
        const QString number = m_s.mid(m_i, j - m_i);
        t.type = Tok::Number;
        if (isReal) {
            t.value = number.toDouble();
        } else {
            bool ok = false;
            const qint64 v = number.toLongLong(&ok);
            t.value = ok ? QVariant(v) : QVariant(number.toDouble());
        }
        m_i = j;
        return t;
    }

    if (c == u'\'' || c == u'#') {
        // 'text', with '' for a quote, and #13 character codes, joined.
        QString value;
        bool any = false;
        while (m_i < m_s.size()) {
            const QChar d = m_s.at(m_i);
            if (d == u'\'') {
                ++m_i;
                for (;;) {
                    if (m_i >= m_s.size())
                        fail(u"kapanmayan metin"_s);
                    if (m_s.at(m_i) == u'\'') {
                        if (m_i + 1 < m_s.size() && m_s.at(m_i + 1) == u'\'') {
                            value.append(u'\'');
                            m_i += 2;
                            continue;
                        }
                        ++m_i;
                        break;
                    }
                    value.append(m_s.at(m_i++));
                }
                any = true;
            } else if (d == u'#' && m_i + 1 < m_s.size() && m_s.at(m_i + 1).isDigit()) {
                int j = m_i + 1;
                while (j < m_s.size() && m_s.at(j).isDigit())
                    ++j;
                value.append(QChar(m_s.mid(m_i + 1, j - m_i - 1).toInt()));
                m_i = j;
                any = true;
            } else {
                break;
            }
        }
        if (!any)
            fail(u"beklenmeyen '#'"_s);
        t.type = Tok::String;
        t.value = value;
        return t;
    }

    if (c == u'<' && tryReference(t))
        return t;

    if (isNameStart(c)) {
        if (tryDottedField(t))
            return t;
        int j = m_i;
        while (j < m_s.size() && isNameChar(m_s.at(j)))
            ++j;
        if (j < m_s.size() && m_s.at(j) == u'#')
            ++j; // Page#, TotalPages#, Line#
        t.type = Tok::Name;
        t.text = m_s.mid(m_i, j - m_i);
        m_i = j;
        if (keywords().contains(t.text.toLower())) {
            t.type = Tok::Op;
            t.text = t.text.toLower();
        }
        return t;
    }

    static const QStringList twoChar = {u"<>"_s, u"<="_s, u">="_s};
    for (const QString &op : twoChar) {
        if (QStringView(m_s).mid(m_i, 2) == op) {
            t.type = Tok::Op;
            t.text = op;
            m_i += 2;
            return t;
        }
    }
    m_i += 1;
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'=':
    case u'<':
    case u'>':
        t.type = Tok::Op;
        t.text = c;
        return t;
    case u'(':
        t.type = Tok::LParen;
        return t;
    case u')':
        t.type = Tok::RParen;
        return t;
    case u'[':
        t.type = Tok::LBracket;
        return t;
    case u']':
        t.type = Tok::RBracket;
        return t;
    case u',':
        t.type = Tok::Comma;
        return t;
    default:
        --m_i;
        fail(u"beklenmeyen karakter '%1'"_s.arg(c));
    }
}

// Precedence, loosest first: or/xor, and, not, comparison, + -, * / div mod,
// unary. Comparisons bind tighter than and/or so that "a > 1 and b < 2"
// reads as written people usually mean it.
class Parser
{
public:
    explicit Parser(const QString &s) : m_text(s), m_lexer(s) { advance(); }

    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        if (m_tok.type != Tok::End)
            fail(u"fazladan ifade"_s);
        return node;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(
            u"İfade hatalı (\"%1\", %2. karakter): %3"_s.arg(m_text).arg(m_tok.pos + 1).arg(what));
    }
    void advance() { m_tok = m_lexer.next(); }
    bool isOp(const char16_t *op) const
    {
        return m_tok.type == Tok::Op && m_tok.text == QStringView(op);
    }

    static std::unique_ptr<ExprNode> binary(const QString &op, std::unique_ptr<ExprNode> l,
                                            std::unique_ptr<ExprNode> r)
    {
        auto n = std::make_unique<ExprNode>();
        n->type = ExprNode::Type::Binary;
        n->a = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    std::unique_ptr<ExprNode> parseOr()
    {
        auto left = parseAnd();
        while (isOp(u"or") || isOp(u"xor")) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseAnd());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (isOp(u"and")) {
            advance();
            left = binary(u"and"_s, std::move(left), parseNot());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseNot()
    {
        if (isOp(u"not")) {
            advance();
            auto n = std::make_unique<ExprNode>();
            n->type = ExprNode::Type::Unary;
            n->a = u"not"_s;
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }
    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseAdditive();
        while (isOp(u"=") || isOp(u"<>") || isOp(u"<") || isOp(u">") || isOp(u"<=") ||
               isOp(u">=")) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAdditive()
    {
        auto left = parseTerm();
        while (isOp(u"+") || isOp(u"-")) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseTerm());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseTerm()
    {
        auto left = parseUnary();
        while (isOp(u"*") || isOp(u"/") || isOp(u"div") || isOp(u"mod")) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isOp(u"-") || isOp(u"+")) {
            const QString op = m_tok.text;
            advance();
            auto operand = parseUnary();
            if (op == u"+"_s)
                return operand;
            auto n = std::make_unique<ExprNode>();
            n->type = ExprNode::Type::Unary;
            n->a = op;
            n->args.push_back(std::move(operand));
            return n;
        }
        if (isOp(u"not"))
            return parseNot();
        return parsePrimary();
    }
    std::unique_ptr<ExprNode> parsePrimary();
    std::unique_ptr<ExprNode> makeCall(const QString &name,
                                       std::vector<std::unique_ptr<ExprNode>> args);

    const QString &m_text;
    Lexer m_lexer;
    Token m_tok;
};

std::unique_ptr<ExprNode> Parser::parsePrimary()
{
    auto n = std::make_unique<ExprNode>();
    switch (m_tok.type) {
    case Tok::Number:
    case Tok::String:
        n->type = ExprNode::Type::Literal;
        n->value = m_tok.value;
        advance();
        return n;
    case Tok::Field:
        n->type = ExprNode::Type::Field;
        n->a = m_tok.text;
        n->b = m_tok.field;
        advance();
        return n;
    case Tok::LParen: {
        advance();
        auto inner = parseOr();
        if (m_tok.type != Tok::RParen)
            fail(u"')' bekleniyordu"_s);
        advance();
        return inner;
    }
    case Tok::LBracket: {
        advance();
        n->type = ExprNode::Type::Array;
        if (m_tok.type != Tok::RBracket) {
            for (;;) {
                n->args.push_back(parseOr());
                if (m_tok.type == Tok::Comma) {
                    advance();
                    continue;
                }
                break;
            }
        }
        if (m_tok.type != Tok::RBracket)
            fail(u"']' bekleniyordu"_s);
        advance();
        return n;
    }
    case Tok::Name: {
        const QString name = m_tok.text;
        advance();
        const QString lower = name.toLower();
        if (lower == u"true"_s || lower == u"false"_s) {
            n->type = ExprNode::Type::Literal;
            n->value = lower == u"true"_s;
            return n;
        }
        if (lower == u"null"_s || lower == u"nil"_s) {
            n->type = ExprNode::Type::Literal;
            return n;
        }
        if (m_tok.type == Tok::LParen) {
            advance();
            std::vector<std::unique_ptr<ExprNode>> args;
            if (m_tok.type != Tok::RParen) {
                for (;;) {
                    args.push_back(parseOr());
                    if (m_tok.type == Tok::Comma) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (m_tok.type != Tok::RParen)
                fail(u"')' bekleniyordu"_s);
            advance();
            return makeCall(name, std::move(args));
        }
        n->type = ExprNode::Type::Name;
        n->a = name;
        return n;
    }
    default:
        fail(m_tok.type == Tok::End ? u"ifade eksik"_s : u"beklenmeyen simge"_s);
    }
}

std::unique_ptr<ExprNode> Parser::makeCall(const QString &name,
                                           std::vector<std::unique_ptr<ExprNode>> args)
{
    auto n = std::make_unique<ExprNode>();
    const QString upper = name.toUpper();
    auto isBandName = [](const std::unique_ptr<ExprNode> &arg) {
        return arg->type == ExprNode::Type::Name;
    };
    auto flagsOf = [this](const std::unique_ptr<ExprNode> &arg) {
        if (arg->type != ExprNode::Type::Literal || !fmt::isNumeric(arg->value))
            fail(u"toplam işlevinin seçenekleri bir sayı olmalı"_s);
        return arg->value.toInt();
    };
    if (upper == u"COUNT"_s) {
        if (args.size() > 2 || (!args.empty() && !isBandName(args[0])))
            fail(u"COUNT bir bant adı ister"_s);
        n->type = ExprNode::Type::Aggregate;
        n->a = upper;
        if (!args.empty())
            n->b = args[0]->a;
        if (args.size() == 2)
            n->flags = flagsOf(args[1]);
        return n;
    }
    const bool aggregate = upper == u"SUM"_s || upper == u"AVG"_s ||
                           ((upper == u"MIN"_s || upper == u"MAX"_s) &&
                            (args.size() == 1 || (args.size() >= 2 && isBandName(args[1]))));
    if (aggregate) {
        if (args.empty() || args.size() > 3 || (args.size() >= 2 && !isBandName(args[1])))
            fail(u"%1 bir ifade ve bir bant adı ister"_s.arg(upper));
        n->type = ExprNode::Type::Aggregate;
        n->a = upper;
        if (args.size() >= 2)
            n->b = args[1]->a;
        if (args.size() == 3)
            n->flags = flagsOf(args[2]);
        n->args.push_back(std::move(args[0]));
        return n;
    }
    n->type = ExprNode::Type::Call;
    n->a = upper;
    n->args = std::move(args);
    return n;
}

// ---- evaluation ----

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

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
    return QString::compare(fmt::displayText(l), fmt::displayText(r));
}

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
        if (l.typeId() == QMetaType::QString || r.typeId() == QMetaType::QString)
            return QString(fmt::displayText(l) + fmt::displayText(r));
        if (fmt::isDateLike(l) && fmt::isNumeric(r))
            return dateFromSerial(fmt::toDouble(l) + r.toDouble(),
                                  l.typeId() == QMetaType::QDateTime);
        if (isInteger(l) && isInteger(r))
            return l.toLongLong() + r.toLongLong();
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
        const double d = fmt::toDouble(r);
        if (d == 0)
            throw Error(u"İfadede sıfıra bölme."_s);
        return fmt::toDouble(l) / d;
    }
    if (op == u"div"_s || op == u"mod"_s) {
        const qint64 d = qint64(fmt::toDouble(r));
        if (d == 0)
            throw Error(u"İfadede sıfıra bölme."_s);
        const qint64 n = qint64(fmt::toDouble(l));
        return op == u"div"_s ? n / d : n % d;
    }
    if (op == u"and"_s || op == u"or"_s || op == u"xor"_s) {
        if (isInteger(l) && isInteger(r)) {
            const qint64 a = l.toLongLong(), b = r.toLongLong();
            return op == u"and"_s ? (a & b) : op == u"or"_s ? (a | b) : (a ^ b);
        }
        const bool a = toBool(l), b = toBool(r);
        return op == u"and"_s ? (a && b) : op == u"or"_s ? (a || b) : (a != b);
    }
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
    return qint64(std::nearbyint(v));
}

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
        const qint64 from = qMax<qint64>(1, qint64(fmt::toDouble(arg(1))));
        const qint64 count = args.size() == 3 ? qint64(fmt::toDouble(arg(2))) : s.size();
        if (count <= 0 || from > s.size())
            return QString();
        return s.mid(from - 1, count);
    }
    if (f == u"POS"_s) {
        need(2, 2);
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
        return (f == u"MIN"_s) == (c <= 0) ? a : b;
    }
    if (f == u"NOW"_s) {
        need(0, 0);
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
        return dt.date().addMonths(months);
    }
    if (f == u"CHR"_s) {
        need(1, 1);
        return QString(QChar(char16_t(fmt::toDouble(arg(0)))));
    }
    if (f == u"VARTOSTR"_s) {
        need(1, 1);
        return argText(0);
    }
    if (f == u"STRINGREPLACE"_s) {
        need(3, 4);
        QString s = argText(0);
        return s.replace(argText(1), argText(2));
    }
    throw Error(u"Bilinmeyen işlev: %1."_s.arg(f));
}

} // namespace

std::unique_ptr<ExprNode> parseExpression(const QString &text)
{
    return Parser(text).parseAll();
}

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
    return QVariant();
}

std::vector<TextSegment> parseMemoText(const QString &text, const QString &open,
                                       const QString &close)
{
    std::vector<TextSegment> out;
    QString literal;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (!open.isEmpty() && QStringView(text).mid(i).startsWith(open)) {
            // Find the matching close, skipping nested pairs and quoted text.
            int depth = 1;
            int j = i + int(open.size());
            QChar quote;
            while (j < n) {
                const QChar c = text.at(j);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                    ++j;
                    continue;
                }
                if (c == u'\'' || c == u'"') {
                    quote = c;
                    ++j;
                    continue;
                }
                if (QStringView(text).mid(j).startsWith(close)) {
                    if (--depth == 0)
                        break;
                    j += int(close.size());
                    continue;
                }
                if (QStringView(text).mid(j).startsWith(open)) {
                    ++depth;
                    j += int(open.size());
                    continue;
                }
                ++j;
            }
            if (j >= n) { // no closing delimiter: plain text
                literal += text.mid(i);
                break;
            }
            QString content = text.mid(i + open.size(), j - i - open.size());
            if (content.trimmed().isEmpty()) {
                literal += text.mid(i, j + close.size() - i);
                i = j + int(close.size());
                continue;
            }
            // An inline format follows the last " #n", " #d" or " #b" outside quotes.
            TextSegment seg;
            int formatAt = -1;
            {
                QChar q;
                for (int k = 0; k < content.size(); ++k) {
                    const QChar c = content.at(k);
                    if (!q.isNull()) {
                        if (c == q)
                            q = QChar();
                    } else if (c == u'\'' || c == u'"') {
                        q = c;
                    } else if (c == u'#' && k > 0 && content.at(k - 1).isSpace() &&
                               k + 1 < content.size()) {
                        const QChar kind = content.at(k + 1).toLower();
                        if (kind == u'n' || kind == u'd' || kind == u'b')
                            formatAt = k;
                    }
                }
            }
            if (formatAt >= 0) {
                QString spec = content.mid(formatAt + 1);
                content.truncate(formatAt);
                seg.formatKind = spec.at(0).toLower();
                // "#dd.mm.yyyy" is taken as the whole date pattern; "#ddd.mm.yyyy"
                // is the kind letter followed by "dd.mm.yyyy".
                if (seg.formatKind == u'd' && spec.size() > 2 && spec.at(1).toLower() == u'd' &&
                    spec.at(2).toLower() != u'd')
                    seg.format = spec;
                else
                    seg.format = spec.mid(1);
                if (seg.formatKind == u'n' && seg.format.startsWith(u'%'))
                    seg.format.replace(u',', u'.');
            }
            if (!literal.isEmpty()) {
                TextSegment lit;
                lit.literal = literal;
                out.push_back(std::move(lit));
                literal.clear();
            }
            seg.expr = parseExpression(content);
            out.push_back(std::move(seg));
            i = j + int(close.size());
            continue;
        }
        literal.append(text.at(i));
        ++i;
    }
    if (!literal.isEmpty()) {
        TextSegment lit;
        lit.literal = literal;
        out.push_back(std::move(lit));
    }
    return out;
}

} // namespace ks
