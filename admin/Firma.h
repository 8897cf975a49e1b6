#pragma once

#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace fb {
class Transaction;
}

namespace ks {

struct Session;
class Dataset;

// The vertical grid of the two registry windows: one caption and one editor per field of
// the dataset's current row. Editors write into the dataset as the user types (putting the
// row into edit state first); Enter and Tab go to the next shown row. Password rows never
// write and never show what is stored: the window reads the typed text itself.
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
        QString mask = {}; // Qt input mask for Masked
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

// "Şirket Bilgisi": the companies of the registry, each with its own data database copied
// from the empty template Bos_Data/DATA.FDB of the data folder.
// How the registry windows let go of their dataset when they close: a half-done edit is
// dropped and rolled back, then the dataset is closed. Never throws; a failure is shown.
void releaseRegistryDataset(Dataset *ds, fb::Transaction *transaction, bool editing) noexcept;

class TFrm_Firma_Tanimlari : public QDialog
{
    Q_OBJECT
public:
    enum EditMode { Adding = 1, Changing = 2 };

    explicit TFrm_Firma_Tanimlari(Session &ctx, QWidget *parent = nullptr);
    ~TFrm_Firma_Tanimlari() override;

    // The commands of the buttons.
    void addCompany();    // "Firma Ekle"
    void changeCompany(); // "Firma Değiştir"
    void deleteCompany(); // "Firma Sil"
    void saveCompany();   // "Kaydet"
    void cancelCompany(); // "Vazgeç"
    void closeWindow();   // "Kapat"

    int editMode() const { return m_mode; }
    bool isEditing() const { return m_editing; }
    QString dataFolder() const { return m_dataFolder; }
    RecordGrid *grid() const { return m_grid; }
    QTableView *list() const { return m_list; }
    QTabWidget *pages() const { return m_pages; }


    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void setEditing(bool on);
    bool refuseWhileEditing();
    void reopen();
    QString copyTemplate();
    QString fileOfCurrentCompany() const;
    void releaseDataset() noexcept;

    Session &m_ctx;
    Dataset *m_ds;
    QTabWidget *m_pages;
    QTableView *m_list;
    RecordGrid *m_grid;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_close;
    QString m_dataFolder;
    int m_mode = 0;
    bool m_editing = false;
    bool m_released = false;
    QVariant m_addedId; // the row "Firma Ekle" started
};

// A company database name: four-digit year, then the time as HH_mm_ss (2008_10_29_22).
QString companyDatabaseName(const QDateTime &at);

// The name for `at`, or the first later second whose name is free: no file of that name
// (any letter case, any extension spelling) in the folder and not in `taken`.
QString freeCompanyDatabaseName(const QDateTime &at, const QString &dataFolder,
                                const QStringList &taken);

} // namespace ks
