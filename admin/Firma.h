#pragma once

#include "widgets/recordgrid.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QPushButton;
class QTabWidget;
class QTableView;

namespace fb {
class Transaction;
}

namespace ks {

struct Session;
class Dataset;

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
