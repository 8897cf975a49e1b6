#pragma once

#include "reports/displaylist.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Helpers shared by the report tests.
namespace reporttest {

inline QString fixture(const QString &name)
{
    return qEnvironmentVariable("KS_SOURCE_DIR") + QStringLiteral("/tests/reports/fixtures/") +
           name;
}

// The memo items of a page named after their template object, in order.
inline QList<const ks::PageItem *> itemsNamed(const ks::PreparedReport &r, int page,
                                              const QString &name)
{
    QList<const ks::PageItem *> out;
    for (const auto &item : r.pages[page].items) {
        if (item.object >= 0 && r.objectNames.value(item.object) == name)
            out.append(&item);
    }
    return out;
}

// Every memo text of a page, top to bottom as laid out (ties: left to right).
inline QStringList pageTexts(const ks::PreparedReport &r, int page)
{
    QList<const ks::PageItem *> memos;
    for (const auto &item : r.pages[page].items) {
        if (item.kind == ks::PageItem::Kind::Memo)
            memos.append(&item);
    }
    std::stable_sort(memos.begin(), memos.end(), [](const ks::PageItem *a, const ks::PageItem *b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const auto *m : memos)
        out.append(m->text);
    return out;
}

} // namespace reporttest
