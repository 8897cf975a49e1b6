#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace ks {

struct Session;

// Remarks of a note: every line followed by CR LF, the last one too; no text, no lines.
QString remarksText(const QString &editorText);

// "Notlar": edits the remarks (NOTLAR1) of the current row of Tbl_Senet_Vade_Liste.
// Saving commits the shared transaction; cancelling rolls it back, both retaining.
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
