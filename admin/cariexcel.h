#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QSpinBox;
class QPushButton;

namespace ks {

struct Session;
class TFrm_DataModule;

// The eight debtor card fields an import can fill, in the order of the import window.
enum ImportField {
    ImportName,
    ImportTcNo,
    ImportAddress1,
    ImportAddress2,
    ImportTaxOffice,
    ImportTaxNumber,
    ImportPhone1,
    ImportPhone2,
    ImportFieldCount
};

// The BORCLU column of a field.
QString importFieldColumn(int field);

struct DebtorImportSettings
{
    // Sheet column (from 1) per ImportField; -1 leaves the field out.
    std::array<int, ImportFieldCount> columns{-1, -1, -1, -1, -1, -1, -1, -1};
    int firstRow = 1;
    int lastRow = 1;
};

// What is wrong with the settings before any file is read; empty when they can be used.
// The name column decides which rows become cards, so it cannot be left out.
QString checkImportSettings(const DebtorImportSettings &s);

// Reads the first worksheet of an .xls file and adds one debtor card per row whose name cell
// is not blank, each posted in Transaction1, then commits Transaction1 retaining (which also
// makes earlier uncommitted register changes permanent). The whole sheet is read and checked
// before the first card is posted; if anything fails, the cards of this import are taken back
// and nothing is committed. Throws ks::Error (or a database error) with the reason.
// Returns the number of cards added.
int importDebtors(TFrm_DataModule &dm, const QString &path, const DebtorImportSettings &s);

// "Excel'den Veri Al": the column numbers and the row range of an import from a spreadsheet.
class TFrm_Excel : public QDialog
{
    Q_OBJECT
public:
    TFrm_Excel(Session &ctx, QWidget *parent = nullptr);

    QSpinBox *columnBox(int field) const { return m_columns[size_t(field)]; }
    QSpinBox *firstRowBox() const { return m_firstRow; }
    QSpinBox *lastRowBox() const { return m_lastRow; }
    DebtorImportSettings settings() const;

    // "Excel'den Aktar".
    void runImport();

private:
    Session &m_ctx;
    std::array<QSpinBox *, ImportFieldCount> m_columns{};
    QSpinBox *m_firstRow = nullptr;
    QSpinBox *m_lastRow = nullptr;
};

} // namespace ks
