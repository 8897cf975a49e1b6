#pragma once

#include "data/fbhandle.h"
#include "data/rowcodec.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class Transaction;

// One prepared statement with ":name" parameters on a transaction. Move-only; releases what
// it holds and never throws from its destructor. Prepared statements belong to the attachment:
// each execute or open runs in the transaction's current handle, so a statement stays usable
// across commits and rollbacks (a new transaction starts on its next use).
class Statement
{
public:
    Statement(Transaction *transaction, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;

    const QStringList &parameterNames() const { return m_paramNames; }
    bool hasParameter(const QString &name) const;
    // Sets every occurrence of the (case-insensitive) name.
    void setParameter(const QString &name, const QVariant &value);
    void setParameter(int index, const QVariant &value);

    const std::vector<Column> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const; // -1 when absent

    // Runs a statement without a result set (or one returning a single row). Anything but a
    // select counts as a write of its transaction (Transaction::hasPendingWrites).
    void execute();
    // Rows inserted, updated or deleted by the last execute.
    quint64 affectedRecords();
    // Cursor over the result set.
    void open();
    bool fetch();
    void close();
    // The fetched row, compactly; blobs stay unread (BlobRef).
    void encodeRow(rowcodec::Writer &w) const;
    // One value of the fetched row; text blobs are read at once.
    QVariant value(int column) const;

    Transaction *transaction() const { return m_transaction; }
    // The text as given, with ":name" parameters.
    const QString &sql() const { return m_sql; }

    static QString readTextBlob(Transaction *t, BlobRef ref);
    static QByteArray readBinaryBlob(Transaction *t, BlobRef ref);

private:
    void bindInputs();
    void writeParam(int index, const QVariant &value);

    Transaction *m_transaction;
    QString m_sql;
    QStringList m_paramNames;
    std::vector<QVariant> m_params;
    Handle<Firebird::IStatement> m_stmt;
    Handle<Firebird::IMessageMetadata> m_inMeta;
    Handle<Firebird::IMessageMetadata> m_outMeta;
    Handle<Firebird::IResultSet> m_cursor;
    unsigned m_type = 0; // isc_info_sql_stmt_*
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    std::vector<Column> m_columns;
    struct OutSlot
    {
        unsigned type, offset, nullOffset, length;
        int scale, subType, charSet;
    };
    std::vector<OutSlot> m_out;
    struct InSlot
    {
        unsigned type, offset, nullOffset, length;
        int scale;
    };
    std::vector<InSlot> m_in; // read once at prepare; a statement is bound many times
};

} // namespace fb
