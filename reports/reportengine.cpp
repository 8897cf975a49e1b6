/*
 * Runs a compiled report and produces the prepared pages. run compiles first. Then, for each
 * template page, runData walks the master bands and their nested details row by row: it places
 * group headers and footers when a group's value changes, feeds the aggregates after each row and
 * saves the fields that footers read. placeBand renders each band, stretching memos and pushing
 * lower objects down, and starts a new sheet when the band does not fit. newSheet closes the
 * previous sheet with its page footer, then lays out page objects, the title, the page header and
 * any reprinted headers. During evaluation, fields, names and aggregates are resolved by
 * fieldValue, nameValue and aggregateValue. finishReport fills in the total page count once every
 * page is known.
 */
#include "reports/reportengine.h"
#include "reports/reportengine_p.h"

#include "platform/errors.h"
#include "reports/expression.h"
#include "reports/reportformat.h"
#include "reports/textlayout.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

// The constructor only creates Impl; all work happens in run.
ReportEngine::ReportEngine(const ReportTemplate &tmpl,
                           const QHash<QString, ReportDataSource *> &sources,
                           ReportValueCallback values, QDateTime now)
    : d(std::make_unique<Impl>(tmpl, sources, std::move(values), std::move(now)))
{
}

ReportEngine::~ReportEngine() = default;

// Compiles, runs each template page, fills in the total page count, and moves the prepared report
// out of Impl.
PreparedReport ReportEngine::run()
{
    return d->run();
}

// ---------------------------------------------------------------- values

QVariant ReportEngine::Impl::fieldValue(const QString &dataSet, const QString &field)
{
    // A snapshot takes precedence. While group footers and final footers print, the source has
    // already moved on, so the saved values of the previous row are returned instead.
    if (m_snapshot.values && dataSet.compare(m_snapshot.dataSet, Qt::CaseInsensitive) == 0) {
        const auto it = m_snapshot.values->constFind(field.toLower());
        if (it != m_snapshot.values->constEnd())
            return it.value();
    }
    ReportDataSource *s = m_sources.value(dataSet.toLower());
    if (!s)
        throw Error(u"\"%1\" veri kümesi rapora bağlanmamış."_s.arg(dataSet));
    if (!s->hasField(field))
        throw Error(u"\"%1\" veri kümesinde \"%2\" alanı yok."_s.arg(dataSet, field));
    // Past the last row, the value comes from the lastRow of the band registered for this dataset.
    // It is a null value when no band kept this field.
    if (s->eof()) {
        // Past the last row: what the row before showed, as a dataset would.
        const CompiledBand *band = m_lastRows.value(dataSet.toLower());
        return band ? band->lastRow.value(field.toLower()) : QVariant();
    }
    return s->value(field);
}

QVariant ReportEngine::Impl::nameValue(const QString &name)
{
    // Names are matched ignoring case. The built-ins come first, then variables, then the
    // callback. A variable named "page" is therefore never reached.
    const QString lower = name.toLower();
    if (lower == u"date"_s)
        return m_now.date();
    if (lower == u"time"_s)
        return m_now.time();
    if (lower == u"now"_s)
        return m_now;
    if (lower == u"page"_s || lower == u"page#"_s)
        return qint64(m_out.pages.size());
    if (lower == u"totalpages"_s || lower == u"totalpages#"_s)
        return QString(kTotalPagesMarker);
    if (lower == u"line"_s || lower == u"line#"_s) {
        // After the data (summary, footers) the last band's count stays.
        const CompiledBand *band = m_lineStack.empty() ? m_lastLineBand : m_lineStack.back();
        if (!band)
            return qint64(0);
        return lower == u"line"_s ? band->line : band->lineAll;
    }
    const auto var = m_variables.constFind(lower);
    if (var != m_variables.constEnd()) {
        if (!var.value())
            return QVariant();
        // Nesting deeper than 32 is treated as self-reference. The depth is zeroed before the
        // throw so the next evaluation starts from zero.
        if (++m_variableDepth > 32) {
            m_variableDepth = 0;
            throw Error(u"\"%1\" değişkeni kendisine başvuruyor."_s.arg(name));
        }
        const QVariant v = evaluate(*var.value(), *this);
        --m_variableDepth;
        return v;
    }
    // The callback is asked last; an empty optional falls through to the error.
    if (m_values) {
        if (std::optional<QVariant> v = m_values(name))
            return *v;
    }
    throw Error(u"Tanımsız değer: \"%1\"."_s.arg(name));
}

QVariant ReportEngine::Impl::aggregateValue(const ExprNode &node)
{
    // The slot is negative when the node was not compiled in a band memo, for example in a
    // variable or a group condition.
    if (node.slot < 0)
        throw Error(u"%1 işlevi burada kullanılamaz."_s.arg(node.a));
    const Accumulator &acc = m_acc[node.slot];
    if (node.a == u"COUNT"_s)
        return acc.count;
    if (node.a == u"SUM"_s)
        return acc.sum;
    // AVG divides by the non-null count, so rows 5, null and 7 give 12 / 2 = 6. With no values it
    // gives 0.0.
    if (node.a == u"AVG"_s)
        return acc.count ? acc.sum / double(acc.count) : 0.0;
    // Any other function name is read as MIN or MAX. accumulate keeps min and max equal, each
    // holding the best value for this node's function.
    return node.a == u"MIN"_s ? acc.min : acc.max;
}

void ReportEngine::Impl::accumulate(CompiledBand *cb)
{
    for (int slot : cb->accumulateSlots) {
        Accumulator &acc = m_acc[slot];
        // COUNT counts every row, nulls included. The other functions skip null values.
        if (acc.node->a == u"COUNT"_s) {
            ++acc.count;
            continue;
        }
        QVariant v;
        try {
            v = evaluate(*acc.node->args[0], *this);
        } catch (const Error &e) {
            fail(acc.owner->band->name, e.message());
        }
        if (!v.isValid() || v.isNull())
            continue;
        ++acc.count;
        if (acc.node->a == u"MIN"_s || acc.node->a == u"MAX"_s) {
            // The first non-null value always wins because min starts invalid. After that a value
            // replaces the stored one only when it compares strictly better as a double.
            const bool better =
                !acc.min.isValid() ||
                (acc.node->a == u"MIN"_s ? fmt::toDouble(v) < fmt::toDouble(acc.min)
                                         : fmt::toDouble(v) > fmt::toDouble(acc.max));
            if (better)
                acc.min = acc.max = v;
        } else {
            acc.sum += fmt::toDouble(v);
        }
    }
}

QString ReportEngine::Impl::formatValue(const QVariant &v, DisplayKind kind, const QString &format,
                                        bool hideZeros)
{
    // When hideZeros is set, a numeric zero prints blank whatever the display kind.
    if (hideZeros && fmt::isNumeric(v) && v.toDouble() == 0)
        return QString();
    switch (kind) {
    case DisplayKind::Numeric:
        // A format containing % goes through Delphi-style formatting with the value as its only
        // argument. Other formats go through float formatting.
        if (fmt::isNumeric(v) && !format.isEmpty()) {
            if (format.contains(u'%'))
                return fmt::formatDelphi(format, {v});
            return fmt::formatFloat(format, v.toDouble());
        }
        break;
    case DisplayKind::DateTime:
        if (fmt::isDateLike(v))
            return fmt::formatDateTime(format, fmt::toDateTime(v));
        break;
    case DisplayKind::Boolean:
        if (v.typeId() == QMetaType::Bool || fmt::isNumeric(v)) {
            // The format lists the false text, then the true text: with "No,Yes", 0 prints "No"
            // and 3 prints "Yes". With fewer than two parts, the value prints as plain text.
            const QStringList parts = format.split(u',');
            const bool b = v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
            if (parts.size() >= 2)
                return parts.at(b ? 1 : 0);
        }
        break;
    case DisplayKind::Text:
        break;
    }
    return fmt::displayText(v);
}

QString ReportEngine::Impl::memoText(CompiledObject &co)
{
    const TemplateObject &o = *co.obj;
    QString text;
    // The text comes from one of three sources: the raw text when expressions are off, the bound
    // field when the text is empty, or the parsed segments.
    if (!o.allowExpressions) {
        text = o.text;
    } else if (o.text.isEmpty() && !o.dataField.isEmpty()) {
        text = formatValue(fieldValue(o.dataSet, o.dataField), o.displayFormat.kind,
                           o.displayFormat.format, o.hideZeros);
    } else {
        for (const auto &seg : co.segments) {
            if (!seg.expr) {
                text += seg.literal;
                continue;
            }
            const QVariant v = evaluate(*seg.expr, *this);
            if (!seg.formatKind.isNull()) {
                // An inline format kind 'n' means numeric and 'd' means date. Any other kind is
                // read as boolean.
                const DisplayKind kind = seg.formatKind == u'n'   ? DisplayKind::Numeric
                                         : seg.formatKind == u'd' ? DisplayKind::DateTime
                                                                  : DisplayKind::Boolean;
                text += formatValue(v, kind, seg.format, o.hideZeros);
            } else {
                text += formatValue(v, o.displayFormat.kind, o.displayFormat.format, o.hideZeros);
            }
        }
    }
    // Line endings become \n and one trailing newline is dropped, so "a\r\n" becomes "a".
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// ---------------------------------------------------------------- layout

void ReportEngine::Impl::layoutMemo(PageItem &item)
{
    const ItemStyle &style = m_out.styles[item.style];
    // At 90 or 270 degrees the width and height swap, so the text lays out along the rotated axis.
    const bool sideways = style.rotation == 90 || style.rotation == 270;
    const double w = sideways ? item.rect.height() : item.rect.width();
    const double h = sideways ? item.rect.width() : item.rect.height();
    layoutText(item, style, m_measurer.metrics(m_out.styles, item.style), w, h);
}

// An object's item in band coordinates; false when it prints nothing.
bool ReportEngine::Impl::renderObject(CompiledObject &co, PageItem &item)
{
    const TemplateObject &o = *co.obj;
    item.style = co.style;
    item.object = co.object;
    item.rect = o.rect;
    switch (o.kind) {
    case ObjectKind::Memo: {
        item.kind = PageItem::Kind::Memo;
        try {
            item.text = memoText(co);
        } catch (const Error &e) {
            fail(o.name.isEmpty() ? o.className : o.name, e.message());
        }
        // Auto width applies only to unrotated memos. The width is the measured text plus the gap
        // on both sides.
        if (o.autoWidth && o.rotation == 0) {
            const auto &fm = m_measurer.metrics(m_out.styles, co.style);
            item.rect.setWidth(textWidth(item.text, fm) + 2 * o.gapX);
        }
        layoutMemo(item);
        return true;
    }
    case ObjectKind::Picture: {
        item.kind = PageItem::Kind::Picture;
        item.image = co.image;
        // A bound picture replaces the embedded one, and an empty blob leaves no image (-1).
        // m_blobImages caches by the blob's bytes, so a repeated picture is decoded and stored
        // once, and a failed decode is cached as -1.
        if (!o.dataSet.isEmpty() && !o.dataField.isEmpty()) {
            QVariant v;
            try {
                v = fieldValue(o.dataSet, o.dataField);
            } catch (const Error &e) {
                fail(o.name, e.message());
            }
            const QByteArray blob = v.toByteArray();
            item.image = -1;
            if (!blob.isEmpty()) {
                auto it = m_blobImages.constFind(blob);
                if (it == m_blobImages.constEnd()) {
                    const QImage image = QImage::fromData(blob);
                    int index = -1;
                    if (!image.isNull()) {
                        m_out.images.push_back(image);
                        index = int(m_out.images.size()) - 1;
                    }
                    it = m_blobImages.insert(blob, index);
                }
                item.image = it.value();
            }
        }
        return true;
    }
    case ObjectKind::Line:
        item.kind = PageItem::Kind::Line;
        return true;
    case ObjectKind::Shape:
        item.kind = PageItem::Kind::Shape;
        return true;
    case ObjectKind::Unknown:
        break;
    }
    return false;
}

// Renders a band's objects (band coordinates) and returns its height.
double ReportEngine::Impl::renderBand(CompiledBand *cb, std::vector<PageItem> &items)
{
    const TemplateBand &band = *cb->band;
    items.clear();
    items.reserve(cb->objects.size());
    std::vector<double> growth;
    std::vector<const TemplateObject *> objs;
    for (auto &co : cb->objects) {
        PageItem item;
        if (!renderObject(co, item))
            continue;
        double grow = 0;
        // Only unrotated ActualHeight memos in a stretched band grow, and they never shrink below
        // their designed height.
        if (band.stretched && item.kind == PageItem::Kind::Memo &&
            co.obj->stretchMode == StretchMode::ActualHeight && (co.obj->rotation == 0)) {
            const ItemStyle &style = m_out.styles[item.style];
            const double needed =
                layoutText(item, style, m_measurer.metrics(m_out.styles, item.style),
                           item.rect.width(), item.rect.height());
            if (needed > item.rect.height()) {
                grow = needed - item.rect.height();
                item.rect.setHeight(needed);
                layoutMemo(item);
            }
        }
        items.push_back(std::move(item));
        growth.push_back(grow);
        objs.push_back(co.obj);
    }
    double height = band.rect.height();
    if (!band.stretched)
        return height;

    // Objects below a grown object (and overlapping it sideways) move down.
    const size_t n = items.size();
    // Objects are processed in order of their designed top. Each object's shift is the largest
    // shift plus growth of any earlier object wholly above it that overlaps it sideways. If A (top
    // 0, height 20) grows by 15, then B at top 25 below it moves 15, and C below B also moves 15
    // (B's shift plus B's zero growth).
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return objs[a]->rect.top() < objs[b]->rect.top(); });
    std::vector<double> shift(n, 0);
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        const QRectF &ri = objs[i]->rect;
        for (size_t oj = 0; oj < oi; ++oj) {
            const size_t j = order[oj];
            const QRectF &rj = objs[j]->rect;
            // The 0.01 tolerance counts edges that just touch as above.
            const bool above = rj.top() + std::max(0.0, rj.height()) <= ri.top() + 0.01;
            const bool overlaps = rj.left() < ri.right() && ri.left() < rj.right();
            if (above && overlaps)
                shift[i] = std::max(shift[i], shift[j] + growth[j]);
        }
    }
    // The band grows with its content and keeps the space it had below it.
    double bottom = 0, designBottom = 0;
    for (size_t i = 0; i < n; ++i) {
        items[i].rect.translate(0, shift[i]);
        bottom = std::max(bottom, items[i].rect.bottom());
        designBottom = std::max(designBottom, objs[i]->rect.bottom());
    }
    // The band keeps the empty space below its lowest designed object. For a 100-high band whose
    // lowest object ends at 80 and now ends at 110, the height becomes 110 + 20 = 130.
    const double padding = std::max(0.0, height - designBottom);
    height = std::max(height, bottom + padding);
    for (size_t i = 0; i < n; ++i) {
        // MaxHeight memos are extended to the band's final bottom and laid out again.
        if (objs[i]->kind == ObjectKind::Memo && objs[i]->stretchMode == StretchMode::MaxHeight) {
            items[i].rect.setBottom(height);
            layoutMemo(items[i]);
        }
    }
    return height;
}

void ReportEngine::Impl::appendItems(std::vector<PageItem> &items, double x, double y)
{
    PreparedPage &page = m_out.pages.back();
    const int pageIndex = int(m_out.pages.size()) - 1;
    for (auto &item : items) {
        item.rect.translate(x, y);
        // The page and item index of each total-pages marker is recorded so finishReport can find
        // the item later.
        if (item.kind == PageItem::Kind::Memo && item.text.contains(kTotalPagesMarker))
            m_markerItems.push_back({pageIndex, int(page.items.size())});
        page.items.push_back(std::move(item));
    }
}

void ReportEngine::Impl::placeBand(CompiledBand *cb)
{
    if (!cb || !cb->band->visible)
        return;
    const TemplateBand &band = *cb->band;
    // Titles and headers do not count as content, so startNewPage does not break right after a
    // sheet that holds only them.
    const bool content = band.kind != BandKind::ReportTitle && band.kind != BandKind::Header &&
                         band.kind != BandKind::PageHeader && band.kind != BandKind::PageFooter;
    if (band.startNewPage && m_hasContent)
        newSheet();
    std::vector<PageItem> items;
    double height = renderBand(cb, items);
    // A band that does not fit starts a new sheet, unless nothing has been placed below the body
    // top yet. This way a band taller than the page prints once on a fresh sheet instead of
    // breaking again.
    if (m_y + height > m_limit + 0.01 && m_y > m_bodyTop + 0.01) {
        newSheet();
        height = renderBand(cb, items); // page values changed
    }
    appendItems(items, m_page->page->leftMargin * kPixelsPerMm + band.rect.left(), m_y);
    m_y += height;
    if (content)
        m_hasContent = true;
    // Non-data bands reset the aggregates they own after printing, unless the node's flags have
    // bit 2 set. Data bands keep their totals running.
    if (!band.isData()) {
        for (int slot : cb->ownedSlots) {
            if (!(m_acc[slot].node->flags & 2))
                m_acc[slot].reset();
        }
    }
    // A child band prints directly after its parent, and the same rules apply to it.
    if (cb->child)
        placeBand(cb->child);
}

void ReportEngine::Impl::finishSheet()
{
    if (m_out.pages.empty() || !m_page)
        return;
    CompiledBand *footer = m_page->pageFooter;
    if (!footer || !footer->band->visible)
        return;
    // Within one template page, the footer is skipped on the first sheet unless printOnFirstPage
    // is set.
    if (m_sheetOnPage == 1 && !footer->band->printOnFirstPage)
        return;
    PreparedPage &page = m_out.pages.back();
    const int begin = int(page.items.size());
    std::vector<PageItem> items;
    const double height = renderBand(footer, items);
    // The footer sits on the bottom margin at its rendered height, while newSheet reserved only
    // its designed height.
    const double y =
        m_out.pages.back().size.height() - m_page->page->bottomMargin * kPixelsPerMm - height;
    appendItems(items, m_page->page->leftMargin * kPixelsPerMm + footer->band->rect.left(), y);
    for (int slot : footer->ownedSlots) {
        if (!(m_acc[slot].node->flags & 2))
            m_acc[slot].reset();
    }
    // The range of items the footer added is recorded so runPage can take it off the last sheet.
    m_lastPageFooters.push_back({int(m_out.pages.size()) - 1, {begin, int(page.items.size())}});
}

void ReportEngine::Impl::newSheet()
{
    // The previous sheet gets its footer before the new one starts.
    finishSheet();
    const TemplatePage &tp = *m_page->page;
    PreparedPage page;
    page.sizeMm = QSizeF(tp.paperWidth, tp.paperHeight);
    page.size = page.sizeMm * kPixelsPerMm;
    m_out.pages.push_back(std::move(page));
    ++m_sheetOnPage;
    const double left = tp.leftMargin * kPixelsPerMm;
    const double top = tp.topMargin * kPixelsPerMm;
    m_y = top;
    // m_bodyTop starts at the top margin so the title and page header placed below cannot trigger
    // a break. It is moved below them further down.
    m_bodyTop = top; // nothing breaks before the first band of a sheet
    m_hasContent = false;
    m_limit = m_out.pages.back().size.height() - tp.bottomMargin * kPixelsPerMm;
    // Only the page footer's designed height is reserved.
    if (m_page->pageFooter && m_page->pageFooter->band->visible)
        m_limit -= m_page->pageFooter->band->rect.height();

    // Objects without a band, once per sheet at their place.
    if (!m_page->pageObjects.empty()) {
        std::vector<PageItem> items;
        for (auto &co : m_page->pageObjects) {
            PageItem item;
            if (renderObject(co, item))
                items.push_back(std::move(item));
        }
        appendItems(items, left, top);
    }
    auto placeTitle = [this]() {
        if (m_titlePending) {
            m_titlePending = false;
            placeBand(m_page->title);
        }
    };
    if (tp.titleBeforeHeader)
        placeTitle();
    CompiledBand *header = m_page->pageHeader;
    // The page header is skipped on a page's first sheet unless printOnFirstPage is set.
    if (header && header->band->visible && (m_sheetOnPage > 1 || header->band->printOnFirstPage)) {
        std::vector<PageItem> items;
        const double height = renderBand(header, items);
        appendItems(items, left + header->band->rect.left(), m_y);
        m_y += height;
        if (header->child)
            placeBand(header->child);
    }
    placeTitle();
    m_bodyTop = m_y;
    // Headers of data bands still running that ask to reprint are repeated on every new sheet.
    for (CompiledBand *h : m_reprint)
        placeBand(h);
}

void ReportEngine::Impl::runData(CompiledBand *cb)
{
    ReportDataSource *src = cb->source;
    const int cap = cb->band->rowCount;
    // An empty source, or no source with a rowCount of zero or less, prints nothing: not even the
    // header or footer.
    if (src) {
        src->first();
        if (src->eof())
            return;
    } else if (cap <= 0) {
        return;
    }
    m_lineStack.push_back(cb);
    cb->line = 0;
    cb->lastRow.clear();
    // removeDuplicates drops the repeats that compile may have appended.
    cb->snapshotFields.removeDuplicates();
    const QString dataSet = cb->band->dataSetName.toLower();
    placeBand(cb->header);
    if (cb->header && cb->header->band->reprintOnNewPage)
        m_reprint.push_back(cb->header);
    for (CompiledBand *g : cb->groups)
        g->groupOpen = false;

    // Group footers and the final footer read the dataset through lastRow, the previous row's
    // values. The outer snapshot is restored afterwards, so nested runs do not lose their parent's
    // snapshot.
    auto withSnapshot = [&](auto &&f) {
        const Snapshot saved = m_snapshot;
        if (src && !cb->lastRow.isEmpty())
            m_snapshot = {dataSet, &cb->lastRow};
        f();
        m_snapshot = saved;
    };

    int row = 0;
    // With a source, rows run until eof, limited by rowCount when it is positive. Without a
    // source, exactly rowCount rows run.
    while (src ? (!src->eof() && (cap <= 0 || row < cap)) : row < cap) {
        if (!cb->groups.empty()) {
            std::vector<QVariant> values;
            // changed finds the outermost group that is not open or whose value, compared as
            // display text, differs. With groups Year and Month, a row with the same year and a
            // new month gives changed = 1: only the Month footer and header print.
            size_t changed = cb->groups.size();
            for (size_t g = 0; g < cb->groups.size(); ++g) {
                QVariant v;
                try {
                    v = evaluate(*cb->groups[g]->condition, *this);
                } catch (const Error &e) {
                    fail(cb->groups[g]->band->name, e.message());
                }
                values.push_back(v);
                if (changed == cb->groups.size() &&
                    (!cb->groups[g]->groupOpen ||
                     fmt::displayText(v) != fmt::displayText(cb->groups[g]->groupValue)))
                    changed = g;
            }
            if (changed < cb->groups.size()) {
                withSnapshot([&]() {
                    // Footers close from the innermost group outward, then headers reopen from the
                    // changed group inward.
                    for (size_t k = cb->groups.size(); k-- > changed;) {
                        if (cb->groups[k]->groupOpen)
                            placeBand(cb->groups[k]->groupFooter);
                    }
                });
                for (size_t k = changed; k < cb->groups.size(); ++k) {
                    cb->groups[k]->groupValue = values[k];
                    cb->groups[k]->groupOpen = true;
                    placeBand(cb->groups[k]);
                }
                cb->line = 0;
            }
        }
        ++cb->line;
        ++cb->lineAll;
        placeBand(cb);
        accumulate(cb);
        // The details run in full for each printed row of this band.
        for (CompiledBand *detail : cb->details)
            runData(detail);
        if (src) {
            // The kept fields are saved before next(), so the footers that print later see the
            // last row's values.
            if (!cb->snapshotFields.isEmpty()) {
                for (const QString &f : cb->snapshotFields)
                    cb->lastRow.insert(f, fieldValue(cb->band->dataSetName, f));
            }
            src->next();
        }
        ++row;
    }
    withSnapshot([&]() {
        // At the end, the open groups close from the innermost outward. The header leaves the
        // reprint list before the footer prints, so a break before the footer does not repeat it.
        for (size_t k = cb->groups.size(); k-- > 0;) {
            if (cb->groups[k]->groupOpen)
                placeBand(cb->groups[k]->groupFooter);
            cb->groups[k]->groupOpen = false;
        }
        std::erase(m_reprint, cb->header);
        placeBand(cb->footer);
    });
    m_lineStack.pop_back();
    // m_lastLineBand keeps the line counts available to the summary after the data.
    m_lastLineBand = cb;
}

void ReportEngine::Impl::runPage(CompiledPage &page)
{
    // A page with masters is skipped when printIfEmpty is off and no master has rows. A page
    // without masters always prints.
    if (!page.page->printIfEmpty && !page.masters.empty()) {
        bool empty = true;
        for (CompiledBand *m : page.masters) {
            if (m->source ? m->source->recordCount() > 0 : m->band->rowCount > 0)
                empty = false;
        }
        if (empty)
            return;
    }
    m_page = &page;
    m_sheetOnPage = 0;
    m_reprint.clear();
    m_titlePending = page.title != nullptr;
    const size_t firstFooter = m_lastPageFooters.size();
    newSheet();
    for (CompiledBand *master : page.masters)
        runData(master);
    placeBand(page.summary);
    finishSheet();
    // A page footer that must not print on the last sheet comes off again.
    if (page.pageFooter && !page.pageFooter->band->printOnLastPage &&
        m_lastPageFooters.size() > firstFooter) {
        const auto &last = m_lastPageFooters.back();
        if (last.first == int(m_out.pages.size()) - 1) {
            auto &items = m_out.pages[last.first].items;
            items.erase(items.begin() + last.second.first, items.begin() + last.second.second);
            std::erase_if(m_markerItems, [&](const std::pair<int, int> &m) {
                return m.first == last.first && m.second >= last.second.first;
            });
        }
    }
    m_page = nullptr;
}

void ReportEngine::Impl::finishReport()
{
    // Once every page exists, each marker gets the final count and is laid out again, because the
    // length of its text changed.
    const QString total = QString::number(m_out.pages.size());
    for (const auto &[page, index] : m_markerItems) {
        PageItem &item = m_out.pages[page].items[index];
        item.text.replace(kTotalPagesMarker, total);
        layoutMemo(item);
    }
}

PreparedReport ReportEngine::Impl::run()
{
    // compile must run before any page, because it binds the sources and fills the slots and
    // structure that runPage uses.
    compile();
    for (auto &page : m_pages)
        runPage(page);
    finishReport();
    return std::move(m_out);
}

} // namespace ks
