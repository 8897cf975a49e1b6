#pragma once

#include <QFrame>
#include <QStringList>
#include <QVector>

class QLabel;

namespace ks {

class Dataset;

// A vertical record editor: one caption and one editor per field of the dataset's current
// row. Editors write into the dataset as the user types (putting the row into edit state
// first); Enter and Tab go to the next shown row. Password rows never write and never show
// what is stored: the window reads the typed text itself.
class RecordGrid : public QFrame
{
    Q_OBJECT
public:
    enum class Kind { Text, Masked, Memo, ReadOnly, Password, Check };
    struct Row
    {
        QString name; // component name of the row
        QString caption;
        QString field;
        Kind kind = Kind::Text;
        bool shown = true;
        bool redCaption = false;
        QString mask = {};         // Qt input mask for Masked
        bool deleteClears = false; // Masked: Delete empties the whole value
    };

    explicit RecordGrid(QWidget *parent = nullptr);

    void addRow(const Row &row);
    void finish(); // after the last row
    void setDataset(Dataset *dataset);
    void reload(); // editors from the current row

    QStringList fields() const;
    QWidget *editor(const QString &field) const;
    QLabel *captionLabel(const QString &field) const;
    bool isShown(const QString &field) const;
    QString text(const QString &field) const; // what the editor shows
    // Focuses the row's editor with its text selected, ready for typing.
    void focusField(const QString &field);

Q_SIGNALS:
    void edited(const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        Row row;
        QLabel *label;
        QWidget *editor;
    };
    int indexOf(const QString &field) const;
    void write(int index, const QVariant &value);
    void focusNext(int from);

    QVector<Entry> m_entries;
    Dataset *m_ds = nullptr;
    bool m_loading = false;
};

} // namespace ks
