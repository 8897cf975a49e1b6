#pragma once

#include <QDate>
#include <QDialog>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QPushButton;

namespace ks {

class TFrm_DataModule_Rapor;

// A date row of the filter grid: typed like every date cell (mask, the same rule and warning),
// with a drop-down calendar; Delete over the whole text empties it, which matches nothing.
class DateRowEdit : public QWidget
{
    Q_OBJECT
public:
    explicit DateRowEdit(QWidget *parent = nullptr);
    // Invalid when the row is empty or holds no real date.
    QDate value() const;
    void setValue(const QDate &date);
    QLineEdit *editor() const { return m_line; }
    // Empty or a real date; otherwise the warning, the focus back in the row and false.
    bool check();
    void showCalendar();

private:
    QLineEdit *m_line;
    QToolButton *m_button;
};

// The daily report window: asks for the range of the notes issued and the collections
// received, then previews the daily report.
class TFrm_Rapor_Filtre : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Rapor_Filtre(TFrm_DataModule_Rapor &rapor, QWidget *parent = nullptr);

    DateRowEdit *startRow() const { return m_start; } // "Başlangıç Tarihi"
    DateRowEdit *endRow() const { return m_end; }     // "Bitiş Tarihi"
    QPushButton *reportButton() const { return m_report; }

    void runReport(); // "&Raporla"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFrm_DataModule_Rapor &m_rapor;
    DateRowEdit *m_start = nullptr;
    DateRowEdit *m_end = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_report = nullptr;
    bool m_shown = false;
};

} // namespace ks
