#pragma once

// Internals of the report engine shared by its compile and layout halves.

#include "reports/expression.h"
#include "reports/reportengine.h"
#include "reports/textlayout.h"

#include <QHash>

#include <memory>
#include <vector>

namespace ks {

namespace engine {

// Stands for the page count until the last page is known.
inline const QChar kTotalPagesMarker(0xE000);

struct CompiledBand;

struct CompiledObject
{
    const TemplateObject *obj = nullptr;
    int style = -1;
    int object = -1;
    int image = -1; // embedded picture
    std::vector<TextSegment> segments;
};

struct Accumulator
{
    ExprNode *node = nullptr;
    CompiledBand *owner = nullptr;
    CompiledBand *dataBand = nullptr;
    double sum = 0;
    qint64 count = 0;
    QVariant min, max;

    void reset()
    {
        sum = 0;
        count = 0;
        min = max = QVariant();
    }
};

struct CompiledBand
{
    const TemplateBand *band = nullptr;
    std::vector<CompiledObject> objects;
    CompiledBand *child = nullptr;
    std::vector<int> ownedSlots;      // aggregates printed in this band
    std::vector<int> accumulateSlots; // aggregates over this data band's rows

    // data bands
    ReportDataSource *source = nullptr;
    CompiledBand *header = nullptr;
    CompiledBand *footer = nullptr;
    std::vector<CompiledBand *> groups; // group headers, outermost first
    std::vector<CompiledBand *> details;
    CompiledBand *parentData = nullptr;
    qint64 line = 0;
    qint64 lineAll = 0;
    QStringList snapshotFields; // fields footers read after the rows moved on
    QHash<QString, QVariant> lastRow;

    // group headers
    std::unique_ptr<ExprNode> condition;
    CompiledBand *groupFooter = nullptr;
    CompiledBand *groupData = nullptr;
    QVariant groupValue;
    bool groupOpen = false;

    // footers
    CompiledBand *footerOf = nullptr;
};

struct CompiledPage
{
    const TemplatePage *page = nullptr;
    std::vector<std::unique_ptr<CompiledBand>> bands;
    CompiledBand *title = nullptr;
    CompiledBand *summary = nullptr;
    CompiledBand *pageHeader = nullptr;
    CompiledBand *pageFooter = nullptr;
    std::vector<CompiledBand *> masters;
    std::vector<CompiledObject> pageObjects;
};

struct Snapshot
{
    QString dataSet; // lower case
    const QHash<QString, QVariant> *values = nullptr;
};

} // namespace engine

using namespace engine;

class ReportEngine::Impl : public ExprContext
{
public:
    Impl(const ReportTemplate &t, const QHash<QString, ReportDataSource *> &sources,
         ReportValueCallback values, QDateTime now)
        : m_t(t), m_sources(sources), m_values(std::move(values)), m_now(std::move(now))
    {
    }

    PreparedReport run();

    // ExprContext
    QVariant fieldValue(const QString &dataSet, const QString &field) override;
    QVariant nameValue(const QString &name) override;
    QVariant aggregateValue(const ExprNode &node) override;

private:
    [[noreturn]] void fail(const QString &where, const QString &what) const;

    // compile
    void compile();
    CompiledObject compileObject(const TemplateObject &o, CompiledBand *band);
    int addStyle(const TemplateObject &o);
    ReportDataSource *sourceFor(const QString &name, const QString &where);
    void buildStructure(CompiledPage &page);
    CompiledBand *findDataBand(const QString &name) const;

    // run
    void runPage(CompiledPage &page);
    void runData(CompiledBand *cb);
    void accumulate(CompiledBand *cb);
    void newSheet();
    void finishSheet();
    void placeBand(CompiledBand *cb);
    double renderBand(CompiledBand *cb, std::vector<PageItem> &items);
    bool renderObject(CompiledObject &co, PageItem &item);
    QString memoText(CompiledObject &co);
    QString formatValue(const QVariant &v, DisplayKind kind, const QString &format, bool hideZeros);
    void appendItems(std::vector<PageItem> &items, double x, double y);
    void layoutMemo(PageItem &item);
    void finishReport();

    const ReportTemplate &m_t;
    const QHash<QString, ReportDataSource *> &m_sources;
    ReportValueCallback m_values;
    QDateTime m_now;

    PreparedReport m_out;
    TextMeasurer m_measurer;
    std::vector<CompiledPage> m_pages;
    std::vector<Accumulator> m_acc;
    QHash<QString, const ExprNode *> m_variables; // lower-case name
    std::vector<std::unique_ptr<ExprNode>> m_variableNodes;
    QHash<QByteArray, int> m_blobImages;
    QHash<QString, const CompiledBand *> m_lastRows; // dataset (lower case) -> band walking it
    int m_variableDepth = 0;

    // layout state
    CompiledPage *m_page = nullptr;
    int m_sheetOnPage = 0;     // sheets of the current template page
    double m_y = 0;            // next band's top, page pixels
    double m_bodyTop = 0;      // first free y below the page header
    double m_limit = 0;        // bottom of the space for bands
    bool m_hasContent = false; // a data-like band is on the sheet
    bool m_titlePending = false;
    std::vector<CompiledBand *> m_reprint;
    std::vector<CompiledBand *> m_lineStack;
    const CompiledBand *m_lastLineBand = nullptr;
    Snapshot m_snapshot;
    QString m_where;                                // object being evaluated, for messages
    std::vector<std::pair<int, int>> m_markerItems; // (page, item) holding the page count
    std::vector<std::pair<int, std::pair<int, int>>> m_lastPageFooters; // page, item range
};

} // namespace ks
