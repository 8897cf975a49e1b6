#pragma once

#include "data/rowcodec.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Transaction;
class Statement;
} // namespace fb

namespace ks {

class Dataset;

// A column of the current row, by name.
class Field
{
public:
    Field(Dataset *dataset, int column) : m_ds(dataset), m_col(column) {}
    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    qint64 asCents() const; // an amount in whole kuruş, exact
    QDate asDate() const;
    QByteArray asBytes() const;
    void setValue(const QVariant &v) const;
    void clear() const;

private:
    Dataset *m_ds;
    int m_col;
};

// A query dataset: select / insert / update / delete / refresh statements on one
// transaction, rows fetched into memory, a current row, edit states and an optional master.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = quint64;
    // Decides whether a stored row (by its index in storage) is visible.
    using RowFilter = std::function<bool(const Dataset &, int storedRow)>;

    Dataset(const QString &name, fb::Transaction *transaction, QObject *parent = nullptr);
    ~Dataset() override;

    // Configuration. The statements are prepared on first use and kept until their text
    // changes or the connection closes.
    void setSelectSql(const QString &sql);
    void setInsertSql(const QString &sql);
    void setUpdateSql(const QString &sql);
    void setDeleteSql(const QString &sql);
    void setRefreshSql(const QString &sql);
    const QString &selectSql() const { return m_selectSql; }
    const QString &insertSql() const { return m_insertSql; }
    const QString &updateSql() const { return m_updateSql; }
    const QString &deleteSql() const { return m_deleteSql; }
    const QString &refreshSql() const { return m_refreshSql; }
    void setGenerator(const QString &generator, const QString &keyField = QStringLiteral("ID"));
    const QString &generator() const { return m_generator; }
    // The parameter :id of the select follows the master's current ID.
    void setMaster(Dataset *master);
    Dataset *master() const { return m_master; }
    void setForceMasterRefresh(bool on) { m_forceMasterRefresh = on; }
    void setParameter(const QString &name, const QVariant &value);
    fb::Transaction *transaction() const { return m_transaction; }

    // State and navigation over the visible rows.
    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    void open();
    void close();
    int recordCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    int recNo() const { return m_cur; } // visible index of the current row, -1 when none
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void next();
    void prior();
    void last();
    bool moveTo(int visibleRow);
    bool locate(const QString &field, const QVariant &value);

    // Fields.
    const std::vector<fb::Column> &columns() const { return m_columns; }
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Field fieldByName(const QString &name); // throws for an unknown name
    QVariant value(const QString &field) const;
    QVariant value(int column) const; // current row
    QVariant valueAt(int visibleRow, int column) const;
    std::optional<qint64> centsAt(int visibleRow, int column) const;
    void setValue(const QString &field, const QVariant &v);
    void setValue(int column, const QVariant &v);
    bool isModified() const { return m_modified; }
    // A value of a stored row (for filters); blobs come back unread.
    QVariant storedValue(int storedRow, int column) const;

    // Editing.
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    void refresh();
    void fullRefresh();

    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);

    void setFilter(RowFilter filter);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return bool(m_filter); }

Q_SIGNALS:
    void opened();
    void closed();
    void scrolled();     // the current row moved (or the rows were replaced)
    void aboutToReset(); // the row set is about to be replaced
    void rowsReset();
    void rowInserted(int visibleRow); // after the row is in place
    void rowRemoved(int visibleRow);  // after the row is gone
    void rowChanged(int visibleRow);  // a row's values changed
    void stateChanged();
    void afterPost();
    void afterDelete();

private:
    struct Row
    {
        QByteArray data;
        Bookmark serial;
    };

    QVariant resolveParam(const QString &name, bool fromRow, bool masterFirst = false) const;
    void bindAll(fb::Statement &st, bool fromRow, bool masterFirst = false) const;
    QVariant bufferValue(int column) const;
    QVariant readBlobValue(const QVariant &v, int column) const;
    int storedIndex(int visibleRow) const { return m_visible[size_t(visibleRow)]; }
    void setCurrent(int visibleRow, bool notify = true);
    void startNewRow(int visiblePos);
    void requeryFromMaster();
    void load(); // runs the select and replaces the rows
    void fetchInto(std::vector<Row> &rows, fb::Statement &st);
    void rebuildVisible();
    void removeVisible(int visibleRow);
    void setState(State s);
    QVector<QVariant> decodeRow(const QByteArray &data) const;
    fb::Statement &prepared(std::unique_ptr<fb::Statement> &slot, const QString &sql);
    void dropStatements();

    fb::Transaction *m_transaction;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    QString m_generator, m_keyField = QStringLiteral("ID");
    Dataset *m_master = nullptr;
    bool m_forceMasterRefresh = false;
    QHash<QString, QVariant> m_params;

    State m_state = State::Inactive;
    std::vector<fb::Column> m_columns;
    QHash<QString, int> m_columnIndex;
    mutable std::vector<Row> m_rows;
    std::vector<int> m_visible;
    RowFilter m_filter;
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    Bookmark m_nextSerial = 1;
    mutable QVector<QVariant> m_buffer; // values of the row being edited or inserted
    bool m_modified = false;
    bool m_refreshingMaster = false;

    // Prepared once, run in whatever transaction is current. The select is kept while the
    // dataset is open (details re-run it on every move of the master).
    std::unique_ptr<fb::Statement> m_selectStmt, m_insertStmt, m_updateStmt, m_deleteStmt,
        m_refreshStmt, m_generatorStmt;
};

} // namespace ks
