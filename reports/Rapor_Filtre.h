#pragma once

#include <QDate>
#include <QDateEdit>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ks {

class TFrm_DataModule_Rapor;

// A date row of the filter grid: masked typing, a drop-down calendar, and an empty value
// (Delete) that matches nothing in the report.
class DateRowEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateRowEdit(QWidget *parent = nullptr);
    // Invalid when the row is empty.
    QDate value() const;
    void setValue(const QDate &date);
    QLineEdit *editor() const { return lineEdit(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clearOnKey(QKeyEvent *event);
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
