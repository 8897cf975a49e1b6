#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ks {

struct Session;
class Dataset;

// "Genel Tanımlar": the company's TANIMLAR row (tracking and collection numbers) in a small
// vertical grid, and the start-up switch of the due-notes window, acilis.ini VADE_LISTE/DURUM.
// "Kaydet" writes the switch, then posts and commits the row on Tr_Tanim; "Vazgeç" discards
// the edit and leaves the settings file alone. Both re-read the row and close the window.
class TFrm_Tanimlar : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Tanimlar(Session &ctx, QWidget *parent = nullptr);
    ~TFrm_Tanimlar() override;

    // "Kaydet" (cxButton1). A failure is shown and the window stays open with the edit kept.
    void save();
    // "Vazgeç" (cxButton2).
    void cancel();
    // Escape (the window has no close box) works as "Vazgeç".
    void reject() override;

    // The grid's editor of a TANIMLAR field (hidden rows included), for the window's tests.
    QLineEdit *editorOf(const QString &field) const;
    QCheckBox *startupSwitchBox() const { return m_startup; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QString field;
        QLabel *caption;
        QLineEdit *editor;
        bool shown;
    };

    QWidget *buildGrid();
    void reload();
    void write(const Row &row, const QString &text);
    void focusNextRow(QLineEdit *from);

    Session &m_ctx;
    Dataset *m_ds;
    QList<Row> m_rows;
    QCheckBox *m_startup = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_loading = false;
    bool m_shownOnce = false;
};

} // namespace ks
