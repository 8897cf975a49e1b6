#pragma once

#include <QString>

namespace ks {

// A worksheet of an Excel 97–2003 (.xls) workbook read through FreeXL. Cells come back as
// text the way the program shows values: numbers with the decimal comma and no grouping,
// dates as dd.MM.yyyy. Failures throw ks::Error with a Turkish text naming the file.
class XlsWorkbook
{
public:
    explicit XlsWorkbook(const QString &path);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    int sheetCount() const { return m_sheets; }
    // Makes a worksheet current (0 is the first); its size is then known.
    void selectSheet(int index);
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // Row and column from 1, as the sheet numbers them. Outside the used area: empty text.
    QString cellText(int row, int column) const;

    // A double as a cell shows it: "12345678901", "3,5", "-0,25".
    static QString numberText(double value);

private:
    [[noreturn]] void fail(int code, const QString &what) const;

    QString m_path;
    const void *m_handle = nullptr;
    int m_sheets = 0;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace ks
