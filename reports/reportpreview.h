#pragma once

#include "reports/displaylist.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace ks {

class PreviewPages;

// The report preview: every page one under the other, zoom, page
// navigation, printing through the print dialog and PDF export. Modal and
// maximised when shown by Report::showPreview().
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const PreparedReport &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const; // 0-based
    void setCurrentPage(int page);
    double zoom() const; // 1.0 = 100 %
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

    // The work behind the buttons, without the dialogs.
    void printTo(QPrinter *printer);
    void exportPdfTo(const QString &path);

private:
    void print();
    void exportPdf();
    void updateNavigation();
    void syncCurrentPageFromScroll();

    const PreparedReport &m_report;
    PreviewPages *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    int m_current = 0;
    bool m_scrolling = false;
};

} // namespace ks
