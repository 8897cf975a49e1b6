#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace ks {

struct Session;
class TFrm_DataModule;

// Remarks of a note: every line followed by CR LF, the last one too; no text, no lines.
QString remarksText(const QString &editorText);

// Stores the remark of note `id` (0: none, nothing to do) without touching other unsaved
// work: committed at once in the remarks' own transaction Tr_Notlar, or, when uncommitted
// note file work holds the note (changed or not yet saved), written into that work on the
// shared transaction, uncommitted. True when committed.
bool saveRemark(TFrm_DataModule &dm, int id, const QString &text);
// What the editor says when the remark joined uncommitted note file work.
extern const QString kRemarkPending;

// "Notlar": edits the remarks (NOTLAR1) of the current row of Tbl_Senet_Vade_Liste.
// Saving stores the remark as saveRemark() does; cancelling writes nothing, and neither
// commits nor rolls back the shared transaction.
class TFrm_Notlar : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Notlar(Session &ctx, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_memo; }

    void save();   // "Kaydet"
    void cancel(); // "Vazgeç" and Escape

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &m_ctx;
    QPlainTextEdit *m_memo;
};

// Re-reads Tbl_Senet_Vade_Liste and returns to the note it was on.
void rereadDueList(Session &ctx);

} // namespace ks
