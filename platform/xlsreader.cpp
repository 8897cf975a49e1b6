/*
 * Opens an .xls workbook through FreeXL, keeps its handle for the object's lifetime, and turns
 * cells of the selected worksheet into display text. The constructor opens the file and reads the
 * sheet count. selectSheet must run before cellText, because the row and column counts start at
 * zero and until then every cell counts as outside the used area. Every failure goes through fail,
 * which throws ks::Error built from the file name and either a given text or the Turkish reason
 * for a FreeXL code.
 */
#include "platform/xlsreader.h"

#include "platform/errors.h"
#include "platform/formats.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <freexl.h>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Codes not listed here fall to the generic "not an .xls, or damaged" text.
QString reason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return u"dosya bulunamadı"_s;
    case FREEXL_INSUFFICIENT_MEMORY:
        return u"bellek yetersiz"_s;
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return u"çalışma sayfası bulunamadı"_s;
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return u"dosyanın karakter kümesi okunamıyor"_s;
    default:
        return u"Excel 97-2003 (.xls) çalışma kitabı değil ya da dosya bozuk"_s;
    }
}

} // namespace

XlsWorkbook::XlsWorkbook(const QString &path) : m_path(path)
{
    // This is checked before FreeXL runs, so a missing path reports "not found" rather than the
    // library's own code.
    if (!QFileInfo(path).isFile())
        fail(FREEXL_FILE_NOT_FOUND, {});
    const QByteArray name = QFile::encodeName(path);
    try {
        const int rc = freexl_open(name.constData(), &m_handle);
        if (rc != FREEXL_OK)
            fail(rc, {});
        unsigned int info = 0;
        // An encrypted workbook is refused with its own text. A failed info query at this step
        // does not stop the open.
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
            info == FREEXL_BIFF_OBFUSCATED)
            fail(0, u"dosya şifreli"_s);
        // A failed query and a count of zero are both reported as a missing worksheet.
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
            fail(FREEXL_BIFF_WORKBOOK_NOT_FOUND, {});
        m_sheets = int(info);
    } catch (...) {
        // FreeXL wants a close even after a failed open; no destructor runs here.
        if (m_handle)
            freexl_close(m_handle);
        // fail throws inside the try, so its errors also pass through this cleanup before being
        // rethrown.
        m_handle = nullptr;
        throw;
    }
}

XlsWorkbook::~XlsWorkbook()
{
    if (m_handle)
        freexl_close(m_handle);
}

void XlsWorkbook::fail(int code, const QString &what) const
{
    // Only the file name appears, not its folder. A non-empty what replaces the reason for code,
    // which is then ignored.
    throw Error(u"\"%1\" dosyası okunamadı: %2."_s.arg(QFileInfo(m_path).fileName(),
                                                       what.isEmpty() ? reason(code) : what));
}

void XlsWorkbook::selectSheet(int index)
{
    if (index < 0 || index >= m_sheets)
        fail(FREEXL_BIFF_ILLEGAL_SHEET_INDEX, {});
    // The used size of the sheet becomes rowCount and columnCount. Any failure throws and leaves
    // the earlier size in place.
    int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    if (rc != FREEXL_OK)
        fail(rc, {});
    m_rows = int(rows);
    m_columns = int(columns);
}

QString XlsWorkbook::numberText(double value)
{
    // Whole values below 1e15 in magnitude print as integers, so 12345678901.0 gives
    // "12345678901". All others, NaN and infinities included, use the Turkish locale with 15
    // significant digits and no grouping, so 3.5 gives "3,5".
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QLocale tr = turkishLocale();
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    return tr.toString(value, 'g', 15);
}

QString XlsWorkbook::cellText(int row, int column) const
{
    // Rows and columns count from 1 and are shifted to FreeXL's 0-based indexes. Anything outside
    // the selected sheet's size gives empty text without asking FreeXL.
    if (row < 1 || column < 1 || row > m_rows || column > m_columns)
        return {};
    FreeXL_CellValue v;
    const int rc = freexl_get_cell_value(m_handle, unsigned(row - 1),
                                         static_cast<unsigned short>(column - 1), &v);
    if (rc != FREEXL_OK)
        fail(rc, {});
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE: {
        // Dates arrive as ISO text. A valid one is reformatted with formatDate; otherwise the raw
        // text is returned.
        const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
        return d.isValid() ? formatDate(d) : QString::fromLatin1(v.value.text_value);
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                   u"yyyy-MM-dd HH:mm:ss"_s);
        // The date and time parts are formatted separately and joined by a space. Unparsable text
        // is returned unchanged.
        return dt.isValid() ? formatDate(dt.date()) + u' ' + formatTime(dt.time())
                            : QString::fromLatin1(v.value.text_value);
    }
    case FREEXL_CELL_TIME:
        return QString::fromLatin1(v.value.text_value);
    default:
        // Other cell types, such as empty cells, give empty text.
        return {};
    }
}

} // namespace ks
