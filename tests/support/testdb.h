#pragma once

#include <QString>
#include <QTemporaryDir>

namespace ks::test {

// The source tree, for install/'s schema.
QString sourceDir();

// A data folder in a temporary directory: FIRMA.FDB and one company database built from
// install/sql, with one company and one user in the registry.
class TestData
{
public:
    static constexpr const char *kDataYol = "2026_10_30_00";
    static constexpr const char *kCompany = "DEMO";
    TestData();
    QString dataFolder() const { return m_dir.path(); }
    QString registryPath() const;
    QString companyPath() const;
    // Another company database from the same schema.
    QString addCompanyDatabase(const QString &dataYol) const;

private:
    QTemporaryDir m_dir;
};

} // namespace ks::test
