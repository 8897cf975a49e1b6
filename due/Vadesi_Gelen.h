#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace ks {

struct Session;
class TFrm_DataModule_Rapor;

// The select of the due list: unpaid notes due on :TARIH or earlier, with their note file.
QString dueListSql();
// Closes Tbl_Senet_Vade_Liste, puts the due list of `today` in place, opens it on its first row.
void buildDueList(Session &ctx, const QDate &today);

// "Vadesi Gelen Senetler": the unpaid notes due today or earlier, across all note files.
// Built once when created; the list is not rebuilt while the window is open.
class TFrm_Vadesi_Gelen : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Vadesi_Gelen(TFrm_DataModule_Rapor &rapor, QWidget *parent = nullptr,
                               const QDate &today = {}); // invalid: the clock's today
    ~TFrm_Vadesi_Gelen() override;

    // Puts another grid over Tbl_Senet_Vade_Liste in place of the plain one (the window
    // takes it over). The grid must keep the dataset's current row in step with its own.
    void setGrid(QWidget *grid);
    QWidget *grid() const { return m_grid; }
    // "Excel'e Aktar": disabled until an export is given.
    void setExcelExport(std::function<void()> exportGrid);

    // "&Yazdır" up to the preview: binds the report datasets and loads the template.
    void preparePrint();

    void print();     // "&Yazdır"
    void editNotes(); // "Notları Düzenle"

    // Writes the start-up switch and closes; a failed write is reported and the window
    // closes all the same.
    void done(int result) override;
    // Only "&Kapat" (or the window manager's close) closes the window; Escape does not.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showCurrentNote();
    void updateFooter();

    Session &m_ctx;
    TFrm_DataModule_Rapor &m_rapor;
    QVBoxLayout *m_gridBox = nullptr;
    QWidget *m_grid = nullptr;
    QTableView *m_view = nullptr; // the plain grid while it is in place
    QLabel *m_footer = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_excel = nullptr;
    QCheckBox *m_startup = nullptr;
    std::function<void()> m_export;
    bool m_shown = false;
    bool m_closing = false;
};

// Runs the window modally: created, shown, destroyed.
void showDueNotesWindow(TFrm_DataModule_Rapor &rapor, QWidget *parent);

} // namespace ks
