#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace ks {

// The calculator's in-memory table: rows in order of creation (ID), nothing stored anywhere.
class OrtVadeTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Grid columns, left to right.
    enum Column { Vade, Tutar, BelgeNo, Borclu, Gun, Valor, ValorTutar, ColumnCount };

    struct Row
    {
        int id = 0;
        QVariant vade;  // QDate or empty
        QVariant tutar; // double or empty
        QString belgeNo;
        QString borclu;
        QVariant gun;        // int or empty until calculated
        QVariant valor;      // double or empty
        QVariant valorTutar; // double or empty
    };

    explicit OrtVadeTable(QObject *parent = nullptr);

    // Appends an empty row with the next ID; returns its row number.
    int appendRow();
    void removeRow(int row);
    const QList<Row> &rows() const { return m_rows; }
    void setResults(int row, int gun, double valor, double valorTutar);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The footer's text under a column ("" where it shows nothing).
    QString footerText(int column) const;

private:
    QList<Row> m_rows;
    int m_nextId = 1;
};

// The grid of the calculator: Enter moves to the next cell, no row is inserted or deleted
// from the keyboard.
class OrtVadeGrid : public QTableView
{
    Q_OBJECT
public:
    explicit OrtVadeGrid(QWidget *parent = nullptr);
    // Writes the value of an open cell editor into the table and closes it; false when the
    // value was refused, the editor then staying open with the focus.
    bool postEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// "Ortalama Vade": the amount-weighted average maturity of typed amounts and dates, each row's
// share of it and the amounts discounted by a monthly rate.
class TFrm_Ortalama_Vade : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Ortalama_Vade(QWidget *parent = nullptr);

    // "Excel'e Aktar >>" stays disabled until an export is attached.
    void setExport(std::function<void(TFrm_Ortalama_Vade *)> exportGrid);

    OrtVadeTable *table() const { return m_table; } // Tbl_Ort_Vade
    OrtVadeGrid *grid() const { return m_grid; }
    QLineEdit *rateEdit() const { return m_rate; }           // "Aylık Faiz Oranı % :"
    QLineEdit *dateEdit() const { return m_date; }           // "İşlem Tarihi :"
    QLineEdit *averageDateEdit() const { return m_avgDate; } // "Ort. Valör Tarihi :"
    QLineEdit *averageDaysEdit() const { return m_avgDays; } // "Ort. Valör Gün :"
    QString footerText(int column) const { return m_table->footerText(column); }

    // The grid as an Excel 97–2003 workbook: captions, then every row in ID order; false with
    // the system's reason in *error when the file cannot be written.
    bool writeToXls(const QString &path, QString *error = nullptr) const;

    void calculate(); // "&HESAPLA"
    void addRow();    // "Kayıt &Ekle"
    void deleteRow(); // "Kayıt &Sil"

private:
    std::optional<QDate> transactionDate(bool *invalid) const;
    void tidyRate();

    OrtVadeTable *m_table;
    OrtVadeGrid *m_grid;
    QWidget *m_footer;
    QLineEdit *m_rate;
    QLineEdit *m_date;
    QLineEdit *m_avgDate;
    QLineEdit *m_avgDays;
    QPushButton *m_export;
    std::function<void(TFrm_Ortalama_Vade *)> m_exportGrid;
};

} // namespace ks
