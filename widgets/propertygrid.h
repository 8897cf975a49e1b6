#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QVector>

class QLabel;

namespace ks {

class Dataset;

// A vertical property grid over the current row of a dataset: one row per field, with its
// caption on the left and an in-place editor on the right, grouped under category headings;
// a parent row folds the rows under it. The editors write into the dataset as the user
// types, putting the row into edit state first. Enter moves to the next row. While editing
// is not enabled the editors are greyed and take no input.
class PropertyGrid : public QScrollArea
{
    Q_OBJECT
public:
    enum class Editor {
        Text,     // one line
        Masked,   // one line with an input mask; Delete clears it
        DropDown, // one line with a drop-down list of recently used values
        Memo,     // multi-line text in a drop-down box
        Ellipsis, // one line with a "..." button
    };
    struct Row
    {
        QString name;    // component name
        QString caption; // text on the left
        QString field;   // dataset field
        Editor editor = Editor::Text;
        QString hint = {};
        QString mask = {}; // Qt input mask, for Masked
        bool visible = true;
    };

    explicit PropertyGrid(QWidget *parent = nullptr);
    ~PropertyGrid() override;

    void setLabelWidth(int width);
    int labelWidth() const { return m_labelWidth; }
    void addCategory(const QString &name, const QString &caption);
    // Rows added until endParent() hang under this row.
    void beginParent(const QString &name, const QString &caption, bool expanded);
    void endParent();
    void addRow(const Row &row);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_ds; }
    void setEditingEnabled(bool on);
    bool isEditingEnabled() const { return m_enabled; }

    // Row access for the window and for tests.
    QStringList rowNames() const; // every row in order, categories and parents included
    QString caption(const QString &rowName) const;
    QString field(const QString &rowName) const;
    QString rowOfField(const QString &field) const;
    bool isCategory(const QString &rowName) const;
    bool isRowVisible(const QString &rowName) const; // shown (not hidden, not folded away)
    QWidget *editor(const QString &rowName) const;   // nullptr for categories and parents
    QString editorText(const QString &rowName) const;
    QString hint(const QString &rowName) const;
    QString focusedRow() const;

    void setExpanded(const QString &parentName, bool expanded);
    bool isExpanded(const QString &parentName) const;
    void setDropDownItems(const QString &rowName, const QStringList &items);
    QStringList dropDownItems(const QString &rowName) const;
    // Focuses the row's editor, unfolding its parent, with the text selected.
    void focusRow(const QString &rowName);
    // Re-reads every editor from the dataset's current row.
    void reload();

Q_SIGNALS:
    void editValueChanged(const QString &field);
    void buttonClicked(const QString &rowName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry;
    int indexOf(const QString &name) const;
    void addEntry(Entry *e);
    void write(int index, const QString &text);
    void focusNextRow(int fromIndex);
    void updateVisibility();
    void rememberDropDownValue(int index, const QString &text);
    void rememberPostedValues();

    QWidget *m_content;
    QVector<Entry *> m_entries;
    Dataset *m_ds = nullptr;
    int m_labelWidth = 89;
    int m_openParent = -1;
    bool m_enabled = true;
    bool m_loading = false;
    bool m_writing = false;
};

} // namespace ks
