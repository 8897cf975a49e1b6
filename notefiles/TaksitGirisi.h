#pragma once

#include "notefiles/instalmentplan.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace ks {

struct Session;
class TFrm_DataModule;

// What "Kaydet" writes besides the notes themselves.
struct PlanSave
{
    QDate issueDate;  // KAYIT_TARIHI of the notes, TARIH of the down payment
    QString currency; // "Para Birim"
    qint64 downPaymentKurus = 0;
    QList<PlanNote> notes; // in list order
};

// Writes a plan into the current note file through the shared transaction, uncommitted:
// the down payment (when above 0) as a paid note "PEŞİNAT" (due and issued on the issue
// date, not marked for printing) with the collection "PEŞİNAT" that paid it, then one note
// per plan row with the remark "TAKSİTLER: n.TAKSİT", unpaid and marked for printing. The
// notes then add up to "İşlem Tutarı" and the balance to what is still owed. Throws
// ks::Error when there is no current note file, so nothing is ever written for owner 0.
void writeInstalmentPlan(TFrm_DataModule &dm, const PlanSave &plan);

// The current note file's ID, or nothing when the list is closed or empty.
std::optional<qint64> currentNoteFileId(TFrm_DataModule &dm);

// The instalment plan window ("Sıralı Senet "): inputs on the left, the generated notes on
// the right, "Senet Oluştur", "Kaydet" and "Vazgeç" below. Created for each opening.
class TFrm_Taksit_Giris : public QDialog
{
    Q_OBJECT
public:
    TFrm_Taksit_Giris(Session &ctx, QWidget *parent = nullptr);
    ~TFrm_Taksit_Giris() override;

    // "Senet Oluştur": fills the preview; false when a check stopped it (the preview then
    // keeps what it held).
    bool generate();
    // "Kaydet": regenerates, writes and closes; writes nothing when the generation stops.
    void save();
    // "Vazgeç".
    void cancelPlan();

    // What the preview list holds, in list order.
    const QList<PlanNote> &preview() const { return m_preview; }
    // The editor of an input row, by its row name (cxVerticalGrid1EditorRow1 ...).
    QLineEdit *editor(PlanInput input) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildInputs(QWidget *grid);
    void buildPreview(QWidget *box);
    void showPreview();
    void layoutFooter();
    PlanTexts texts() const;
    void normaliseNumbers();

    Session &m_ctx;
    QList<QLineEdit *> m_rows; // input editors in display order, for Enter
    QLineEdit *m_issueDate = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_downPayment = nullptr;
    QLineEdit *m_currency = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_startDate = nullptr;
    QLineEdit *m_dayOfMonth = nullptr;
    QLineEdit *m_interval = nullptr;
    QLineEdit *m_count = nullptr;
    QTreeWidget *m_list = nullptr;
    QWidget *m_footer = nullptr;
    QLabel *m_footerCount = nullptr;
    QLabel *m_footerSum = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<PlanNote> m_preview;
    PlanOutcome m_last;
};

} // namespace ks
