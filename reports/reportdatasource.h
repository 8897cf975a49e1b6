#pragma once

#include <QString>
#include <QVariant>

namespace ks {

// One report dataset as the report engine walks it. Dates come as QDate,
// amounts as double, integers as qint64/int, texts as QString, a picture
// blob as QByteArray; a null value is an invalid QVariant.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int recordCount() const = 0;
    virtual bool hasField(const QString &name) const = 0;  // case-insensitive
    virtual QVariant value(const QString &name) const = 0; // current row; null = invalid QVariant
};

} // namespace ks
