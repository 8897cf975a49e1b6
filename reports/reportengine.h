#pragma once

#include "reports/displaylist.h"
#include "reports/reportdatasource.h"
#include "reports/reportmodel.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>

namespace ks {

// Values the application computes for a template ("Senet_Yazi"...): the
// engine asks with the name as the template writes it; no value = nullopt.
using ReportValueCallback = std::function<std::optional<QVariant>(const QString &name)>;

// Fills a template with data and lays it out page by page. One run per
// object; throws ks::Error (with the template and object named) when the
// template refers to something that is not there or an expression fails.
class ReportEngine
{
public:
    // `sources` is keyed by report dataset name in lower case.
    ReportEngine(const ReportTemplate &tmpl, const QHash<QString, ReportDataSource *> &sources,
                 ReportValueCallback values, QDateTime now = QDateTime::currentDateTime());
    ~ReportEngine();

    PreparedReport run();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ks
