#pragma once

#include "reports/reportmodel.h"

#include <QByteArray>
#include <QString>

namespace ks {

// Reads the .fr3 subset into the template model. Elements the engine does
// not know are kept in ReportTemplate::source and reported once per class in
// ReportTemplate::warnings with the file name and line. Text that is not a
// well-formed report template throws ks::Error.
class Fr3Reader
{
public:
    static ReportTemplate readFile(const QString &path);
    static ReportTemplate read(const QByteArray &xml, const QString &fileName);
};

} // namespace ks
