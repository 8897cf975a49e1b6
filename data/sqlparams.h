#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// ":name" parameters turned into positional "?" ones. Quotes, quoted identifiers and
// comments are left alone, so a ':' inside them is not a parameter.
struct ParsedSql
{
    QString sql;       // with '?' in place of each parameter
    QStringList names; // one entry per '?', upper-cased, in order; a name may repeat
};

ParsedSql parseNamedParameters(const QString &sql);

} // namespace fb
