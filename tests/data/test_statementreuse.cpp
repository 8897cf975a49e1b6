// Datasets and queries keep their prepared statements: the server's own monitoring tables show
// one statement per text, with the same id before and after a commit or a rollback, and a new
// one (still only one) after the connection is closed and opened again.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/query.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

#include <QtTest>
#include <memory>

using namespace ks;

namespace {
// Prefixes matched with STARTING WITH against MON$SQL_TEXT, which is case-sensitive. Each one
// picks out a single kind of statement the module generates.
const QString kInsert = QStringLiteral("INSERT INTO SENET_BORCLU (");
const QString kUpdate = QStringLiteral("UPDATE SENET_BORCLU SET");
const QString kDelete = QStringLiteral("DELETE FROM SENET_BORCLU WHERE");
const QString kRefresh = QStringLiteral("select * from senet_borclu where SENET_BORCLU.ID");
const QString kGenerator = QStringLiteral("SELECT GEN_ID(GEN_SENET_BORCLU_ID, 1)");
const QString kDetailSelect = QStringLiteral("select * from senet_tutar where senet_borclu_id");
const QString kPrintReset = QStringLiteral("UPDATE SENET_TUTAR SET YAZDIR");
} // namespace

// init and cleanup build a fresh test database and module for each test, so statement ids never
// carry over between tests.
class TestStatementReuse : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // cleanup destroys this before td, so the module's attachment goes before the test files it
    // uses.
    std::unique_ptr<TFrm_DataModule> dm;

    // Ids of the statements the module's attachment has prepared whose text starts so, read
    // from a fresh monitoring snapshot (a snapshot lasts as long as its transaction).
    QList<qint64> prepared(const QString &textStart)
    {
        // Runs on the module's own connection, so CURRENT_CONNECTION is the module's attachment,
        // and statements from other connections are not counted.
        fb::Transaction mon(QStringLiteral("mon"), dm->Database);
        QList<qint64> ids;
        {
            QString quoted = textStart;
            // Single quotes are doubled because the prefix is pasted into a string literal, not
            // bound as a parameter.
            quoted.replace(u'\'', QStringLiteral("''"));
            fb::Statement s(&mon, QStringLiteral("SELECT MON$STATEMENT_ID FROM MON$STATEMENTS "
                                                 "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                                 "AND MON$SQL_TEXT STARTING WITH '%1' ORDER BY 1")
                                      .arg(quoted));
            s.open();
            // ORDER BY 1 keeps the ids in a fixed order, so lists from two calls can be compared
            // for equality.
            while (s.fetch())
                ids << s.value(0).toLongLong();
            s.close();
        }
        mon.commit();
        return ids;
    }

    // Appends and posts one debtor row, then reads ID back. Posting is what prepares the insert
    // and generator statements the tests watch.
    qint64 addNoteFile(const QString &debtor)
    {
        Dataset *b = dm->Tbl_Senet_Borclu;
        b->append();
        b->setValue(QStringLiteral("BORCLU"), debtor);
        b->post();
        return b->value(QStringLiteral("ID")).toLongLong();
    }

    int committedCount(const QString &table)
    {
        // A second connection sees only committed rows, which is how the tests tell the module's
        // commits from its rollbacks.
        fb::Connection other(QStringLiteral("other"));
        other.setDatabaseName(td->companyPath());
        other.connect();
        fb::Transaction t(QStringLiteral("t"), &other);
        Dataset d(QStringLiteral("d"), &t);
        d.setSelectSql(QStringLiteral("select count(*) as n from ") + table);
        d.open();
        return d.fieldByName(QStringLiteral("N")).asInteger();
    }

private Q_SLOTS:
    // Opening the three datasets prepares their selects, but the insert stays unprepared until the
    // first post.
    void init()
    {
        td = std::make_unique<test::TestData>();
        dm = std::make_unique<TFrm_DataModule>();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat})
            d->open();
    }
    void cleanup()
    {
        dm.reset();
        td.reset();
    }

    void insertAndKeyFetchSurviveCommitRollbackAndReconnect()
    {
        QVERIFY(prepared(kInsert).isEmpty());
        addNoteFile(QStringLiteral("A"));
        const QList<qint64> insert = prepared(kInsert);
        const QList<qint64> generator = prepared(kGenerator);
        // After one post there is one insert statement and one generator statement.
        QCOMPARE(insert.size(), 1);
        QCOMPARE(generator.size(), 1);

        // A plain commit ends the transaction; the next post starts a new one.
        dm->Transaction->commit();
        QVERIFY(!dm->Transaction->isActive());
        addNoteFile(QStringLiteral("B"));
        QVERIFY(dm->Transaction->isActive());
        // The id list is unchanged, so the statement outlived the transaction.
        QCOMPARE(prepared(kInsert), insert);
        QCOMPARE(prepared(kGenerator), generator);
        // Only A is committed; B sits in the new, still open transaction.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 1);

        // Rolled back: B is gone, the statements stay.
        dm->Transaction->rollback();
        QVERIFY(!dm->Transaction->isActive());
        addNoteFile(QStringLiteral("C"));
        QCOMPARE(prepared(kInsert), insert);
        QCOMPARE(prepared(kGenerator), generator);
        dm->Transaction->commit();
        // A and C are committed, so the count is 2.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 2);

        // Retaining commits and rollbacks keep them as well.
        addNoteFile(QStringLiteral("D"));
        dm->Transaction->commitRetaining();
        addNoteFile(QStringLiteral("E"));
        dm->Transaction->rollbackRetaining();
        QCOMPARE(prepared(kInsert), insert);
        // D is kept by commitRetaining and E undone by rollbackRetaining: A, C and D make 3.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 3);

        // Closing the connection commits as before and takes the statements with it; the
        // datasets stay open and prepare once more on the new attachment.
        addNoteFile(QStringLiteral("F"));
        dm->Database->disconnect();
        // F was committed by the disconnect, so the count is 4.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 4);
        dm->Database->connect();
        QVERIFY(dm->Tbl_Senet_Borclu->isActive());
        // After reconnecting the list is empty, because the old ids belonged to the closed
        // attachment.
        QVERIFY(prepared(kInsert).isEmpty());
        const qint64 g = addNoteFile(QStringLiteral("G"));
        addNoteFile(QStringLiteral("H"));
        const QList<qint64> again = prepared(kInsert);
        // G and H are two posts but still one insert statement on the new attachment.
        QCOMPARE(again.size(), 1);
        QCOMPARE(prepared(kGenerator).size(), 1);
        dm->Transaction->commit();
        // G and H are committed, so the count is 6.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 6);
        dm->Tbl_Senet_Borclu->fullRefresh();
        // fullRefresh rereads from the server, so finding G shows the freshly prepared insert
        // wrote the row.
        QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), g));
        QCOMPARE(dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("G"));
    }

    void updateDeleteAndRefreshAreReused()
    {
        const qint64 a = addNoteFile(QStringLiteral("A"));
        const qint64 b = addNoteFile(QStringLiteral("B"));
        Dataset *ds = dm->Tbl_Senet_Borclu;
        QVERIFY(ds->locate(QStringLiteral("ID"), a));
        ds->edit();
        ds->setValue(QStringLiteral("BORCLU"), QStringLiteral("A1"));
        ds->post();
        // refresh after post prepares the select-by-ID next to the update.
        ds->refresh();
        const QList<qint64> update = prepared(kUpdate);
        const QList<qint64> refresh = prepared(kRefresh);
        QCOMPARE(update.size(), 1);
        QCOMPARE(refresh.size(), 1);
        // This commit makes both A1 and the B row committed.
        dm->Transaction->commit();

        ds->edit();
        ds->setValue(QStringLiteral("BORCLU"), QStringLiteral("A2"));
        ds->post();
        ds->refresh();
        // The reused refresh reads A2 inside the still uncommitted transaction.
        QCOMPARE(ds->value(QStringLiteral("BORCLU")).toString(), QStringLiteral("A2"));
        QCOMPARE(prepared(kUpdate), update);
        QCOMPARE(prepared(kRefresh), refresh);
        dm->Transaction->rollback();
        // The rolled back name comes back with the reused refresh.
        ds->refresh();
        QCOMPARE(ds->value(QStringLiteral("BORCLU")).toString(), QStringLiteral("A1"));
        QCOMPARE(prepared(kRefresh), refresh);

        QVERIFY(ds->locate(QStringLiteral("ID"), b));
        // remove prepares the delete statement.
        ds->remove();
        const QList<qint64> remove = prepared(kDelete);
        QCOMPARE(remove.size(), 1);
        // The rollback brings B back; fullRefresh reloads it so locate finds it, and the second
        // remove reuses the same delete id.
        dm->Transaction->rollback();
        ds->fullRefresh();
        QVERIFY(ds->locate(QStringLiteral("ID"), b));
        ds->remove();
        dm->Transaction->commit();
        QCOMPARE(prepared(kDelete), remove);
        // A stays and B is deleted, so the count is 1.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 1);
    }

    void changedTextIsPreparedAfresh()
    {
        addNoteFile(QStringLiteral("A"));
        QCOMPARE(prepared(kInsert).size(), 1);
        // Same columns, another spelling: the old statement is freed, the new one kept.
        QString lower = dm->Tbl_Senet_Borclu->insertSql();
        lower.replace(QStringLiteral("INSERT INTO SENET_BORCLU"),
                      QStringLiteral("insert into SENET_BORCLU"));
        dm->Tbl_Senet_Borclu->setInsertSql(lower);
        QVERIFY(prepared(kInsert).isEmpty());
        addNoteFile(QStringLiteral("B"));
        addNoteFile(QStringLiteral("C"));
        // B and C both go through one statement prepared for the new text.
        QCOMPARE(prepared(QStringLiteral("insert into SENET_BORCLU")).size(), 1);
        dm->Transaction->commit();
        // A, B and C.
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 3);
    }

    void detailSelectFollowsTheMasterWithOneStatement()
    {
        const qint64 a = addNoteFile(QStringLiteral("A"));
        Dataset *n = dm->Tbl_Senet_Tutar;
        n->append();
        // The detail row is tied to A through SENET_BORCLU_ID.
        n->setValue(QStringLiteral("SENET_BORCLU_ID"), a);
        n->setValue(QStringLiteral("TUTAR"), 10.0);
        n->post();
        const qint64 b = addNoteFile(QStringLiteral("B"));
        // Posting B moves the master again, yet the detail select still has only one statement.
        const QList<qint64> select = prepared(kDetailSelect);
        QCOMPARE(select.size(), 1);
        dm->Transaction->commit();
        QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), a));
        // Locating A reruns the detail select with A's id and finds one row; locating B finds
        // none, through the same statement id.
        QCOMPARE(n->recordCount(), 1);
        QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), b));
        QCOMPARE(n->recordCount(), 0);
        QCOMPARE(prepared(kDetailSelect), select);
        // A closed dataset holds nothing on the server.
        n->close();
        // Closing the detail dataset frees its statement on the server.
        QVERIFY(prepared(kDetailSelect).isEmpty());
    }

    void queryIsReused()
    {
        // The query's text starts with kPrintReset. The first execute prepares it, commit and
        // rollback keep it, and a disconnect frees it until the next execute prepares it again.
        dm->pFIBQuery1->execute();
        const QList<qint64> reset = prepared(kPrintReset);
        QCOMPARE(reset.size(), 1);
        dm->Transaction->commit();
        dm->pFIBQuery1->execute();
        dm->Transaction->rollback();
        dm->pFIBQuery1->execute();
        QCOMPARE(prepared(kPrintReset), reset);
        dm->Database->disconnect();
        dm->Database->connect();
        QVERIFY(prepared(kPrintReset).isEmpty());
        dm->pFIBQuery1->execute();
        QCOMPARE(prepared(kPrintReset).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStatementReuse)
#include "test_statementreuse.moc"
