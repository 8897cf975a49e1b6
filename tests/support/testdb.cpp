/*
 * Builds a data folder inside a temporary directory for the tests. The company database is created
 * from install/sql/data.sql before the registry row that names it is inserted, and companyPath()
 * returns that same file. sourceDir() locates the scripts through an environment variable, with a
 * built-in default.
 */
#include "tests/support/testdb.h"

#include "data/connection.h"
#include "data/sqlscript.h"

#include <QDir>
#include <QtTest>

namespace ks::test {

QString sourceDir()
{
    const QString env = qEnvironmentVariable("KS_SOURCE_DIR");
    // An empty or unset KS_SOURCE_DIR falls back to the path compiled in.
    return env.isEmpty() ? QStringLiteral(KS_SOURCE_DIR_DEFAULT) : env;
}

TestData::TestData()
{
    // Nothing can be built without the temporary directory, so the test run stops here.
    if (!m_dir.isValid())
        qFatal("no temporary folder");
    const QString sql = sourceDir() + QStringLiteral("/install/sql/");
    fb::createDatabaseFromScript(registryPath(), sql + QStringLiteral("firma.sql"), {},
                                 QStringLiteral("SYSDBA"), QStringLiteral("quillbank"));
    addCompanyDatabase(QString::fromLatin1(kDataYol));
    fb::Connection c(QStringLiteral("setup"));
    c.setDatabaseName(registryPath());
    c.connect();
    // Links company code DEMO to the data path with an ID taken from the generator.
    c.executeImmediate(
        QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                       "VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', 'Deneme', '%2')")
            .arg(QString::fromLatin1(kCompany), QString::fromLatin1(kDataYol)));
    c.disconnect();
}

QString TestData::registryPath() const
{
    return m_dir.filePath(QStringLiteral("FIRMA.FDB"));
}

QString TestData::companyPath() const
{
    return m_dir.filePath(QString::fromLatin1(kDataYol) + QStringLiteral(".Fdb"));
}

QString TestData::addCompanyDatabase(const QString &dataYol) const
{
    // The file name is the data path plus ".Fdb", the same rule companyPath() uses.
    const QString path = m_dir.filePath(dataYol + QStringLiteral(".Fdb"));
    fb::createDatabaseFromScript(path, sourceDir() + QStringLiteral("/install/sql/data.sql"), {},
                                 QStringLiteral("SYSDBA"), QStringLiteral("quillbank"));
    return path;
}

} // namespace ks::test
