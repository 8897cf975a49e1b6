/*
 * Turns template expression text into ExprNode trees, and cuts memo text into literal and
 * expression segments. A Lexer walks the string with a single cursor and yields one Token per call
 * to next(). A recursive-descent Parser keeps one lookahead token, pulls the next one with
 * advance(), and builds nodes from the loosest precedence level down to the tightest. Calls named
 * COUNT, SUM or AVG, and MIN or MAX with a band argument, become Aggregate nodes; every other call
 * becomes a Call node with an upper-cased name. parseMemoText finds delimiter pairs, strips an
 * inline " #n", " #d" or " #b" format and hands each inner text to parseExpression; syntax errors
 * throw Error with the expression and a 1-based character position.
 */
#include "reports/expression.h"

#include "platform/errors.h"
#include "reports/reportformat.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Token kinds. End comes back on every call once the input is used up, so the parser can look at
// it again and again without running past the string.
enum class Tok { End, Number, String, Field, Name, Op, LParen, RParen, LBracket, RBracket, Comma };

struct Token
{
    Tok type = Tok::End;
    QString text;   // name, operator
    QString field;  // field of a Field token
    QVariant value; // number or string literal
    // Offset of the token's first non-blank character; the parser's error messages report it plus
    // one.
    int pos = 0;
};

// Word operators, matched after lower-casing. A plain name in this set becomes an Op token, and a
// bracketed or dotted dataset name that holds one of these words is not taken as a reference.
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
    // Reports the lexer's cursor, not the token start, as a 1-based character number.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(u"İfade hatalı (\"%1\", %2. karakter): %3"_s.arg(m_s).arg(m_i + 1).arg(what));
    }
    bool tryReference(Token &t);
    bool tryDottedField(Token &t);

    // Only a reference is kept, so the string the Lexer was built from must outlive it.
    const QString &m_s;
    int m_i = 0;
};

// <Dataset."FIELD"> or <Name>
bool Lexer::tryReference(Token &t)
{
    // Anchored at the cursor. The lazy dataset group allows inner blanks, and the \s* around it
    // lets "< My Set . "F" >" yield dataset "My Set" after trimming. For example, <Orders."Total">
    // gives a Field token with text "Orders" and field "Total".
    static const QRegularExpression field(
        u"<\\s*([\\p{L}_][\\p{L}\\p{N}_ ]*?)\\s*\\.\\s*\"([^\"]*)\"\\s*>"_s);
    // A bracketed bare name such as <Page#> keeps its trailing '#'. A keyword here makes the match
    // void, so the '<' is lexed as the ordinary comparison operator instead.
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
    // Unbracketed dataset."FIELD"; blanks inside the dataset part let "Order Lines."Qty"" become a
    // single field reference.
    static const QRegularExpression field(
        u"([\\p{L}_][\\p{L}\\p{N}_ ]*?)\\s*\\.\\s*\"([^\"]*)\""_s);
    const QRegularExpressionMatch m = field.match(m_s, m_i, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return false;
    const QString dataSet = m.captured(1).trimmed();
    // Without this check, "x and Orders."F"" would match with dataset "x and Orders". The keyword
    // makes the match fail, so x is then lexed as a plain name.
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
    // The position is taken after skipping blanks, so errors point at the token itself.
    t.pos = m_i;
    if (m_i >= m_s.size())
        return t;
    const QChar c = m_s.at(m_i);

    // A '$' starts a hexadecimal number only if another character follows it; a lone '$' at the
    // end reaches the unexpected-character error below.
    if (c.isDigit() || (c == u'$' && m_i + 1 < m_s.size())) {
        if (c == u'$') {
            int j = m_i + 1;
            while (j < m_s.size() && isxdigit(m_s.at(j).toLatin1()))
                ++j;
            bool ok = false;
            // An empty digit run, as in "$g", gives an empty string, which toLongLong rejects, so
            // the lexer fails. "$FF" gives the integer 255.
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
        // A dot counts only when a digit follows it, so in "1." the dot is left for the next
        // token.
        if (j + 1 < m_s.size() && m_s.at(j) == u'.' && m_s.at(j + 1).isDigit()) {
            isReal = true;
            ++j;
            while (j < m_s.size() && m_s.at(j).isDigit())
                ++j;
        }
        // An exponent is taken only when digits follow the optional sign. "2e" stays the integer
        // 2, and "e" is then lexed as a name.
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
            // An integer too big for qint64, such as "99999999999999999999", falls back to a
            // double instead of failing.
            t.value = ok ? QVariant(v) : QVariant(number.toDouble());
        }
        m_i = j;
        return t;
    }

    if (c == u'\'' || c == u'#') {
        // 'text', with '' for a quote, and #13 character codes, joined.
        QString value;
        bool any = false;
        // Adjacent pieces with no blank between them are joined, so 'a'#13'b' becomes one String
        // token holding three characters.
        while (m_i < m_s.size()) {
            const QChar d = m_s.at(m_i);
            if (d == u'\'') {
                ++m_i;
                for (;;) {
                    if (m_i >= m_s.size())
                        fail(u"kapanmayan metin"_s);
                    // A doubled quote adds one quote and the scan goes on; a single quote ends the
                    // piece. Reaching the end before that throws.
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
                // Any other character, a blank included, ends the string token.
                break;
            }
        }
        // Reached only when the token began with a '#' that had no digit after it.
        if (!any)
            fail(u"beklenmeyen '#'"_s);
        t.type = Tok::String;
        t.value = value;
        return t;
    }

    // A '<' that does not start a reference falls through to the comparison operators below.
    if (c == u'<' && tryReference(t))
        return t;

    if (isNameStart(c)) {
        // The dotted field is tried before the plain name, so the dataset and the quoted field
        // become one token.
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
        // Keywords become lower-case Op tokens, so "AND" and "and" parse the same way.
        if (keywords().contains(t.text.toLower())) {
            t.type = Tok::Op;
            t.text = t.text.toLower();
        }
        return t;
    }

    // Two-character operators are checked before single characters, so "<=" is not split into "<"
    // and "=".
    static const QStringList twoChar = {u"<>"_s, u"<="_s, u">="_s};
    for (const QString &op : twoChar) {
        if (QStringView(m_s).mid(m_i, 2) == op) {
            t.type = Tok::Op;
            t.text = op;
            m_i += 2;
            return t;
        }
    }
    // The cursor moves before the switch; the default branch steps it back so the error points at
    // the offending character.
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
    // Primes the one-token lookahead. Every parse method expects m_tok to hold the next token not
    // yet consumed.
    explicit Parser(const QString &s) : m_text(s), m_lexer(s) { advance(); }

    // Tokens left over after a complete expression, as in "1 2", raise an error instead of being
    // dropped.
    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        if (m_tok.type != Tok::End)
            fail(u"fazladan ifade"_s);
        return node;
    }

private:
    // Uses the current token's start, which is where the input could not be used.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(
            u"İfade hatalı (\"%1\", %2. karakter): %3"_s.arg(m_text).arg(m_tok.pos + 1).arg(what));
    }
    void advance() { m_tok = m_lexer.next(); }
    // Only Op tokens match, so a Name whose text happens to equal an operator is never treated as
    // one.
    bool isOp(const char16_t *op) const
    {
        return m_tok.type == Tok::Op && m_tok.text == QStringView(op);
    }

    // The new node owns both operands: args[0] is the left one and args[1] the right one. The
    // evaluator relies on this order for short-circuiting.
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

    // Each binary level loops, so chains associate to the left: "a or b xor c" becomes xor(or(a,
    // b), c).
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
    // "not" recurses into itself, so "not not x" nests two Unary nodes. Its operand is a
    // comparison, so "not a = b" negates the whole comparison.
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
    // Unary plus is dropped and leaves the operand node as it is; unary minus wraps it. A "not"
    // met here restarts at parseNot, so "1 + not x = 2" parses as 1 + not(x = 2).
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
    // Parentheses add no node; the inner tree is returned as is.
    case Tok::LParen: {
        advance();
        auto inner = parseOr();
        if (m_tok.type != Tok::RParen)
            fail(u"')' bekleniyordu"_s);
        advance();
        return inner;
    }
    // "[a, b]" becomes an Array node with two children; "[]" gives an Array with none.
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
        // These words are recognised, case-insensitively, only as bare names. null and nil give a
        // Literal holding an invalid QVariant.
        if (lower == u"true"_s || lower == u"false"_s) {
            n->type = ExprNode::Type::Literal;
            n->value = lower == u"true"_s;
            return n;
        }
        if (lower == u"null"_s || lower == u"nil"_s) {
            n->type = ExprNode::Type::Literal;
            return n;
        }
        // A name followed by "(" is a call even with no arguments, as in "Now()".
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
        // Any other name stays a Name node; the context resolves it at evaluation time.
        n->type = ExprNode::Type::Name;
        n->a = name;
        return n;
    }
    default:
        fail(m_tok.type == Tok::End ? u"ifade eksik"_s : u"beklenmeyen simge"_s);
    }
}

// Band arguments must be plain Name nodes, not fields or literals. The flags argument must be a
// numeric literal, so it is fixed at parse time.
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
    // COUNT has no expression argument: an optional band name comes first, then optional flags, so
    // it takes zero to two arguments.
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
    // MIN and MAX count as aggregates only with one argument, or with a band name second.
    // "MAX(<x>, 5)" stays an ordinary two-value Call, while "MAX(<x>, MasterData)" aggregates over
    // band MasterData. With a single argument the band b stays empty.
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
        // The aggregated expression becomes the node's only child, so forEachAggregate still
        // reaches aggregates nested inside it.
        n->args.push_back(std::move(args[0]));
        return n;
    }
    // Any other name, known or not, becomes a Call; an unknown name fails only when it is
    // evaluated.
    n->type = ExprNode::Type::Call;
    n->a = upper;
    n->args = std::move(args);
    return n;
}

} // namespace

// The Parser and its Lexer keep references to text, which stays valid for the whole call.
std::unique_ptr<ExprNode> parseExpression(const QString &text)
{
    return Parser(text).parseAll();
}

// Consecutive plain characters gather into one literal segment, and each delimited expression
// becomes its own segment, in text order. An empty open string turns the whole text into a single
// literal.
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
            // The open quote character. Delimiters inside quotes are ignored, so "[IIF(a, ']',
            // b)]" ends at the final ']'.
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
                // Close is tested before open, so when the two strings are the same every
                // occurrence closes the expression.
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
            // Blank content such as "[ ]" is copied as literal text, delimiters included, instead
            // of being parsed.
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
                // For example, content "<x> #n%2,2f" gives formatKind 'n' and format "%2,2f". The
                // comma is then turned into a dot, giving "%2.2f", and the content is cut to "<x>
                // ".
                QString inlineFormat = content.mid(formatAt + 1);
                content.truncate(formatAt);
                seg.formatKind = inlineFormat.at(0).toLower();
                // "#dd.mm.yyyy" is taken as the whole date pattern; "#ddd.mm.yyyy"
                // is the kind letter followed by "dd.mm.yyyy".
                if (seg.formatKind == u'd' && inlineFormat.size() > 2 &&
                    inlineFormat.at(1).toLower() == u'd' && inlineFormat.at(2).toLower() != u'd')
                    seg.format = inlineFormat;
                else
                    seg.format = inlineFormat.mid(1);
                if (seg.formatKind == u'n' && seg.format.startsWith(u'%'))
                    seg.format.replace(u',', u'.');
            }
            // Pending literal text is flushed first, so segments keep the order of the text.
            if (!literal.isEmpty()) {
                TextSegment lit;
                lit.literal = literal;
                out.push_back(std::move(lit));
                literal.clear();
            }
            // The format has already been cut off, so the parser never sees it; a syntax error
            // propagates out of parseMemoText.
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
