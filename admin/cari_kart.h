#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QTableView;

namespace ks {

struct Session;
class TFrm_DataModule;
class TFrm_Excel;
class DatasetModel;
class FixedColumnView;
class GuardedSortProxy;

// How the main window opens the register: for defining debtors, or for choosing one for
// the current note file ("<< Kayıt Seç" shown).
enum class CariKartMode { Define = 1, Select = 2 };

// The take-over of "<< Kayıt Seç": the current note file gets the current debtor card's ID in
// BORCLU_ID, is written and read back (the database copies the saved card's particulars),
// the register's pending edit is posted in Transaction1 and the note-file transaction is
// committed retaining. When the register shows the card otherwise than it is saved (a new
// card, or changes not yet saved), the note file takes the particulars as shown. Opens the
// note file list when it is closed; with no note file at all a new one is started. Throws
// ks::Error when the register has no card. Returns the card's ID.
qint64 takeOverDebtor(TFrm_DataModule &dm);

// "Borçlu Tanımları": the debtor cards, edited in place.
class TFrm_Cari_Kart : public QDialog
{
    Q_OBJECT
public:
    TFrm_Cari_Kart(Session &ctx, CariKartMode mode, QWidget *parent = nullptr);
    ~TFrm_Cari_Kart() override;

    CariKartMode mode() const { return m_mode; }
    QTableView *grid() const;

    // How the import window is run; exec() unless a test drives it.
    using ImportRunner = std::function<void(TFrm_Excel &)>;
    void setImportRunner(ImportRunner runner) { m_runImport = std::move(runner); }

    // The commands of the buttons.
    void addCard();         // "Borçlu Ekle"
    void deleteCard();      // "Borçlu Sil"
    void deleteAllCards();  // "Tümünü Sil"
    void importFromExcel(); // "Excel'den Aktar"
    void selectCard();      // "<< Kayıt Seç"
    void saveCards();       // "Kaydet"
    void cancelCards();     // "Vazgeç"

    void done(int result) override;

Q_SIGNALS:
    // After "<< Kayıt Seç" wrote the card into the current note file and committed it; the
    // main window re-reads its editor from here.
    void debtorTakenOver(qint64 debtorId);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finishGridEdit(bool commit);
    void focusCard(int datasetRow, int column);

    Session &m_ctx;
    CariKartMode m_mode;
    DatasetModel *m_model = nullptr;
    GuardedSortProxy *m_proxy = nullptr;
    FixedColumnView *m_grid = nullptr;
    QPushButton *m_select = nullptr;
    ImportRunner m_runImport;
    bool m_closing = false;
};

} // namespace ks
