#pragma once

// Template expressions: the Pascal-like language inside "[...]" of memo
// texts, group conditions and variable values. Parsed once, evaluated per row.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace ks {

struct ExprNode
{
    enum class Type { Literal, Field, Name, Unary, Binary, Call, Aggregate, Array };
    Type type = Type::Literal;
    QVariant value; // literal
    QString a;      // dataset, name, operator, function (upper case for aggregates)
    QString b;      // field; band of an aggregate
    std::vector<std::unique_ptr<ExprNode>> args;
    int flags = 0; // aggregate flags (2 = running total)
    int slot = -1; // aggregate accumulator, set by the engine
};

// What an expression can see while it is evaluated.
class ExprContext
{
public:
    virtual ~ExprContext() = default;
    virtual QVariant fieldValue(const QString &dataSet, const QString &field) = 0;
    virtual QVariant nameValue(const QString &name) = 0;
    virtual QVariant aggregateValue(const ExprNode &node) = 0;
};

// Parses an expression; throws ks::Error with a Turkish message on bad syntax.
std::unique_ptr<ExprNode> parseExpression(const QString &text);

// Evaluates; throws ks::Error for unknown functions or wrong arguments.
QVariant evaluate(const ExprNode &node, ExprContext &context);

// Visits every aggregate call, outermost first.
template <typename F> void forEachAggregate(ExprNode &node, F &&f)
{
    if (node.type == ExprNode::Type::Aggregate)
        f(node);
    for (auto &arg : node.args)
        forEachAggregate(*arg, f);
}

// A memo text cut into literal parts and "[expression #format]" parts.
struct TextSegment
{
    QString literal;
    std::unique_ptr<ExprNode> expr; // null for a literal part
    QChar formatKind;               // 'n', 'd', 'b' for an inline format
    QString format;
};
std::vector<TextSegment> parseMemoText(const QString &text, const QString &open,
                                       const QString &close);

} // namespace ks
