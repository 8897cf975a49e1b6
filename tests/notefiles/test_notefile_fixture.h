// A signed-in main window on real databases in a temporary data folder: the registry with
// company DEMO and one user, the company database, and a program folder with Ayarlar/.
#pragma once

#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "notefiles/AnaForm.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace ks::test {

// Builds a signed-in main window for each test on fresh databases in a temporary folder: a
// registry with one user, a company database and a program folder holding Ayarlar. setUp creates
// the databases and both data modules, connects them and hands them to the session; open then
// builds and shows the window on that session. The seed helpers write through short-lived
// connections of their own, while committed and committedCount read back through another one, so a
// test can tell rows the window has only written from rows it has committed. Queued message
// answers and a shell recorder stand in for user dialogs and shell calls. tearDown frees
// everything in dependency order, so setUp may be called again.
class MainWindowFixture
{
public:
    std::unique_ptr<TestData> td;
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    // Takes the address of services, which is declared above it and so is built first.
    Session ctx{.services = &services};
    std::unique_ptr<ScriptedMessages> msgs;
    std::unique_ptr<RecordingShell> shellRec;
    std::unique_ptr<TFRMANAFORM> w;

    // Fresh databases and program folder; the user and the company code as given.
    void setUp(const QString &user = QStringLiteral("ADMIN"),
               const QString &companyCode = QString::fromLatin1(TestData::kCompany))
    {
        // Clears any earlier run first, so setUp can be called twice without leaving a window or
        // connection open on the old files.
        tearDown();
        td = std::make_unique<TestData>();
        program = std::make_unique<QTemporaryDir>();
        QDir(program->path()).mkpath(QStringLiteral("Ayarlar"));
        setProgramDirForTests(program->path());
        exec(td->registryPath(),
             QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE) VALUES "
                            "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', 'x')")
                 .arg(user));
        // The company code is changed only when it differs from the default, and then on every
        // FIRMA_TANIM row.
        if (companyCode != QString::fromLatin1(TestData::kCompany))
            exec(td->registryPath(),
                 QStringLiteral("UPDATE FIRMA_TANIM SET FIRMA_KODU = '%1'").arg(companyCode));
        firma = std::make_unique<TFrm_DataModule_Firma>();
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->setPassword(QStringLiteral("quillbank"));
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        firma->Tbl_Kullanicilar->open();
        dm = std::make_unique<TFrm_DataModule>();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        // The window reads both modules from the session, so they must be set here before open
        // builds it.
        ctx.firma = firma.get();
        ctx.data = dm.get();
        msgs = std::make_unique<ScriptedMessages>(services);
        shellRec = std::make_unique<RecordingShell>();
    }

    void tearDown()
    {
        // The window goes first, since it works through the data modules; the program folder
        // setting is cleared before its temporary folder is deleted.
        w.reset();
        dm.reset();
        firma.reset();
        msgs.reset();
        shellRec.reset();
        setProgramDirForTests({});
        program.reset();
        td.reset();
    }

    // Creates and shows the window (its show steps run).
    TFRMANAFORM &open()
    {
        // A second call replaces the window, destroying the earlier one.
        w = std::make_unique<TFRMANAFORM>(ctx);
        w->show();
        return *w;
    }

    static void exec(const QString &database, const QString &sql)
    {
        // Each statement runs on its own connection, opened and closed here, so seeded rows are
        // already in the database before any window reads them.
        fb::Connection c(QStringLiteral("fixture"));
        c.setDatabaseName(database);
        c.setPassword(QStringLiteral("quillbank"));
        c.connect();
        c.executeImmediate(sql);
        c.disconnect();
    }
    void execCompany(const QString &sql) const { exec(td->companyPath(), sql); }

    // A committed note file with notes (amount, paid, print flag) and collections.
    qint64 seedNoteFile(const QString &debtor, const QList<double> &notes = {},
                        const QList<double> &collections = {}, int id = 0)
    {
        // Shared by every call in the process: calls without an ID get 101, 102 and so on, never
        // reused between tests.
        static int next = 100;
        // The first arg fills both %1 markers with the ID, so a guarantor named after the ID goes
        // with the debtor.
        const int fileId = id ? id : ++next;
        execCompany(QStringLiteral("INSERT INTO SENET_BORCLU (ID, BORCLU, KEFIL) VALUES (%1, '%2', "
                                   "'KEFİL %1')")
                        .arg(fileId)
                        .arg(debtor));
        // Due dates start on January 15 and move one month per note; every note of the file gets
        // the same TAKIP_NO built from the file ID.
        QDate due(2026, 1, 15);
        for (double a : notes) {
            execCompany(
                QStringLiteral("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, "
                               "KAYIT_TARIHI, TUTAR, PARA_BIRIMI, ODENDI, YAZDIR, TAKIP_NO) "
                               "VALUES (GEN_ID(GEN_SENET_TUTAR_ID, 1), %1, '%2', "
                               "'2025-12-01', %3, 'TL', 0, 'True', 'T%1')")
                    .arg(fileId)
                    .arg(due.toString(Qt::ISODate))
                    .arg(a, 0, 'f', 2));
            due = due.addMonths(1);
        }
        // Each collection gets the same date and TL, with its amount written to two decimals.
        for (double a : collections)
            execCompany(QStringLiteral("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, "
                                       "TUTAR, PARA_BIRIMI) VALUES (GEN_ID(GEN_SENET_TAHSILAT_ID, "
                                       "1), %1, '2026-02-01', %2, 'TL')")
                            .arg(fileId)
                            .arg(a, 0, 'f', 2));
        return fileId;
    }

    // What another connection sees: only committed rows.
    QVariant committed(const QString &sql) const
    {
        // A separate connection sees only committed rows, not the window's uncommitted writes.
        fb::Connection c(QStringLiteral("reader"));
        c.setDatabaseName(td->companyPath());
        c.setPassword(QStringLiteral("quillbank"));
        c.connect();
        QVariant v;
        {
            fb::Transaction t(QStringLiteral("t"), &c);
            Dataset d(QStringLiteral("d"), &t);
            d.setSelectSql(sql);
            d.open();
            if (!d.isEmpty())
                v = d.value(0);
            d.close();
            t.commit();
        }
        c.disconnect();
        return v;
    }
    int committedCount(const QString &tableAndWhere) const
    {
        // The argument is pasted after FROM, so it can carry a WHERE clause as well as the table
        // name.
        return committed(QStringLiteral("select count(*) from ") + tableAndWhere).toInt();
    }
};

} // namespace ks::test
