#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

namespace ks {

// A one-sheet Excel 97–2003 workbook (BIFF8 inside a compound file), built cell by cell.
// Texts go to the shared string table, numbers stay numbers, dates are day serials shown
// as dd.mm.yyyy. Rows and columns count from 0; a sheet holds at most 65536 rows and 256
// columns.
class XlsWriter
{
public:
    enum class Style { Plain, Bold, Amount };

    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;

    explicit XlsWriter(const QString &sheetName = QStringLiteral("Sayfa1"));

    void setText(int row, int column, const QString &text, Style style = Style::Plain);
    void setNumber(int row, int column, double value, Style style = Style::Plain);
    void setDate(int row, int column, const QDate &date);
    // Picks the cell kind from the value's type: dates, numbers, otherwise text; an empty or
    // invalid value leaves the cell empty.
    void setValue(int row, int column, const QVariant &value, Style style = Style::Plain);
    // Column width in characters of the default font.
    void setColumnWidth(int column, double characters);

    // The file's bytes.
    QByteArray toBytes() const;
    // Writes the file; on failure returns false with the system's reason in *error.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    struct Cell
    {
        enum class Kind { Text, Number, Date } kind;
        QString text;
        double number = 0;
        Style style = Style::Plain;
    };
    bool inRange(int row, int column) const;
    QByteArray globals(const QList<QString> &strings, quint32 sheetOffset) const;
    QByteArray sheet(const QHash<QString, quint32> &stringIndex) const;

    QString m_sheetName;
    QMap<int, QMap<int, Cell>> m_rows;
    QMap<int, double> m_widths;
};

// Wraps a stream named "Workbook" in a compound document file (512-byte sectors).
QByteArray compoundFileWithWorkbook(const QByteArray &workbook);

} // namespace ks
