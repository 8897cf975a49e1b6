/*
 * Compiles a report template into the structures the engine runs. For each page, every visible
 * object becomes a compiled object with its own style index, parsed memo segments and an optional
 * image index, and every band becomes a compiled band with its data source and group condition.
 * buildStructure then links the bands, by their vertical order, into masters, details, headers,
 * footers, groups and children. Each aggregate in a band memo gets an accumulator slot owned by
 * that band, and after linking, each slot is tied to the data band whose rows it counts. Last,
 * each data band records which of its dataset's fields are read by footers, summaries, page
 * footers or children, so those values can be kept from the previous row.
 */
#include "platform/errors.h"
#include "reports/reportengine_p.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Walks the expression tree depth-first. It appends the lower-cased field name of each Field node
// whose dataset matches dataSet ignoring case, and skips names already present, so Data.Amount and
// data.AMOUNT add "amount" only once.
void collectFields(const ExprNode &node, const QString &dataSet, QStringList &out)
{
    if (node.type == ExprNode::Type::Field && node.a.compare(dataSet, Qt::CaseInsensitive) == 0 &&
        !out.contains(node.b.toLower()))
        out.append(node.b.toLower());
    for (const auto &a : node.args)
        collectFields(*a, dataSet, out);
}

} // namespace

// ---------------------------------------------------------------- compile

void ReportEngine::Impl::fail(const QString &where, const QString &what) const
{
    // Never returns. Callers such as sourceFor and the aggregate lambda rely on the throw to skip
    // the code after the call. The message carries the template file name, the object or band, and
    // the cause.
    throw Error(u"Rapor hatası (%1, %2): %3"_s.arg(m_t.fileName, where, what));
}

// Appends a new style on every call, even when it matches an earlier one, and returns its
// position: the size after the push, minus one.
int ReportEngine::Impl::addStyle(const TemplateObject &o)
{
    ItemStyle s;
    s.font = makeFont(o.font);
    s.textColor = o.font.color;
    s.fill = o.fill;
    s.frame = o.frame;
    s.hAlign = o.hAlign;
    s.vAlign = o.vAlign;
    s.wordWrap = o.wordWrap;
    s.clipped = o.clipped;
    s.gapX = o.gapX;
    s.gapY = o.gapY;
    s.lineSpacing = o.lineSpacing;
    s.rotation = o.rotation;
    s.stretched = o.stretched;
    s.keepAspectRatio = o.keepAspectRatio;
    s.center = o.center;
    s.shape = o.shape;
    s.curve = o.curve;
    m_out.styles.push_back(s);
    return int(m_out.styles.size()) - 1;
}

// co.obj keeps the address of o, so o must stay valid for as long as the compiled object is used.
// co.object indexes objectNames in the same way that co.style indexes styles.
CompiledObject ReportEngine::Impl::compileObject(const TemplateObject &o, CompiledBand *band)
{
    CompiledObject co;
    co.obj = &o;
    co.style = addStyle(o);
    m_out.objectNames.append(o.name);
    co.object = int(m_out.objectNames.size()) - 1;
    // The location used in error messages: the object's name, or its class name when it has none.
    const QString where = o.name.isEmpty() ? o.className : o.name;
    if (o.kind == ObjectKind::Memo) {
        // Memo text is split into literal and expression segments only when expressions are
        // allowed. Otherwise segments stays empty and memoText prints the raw text.
        if (o.allowExpressions) {
            try {
                co.segments = parseMemoText(o.text, o.exprOpen, o.exprClose);
            } catch (const Error &e) {
                // Parser errors are thrown again with the object's location added.
                fail(where, e.message());
            }
        }
        for (auto &seg : co.segments) {
            if (!seg.expr)
                continue;
            // Each aggregate node gets a fresh slot. The slot is its index in m_acc, it is stored
            // in node.slot, and it is listed in the band's ownedSlots so placeBand and finishSheet
            // can reset it. Objects outside bands (band is null) are rejected.
            forEachAggregate(*seg.expr, [&](ExprNode &node) {
                if (!band)
                    fail(where, u"toplam işlevleri yalnızca bantlarda kullanılabilir."_s);
                Accumulator acc;
                acc.node = &node;
                acc.owner = band;
                node.slot = int(m_acc.size());
                band->ownedSlots.push_back(node.slot);
                m_acc.push_back(acc);
            });
        }
    }
    // Called only for its check: an unbound dataset fails here at compile time instead of while
    // printing.
    if (!o.dataSet.isEmpty() && !o.dataField.isEmpty())
        sourceFor(o.dataSet, where);
    // The embedded picture is decoded once. If decoding fails, no image is added.
    if (o.kind == ObjectKind::Picture && !o.picture.isEmpty()) {
        const QImage image = QImage::fromData(o.picture);
        if (!image.isNull()) {
            m_out.images.push_back(image);
            co.image = int(m_out.images.size()) - 1;
        }
    }
    return co;
}

ReportDataSource *ReportEngine::Impl::sourceFor(const QString &name, const QString &where)
{
    // Sources are keyed by lower-case name, so the lookup ignores case.
    ReportDataSource *s = m_sources.value(name.toLower());
    if (!s)
        fail(where, u"\"%1\" veri kümesi rapora bağlanmamış."_s.arg(name));
    return s;
}

// Returns the first data band on any page whose name matches ignoring case, or null when there is
// none.
CompiledBand *ReportEngine::Impl::findDataBand(const QString &name) const
{
    for (const auto &page : m_pages) {
        for (const auto &b : page.bands) {
            if (b->band->isData() && b->band->name.compare(name, Qt::CaseInsensitive) == 0)
                return b.get();
        }
    }
    return nullptr;
}

// Only the first title, summary, page header and page footer of a page are kept; later ones are
// ignored. Child bands never enter the sorted list and are reached only through a parent's
// childName.
void ReportEngine::Impl::buildStructure(CompiledPage &page)
{
    std::vector<CompiledBand *> sorted;
    QHash<QString, CompiledBand *> byName;
    for (auto &b : page.bands) {
        byName.insert(b->band->name.toLower(), b.get());
        switch (b->band->kind) {
        case BandKind::ReportTitle:
            if (!page.title)
                page.title = b.get();
            break;
        case BandKind::ReportSummary:
            if (!page.summary)
                page.summary = b.get();
            break;
        case BandKind::PageHeader:
            if (!page.pageHeader)
                page.pageHeader = b.get();
            break;
        case BandKind::PageFooter:
            if (!page.pageFooter)
                page.pageFooter = b.get();
            break;
        case BandKind::Child:
            break;
        default:
            sorted.push_back(b.get());
        }
    }
    // The link is made only when the named band exists, is of Child kind and is not the naming
    // band itself.
    for (auto &b : page.bands) {
        if (!b->band->childName.isEmpty()) {
            CompiledBand *child = byName.value(b->band->childName.toLower());
            if (child && child != b.get() && child->band->kind == BandKind::Child)
                b->child = child;
        }
    }
    // The sort is stable, so bands with equal tops keep their template order.
    std::stable_sort(sorted.begin(), sorted.end(), [](CompiledBand *a, CompiledBand *b) {
        return a->band->rect.top() < b->band->rect.top();
    });
    // A Header and any group headers seen above a data band wait here and attach to the next data
    // band below them.
    CompiledBand *pendingHeader = nullptr;
    std::vector<CompiledBand *> pendingGroups;
    std::vector<CompiledBand *> dataStack;
    std::vector<CompiledBand *> openGroups;
    for (CompiledBand *b : sorted) {
        switch (b->band->kind) {
        case BandKind::Header:
            pendingHeader = b;
            break;
        case BandKind::GroupHeader:
            pendingGroups.push_back(b);
            openGroups.push_back(b);
            break;
        case BandKind::MasterData:
        case BandKind::DetailData:
        case BandKind::SubdetailData: {
            // The stack is popped until its top has a lower level. For Master, Detail, Detail, the
            // second detail pops the first and becomes a sibling under the master. A later master
            // empties the stack and becomes another top-level master.
            const int level = b->band->dataLevel();
            while (!dataStack.empty() && dataStack.back()->band->dataLevel() >= level)
                dataStack.pop_back();
            if (dataStack.empty()) {
                page.masters.push_back(b);
            } else {
                b->parentData = dataStack.back();
                dataStack.back()->details.push_back(b);
            }
            // Only the most recent Header is kept. An earlier header with no data band between
            // them is dropped.
            b->header = pendingHeader;
            b->groups = pendingGroups;
            for (CompiledBand *g : pendingGroups)
                g->groupData = b;
            pendingHeader = nullptr;
            pendingGroups.clear();
            dataStack.push_back(b);
            break;
        }
        case BandKind::Footer:
            // A footer goes to the innermost open data band that has no footer yet, and that band
            // is then closed. For Master, Detail, Footer, Footer, the first footer goes to Detail
            // and the second to Master. A footer with no open data band is ignored.
            while (!dataStack.empty() && dataStack.back()->footer)
                dataStack.pop_back();
            if (!dataStack.empty()) {
                dataStack.back()->footer = b;
                b->footerOf = dataStack.back();
                dataStack.pop_back();
            }
            break;
        case BandKind::GroupFooter:
            // Group footers close group headers last-in-first-out, so the most recently opened
            // unmatched header takes this footer.
            if (!openGroups.empty()) {
                openGroups.back()->groupFooter = b;
                b->footerOf = openGroups.back()->groupData;
                openGroups.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // A footer matched before its group header met a data band got a null groupData at that time.
    // This pass fills in footerOf once groupData is known.
    for (CompiledBand *b : sorted) {
        if (b->band->kind == BandKind::GroupFooter && !b->footerOf) {
            for (CompiledBand *g : sorted) {
                if (g->groupFooter == b)
                    b->footerOf = g->groupData;
            }
        }
    }
}

// A variable with a blank expression is registered with a null node, and nameValue then returns a
// null value for it.
void ReportEngine::Impl::compile()
{
    for (const auto &v : m_t.variables) {
        if (v.expression.trimmed().isEmpty()) {
            m_variables.insert(v.name.toLower(), nullptr);
            continue;
        }
        try {
            m_variableNodes.push_back(parseExpression(v.expression));
        } catch (const Error &e) {
            fail(v.name, e.message());
        }
        // The map stores the address of the node owned by m_variableNodes.
        m_variables.insert(v.name.toLower(), m_variableNodes.back().get());
    }

    m_pages.resize(m_t.pages.size());
    for (size_t p = 0; p < m_t.pages.size(); ++p) {
        const TemplatePage &tp = m_t.pages[p];
        CompiledPage &cp = m_pages[p];
        cp.page = &tp;
        // Unknown and invisible objects are dropped entirely and never print.
        for (const auto &o : tp.objects) {
            if (o.kind != ObjectKind::Unknown && o.visible)
                cp.pageObjects.push_back(compileObject(o, nullptr));
        }
        for (const auto &b : tp.bands) {
            auto cb = std::make_unique<CompiledBand>();
            cb->band = &b;
            for (const auto &o : b.objects) {
                if (o.kind != ObjectKind::Unknown && o.visible)
                    cb->objects.push_back(compileObject(o, cb.get()));
            }
            // A data band without a dataset keeps no source, and runData runs it rowCount times.
            if (b.isData() && !b.dataSetName.isEmpty())
                cb->source = sourceFor(b.dataSetName, b.name);
            if (b.kind == BandKind::GroupHeader) {
                try {
                    // A group header without a condition gets the constant '' as its condition.
                    // The value never changes, so the group opens once for the whole data run.
                    cb->condition = parseExpression(b.condition.isEmpty() ? u"''"_s : b.condition);
                } catch (const Error &e) {
                    fail(b.name, e.message());
                }
            }
            cp.bands.push_back(std::move(cb));
        }
        buildStructure(cp);
    }

    // Aggregates: which data band each one counts.
    for (auto &acc : m_acc) {
        // The data band for an aggregate is chosen in this order: the band named in the call, the
        // owner itself when it is a data band, the band a footer closes, a group header's data
        // band, or the first master of the owner's page. For example, SUM with no band name in a
        // summary counts the page's first master.
        const QString &bandName = acc.node->b;
        if (!bandName.isEmpty()) {
            acc.dataBand = findDataBand(bandName);
            if (!acc.dataBand)
                fail(acc.owner->band->name,
                     u"%1 işlevindeki \"%2\" bir veri bandı değil."_s.arg(acc.node->a, bandName));
        } else if (acc.owner->band->isData()) {
            acc.dataBand = acc.owner;
        } else if (acc.owner->footerOf) {
            acc.dataBand = acc.owner->footerOf;
        } else if (acc.owner->groupData) {
            acc.dataBand = acc.owner->groupData;
        } else {
            for (auto &page : m_pages) {
                for (auto &b : page.bands) {
                    if (b.get() == acc.owner && !page.masters.empty())
                        acc.dataBand = page.masters.front();
                }
            }
            if (!acc.dataBand)
                fail(acc.owner->band->name,
                     u"%1 işlevi için veri bandı bulunamadı."_s.arg(acc.node->a));
        }
        // The data band evaluates this slot each time it prints a row (see accumulate).
        acc.dataBand->accumulateSlots.push_back(acc.node->slot);
    }

    // Footers and summaries print after the rows moved on (a group footer
    // sees the next group's row, a summary sees the end of the data): keep
    // the fields they read from each row.
    for (auto &page : m_pages) {
        for (auto &b : page.bands) {
            if (!b->band->isData() || b->band->dataSetName.isEmpty())
                continue;
            // When several bands use the same dataset, the later band overwrites the entry.
            m_lastRows.insert(b->band->dataSetName.toLower(), b.get());
            std::vector<CompiledBand *> after;
            // Every footer, group footer, summary, page footer and child on the page is scanned,
            // whichever data band it belongs to.
            for (auto &other : page.bands) {
                const BandKind k = other->band->kind;
                if (k == BandKind::Footer || k == BandKind::GroupFooter ||
                    k == BandKind::ReportSummary || k == BandKind::PageFooter ||
                    k == BandKind::Child)
                    after.push_back(other.get());
            }
            for (size_t i = 0; i < after.size(); ++i) {
                for (const auto &co : after[i]->objects) {
                    for (const auto &seg : co.segments) {
                        if (seg.expr)
                            collectFields(*seg.expr, b->band->dataSetName, b->snapshotFields);
                    }
                    // Fields bound directly to an object of the same dataset are kept too.
                    // Duplicates are removed in runData.
                    if (co.obj->dataSet.compare(b->band->dataSetName, Qt::CaseInsensitive) == 0 &&
                        !co.obj->dataField.isEmpty())
                        b->snapshotFields.append(co.obj->dataField.toLower());
                }
            }
        }
    }
}

} // namespace ks
