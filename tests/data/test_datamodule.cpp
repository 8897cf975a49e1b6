// The company data module on a real embedded database built from install/sql.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/fberror.h"
#include "data/query.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

#include <QAbstractItemModelTester>
#include <QtTest>
#include <memory>

using namespace ks;

class TestDataModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // init() recreates the module for every test, and cleanup() destroys it before the test data.
    std::unique_ptr<TFrm_DataModule> dm;

    // Points the module's connection at the test company database and opens it, so every test
    // starts connected.
    void connectModule()
    {
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
    }

    // A note file with the given debtor and notes (amounts), posted on Transaction.
    qint64 addNoteFile(const QString &debtor, const QList<double> &amounts,
                       const QList<double> &collections = {})
    {
        // The helper leaves Tbl_Senet_Borclu positioned on the new note file. Later tests rely on
        // this when they edit the master or read its ID right after the call.
        Dataset *b = dm->Tbl_Senet_Borclu;
        b->append();
        b->fieldByName(QStringLiteral("BORCLU")).setValue(debtor);
        b->post();
        // ID is read after post, from the key the generator filled in on append.
        const qint64 id = b->fieldByName(QStringLiteral("ID")).asLargeInt();
        // Notes fall due on the 15th of successive months, so their creation order is also their
        // maturity order.
        QDate due(2026, 1, 15);
        for (double a : amounts) {
            Dataset *n = dm->Tbl_Senet_Tutar;
            n->append();
            // Each note is tied to its file by setting SENET_BORCLU_ID explicitly.
            n->setValue(QStringLiteral("SENET_BORCLU_ID"), id);
            n->setValue(QStringLiteral("TUTAR"), a);
            n->setValue(QStringLiteral("VADE_TARIHI"), due);
            // Each note starts unpaid and marked for printing (YAZDIR "True").
            n->setValue(QStringLiteral("ODENDI"), 0);
            n->setValue(QStringLiteral("YAZDIR"), QStringLiteral("True"));
            n->post();
            due = due.addMonths(1);
        }
        for (double a : collections) {
            Dataset *c = dm->Tbl_Senet_Tahsilat;
            c->append();
            c->setValue(QStringLiteral("SENET_BORCLU_ID"), id);
            c->setValue(QStringLiteral("TUTAR"), a);
            c->setValue(QStringLiteral("TARIH"), QDate(2026, 2, 1));
            c->post();
        }
        return id;
    }

    void openMain()
    {
        // Other datasets, such as Tbl_Rapor or Tbl_Cari_Kart, are opened only by the tests that
        // need them.
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat,
                           dm->Tbl_Tanimlar, dm->Tbl_Senet_Ayar})
            d->open();
    }

    // What another connection sees: only committed work.
    int committedCount(const QString &table)
    {
        // A separate connection with its own transaction, so it sees only what the module's
        // transaction has committed.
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
    void init()
    {
        // Each test function gets new test data and a new module.
        td = std::make_unique<test::TestData>();
        dm = std::make_unique<TFrm_DataModule>();
        connectModule();
    }
    void cleanup()
    {
        // The module goes first, so its connection is closed before the test data is destroyed.
        dm.reset();
        td.reset();
    }

    void singletonRowsAndGenerators()
    {
        openMain();
        // Tbl_Senet_Ayar and Tbl_Tanimlar each start with exactly one row, coming from the install
        // scripts.
        QCOMPARE(dm->Tbl_Senet_Ayar->recordCount(), 1);
        QCOMPARE(dm->Tbl_Tanimlar->recordCount(), 1);
        QCOMPARE(dm->Tbl_Senet_Ayar->fieldByName(QStringLiteral("SENEDIM")).asString(),
                 QStringLiteral("in"));
        // Keys come from the generators the moment a row is started, before any field is set.
        dm->Tbl_Senet_Borclu->append();
        // ID already holds a generated value right after append.
        const qint64 first = dm->Tbl_Senet_Borclu->fieldByName(QStringLiteral("ID")).asLargeInt();
        QVERIFY(first > 0);
        dm->Tbl_Senet_Borclu->post();
        dm->Tbl_Senet_Borclu->append();
        // The next append draws the following generator value, first + 1. Cancel then discards
        // that row, so only one is stored.
        QCOMPARE(dm->Tbl_Senet_Borclu->fieldByName(QStringLiteral("ID")).asLargeInt(), first + 1);
        dm->Tbl_Senet_Borclu->cancel();
        QCOMPARE(dm->Tbl_Senet_Borclu->recordCount(), 1);
    }

    void editOperationsAndValues()
    {
        openMain();
        Dataset *b = dm->Tbl_Senet_Borclu;
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet it is stored as 30 kuruş.
        const qint64 id = addNoteFile(QStringLiteral("Işıl Çağlayan Şener"), {1250.75, 0.1 + 0.2});
        b->edit();
        b->setValue(QStringLiteral("NOTLAR"), QStringLiteral("çok satırlı\nnot İĞÜŞÖÇ"));
        b->setValue(QStringLiteral("TELEFON_1"), QStringLiteral("(212)555-1234"));
        QVERIFY(b->isModified());
        b->post();
        // fullRefresh re-reads from the server, so the values compared below are the stored ones,
        // and the position stays on the same ID.
        b->fullRefresh();
        QCOMPARE(b->fieldByName(QStringLiteral("ID")).asLargeInt(), id);
        QCOMPARE(b->fieldByName(QStringLiteral("BORCLU")).asString(),
                 QStringLiteral("Işıl Çağlayan Şener"));
        QCOMPARE(b->fieldByName(QStringLiteral("NOTLAR")).asString(),
                 QStringLiteral("çok satırlı\nnot İĞÜŞÖÇ"));
        Dataset *n = dm->Tbl_Senet_Tutar;
        // The file has two notes; the first is the 1250.75 one, due a month before the other.
        QCOMPARE(n->recordCount(), 2);
        // Amounts are exact to the kuruş.
        QCOMPARE(n->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(125075));
        n->next();
        QCOMPARE(n->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(30));
        QCOMPARE(n->fieldByName(QStringLiteral("VADE_TARIHI")).asDate(), QDate(2026, 2, 15));
        // Cancel drops a change without writing.
        n->edit();
        n->setValue(QStringLiteral("TUTAR"), 99.0);
        n->cancel();
        // Refreshing after cancel still reads 30, so nothing reached the database.
        n->refresh();
        QCOMPARE(n->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(30));
        // Edit on an empty dataset starts a new row.
        dm->Tbl_Cari_Kart->open();
        QVERIFY(dm->Tbl_Cari_Kart->isEmpty());
        // edit() on an empty dataset switches to Insert instead of failing.
        dm->Tbl_Cari_Kart->edit();
        QCOMPARE(dm->Tbl_Cari_Kart->state(), Dataset::State::Insert);
        dm->Tbl_Cari_Kart->cancel();
        // Unknown fields are reported by name.
        try {
            b->fieldByName(QStringLiteral("YOK_BOYLE"));
            QFAIL("no error");
        } catch (const fb::Error &e) {
            QVERIFY(e.message().contains(QStringLiteral("YOK_BOYLE")));
        }
    }

    void navigationLocateBookmarks()
    {
        openMain();
        // Four files, among them "Ali" and "ali", which differ only in case.
        for (const char *name : {"Ali", "Veli", "Ayşe", "ali"})
            addNoteFile(QString::fromUtf8(name), {});
        Dataset *b = dm->Tbl_Senet_Borclu;
        // The loop visits each row once, until eof.
        b->first();
        QVERIFY(!b->eof());
        int n = 0;
        while (!b->eof()) {
            ++n;
            b->next();
        }
        QCOMPARE(n, 4);
        // Case-sensitive whole value.
        QVERIFY(b->locate(QStringLiteral("BORCLU"), QStringLiteral("ali")));
        // recNo counts from 0, so the fourth row, "ali", is 3.
        QCOMPARE(b->recNo(), 3);
        QVERIFY(!b->locate(QStringLiteral("BORCLU"), QStringLiteral("AYŞE")));
        QVERIFY(b->locate(QStringLiteral("BORCLU"), QStringLiteral("Ayşe")));
        // A bookmark taken on "Ayşe" returns to that row after moving away.
        const auto mark = b->bookmark();
        b->first();
        QVERIFY(b->gotoBookmark(mark));
        QCOMPARE(b->fieldByName(QStringLiteral("BORCLU")).asString(), QStringLiteral("Ayşe"));
        // last() leaves recNo on the final row and also sets eof.
        b->last();
        QCOMPARE(b->recNo(), 3);
        QVERIFY(b->eof());
        // Insert puts the new row before the current one.
        b->moveTo(1);
        // Insert opens the new row at position 1, ahead of the row that was current.
        b->insert();
        QCOMPARE(b->recNo(), 1);
        b->post();
        QCOMPARE(b->recordCount(), 5);
    }

    void masterDetailFollowsTheNoteFile()
    {
        openMain();
        // File a has notes 10, 20 and 30 and a collection of 5; file b has one note of 100.
        const qint64 a = addNoteFile(QStringLiteral("A"), {10, 20, 30}, {5});
        const qint64 b = addNoteFile(QStringLiteral("B"), {100});
        dm->Tbl_Rapor->open();
        dm->Tbl_TRapor->open();
        Dataset *m = dm->Tbl_Senet_Borclu;
        // Moving the master re-reads the notes, the collections and the TRapor totals for the
        // current file: 10 + 20 + 30 = 60,00.
        QVERIFY(m->locate(QStringLiteral("ID"), a));
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 3);
        QCOMPARE(dm->Tbl_Senet_Tahsilat->recordCount(), 1);
        QCOMPARE(dm->Tbl_TRapor->fieldByName(QStringLiteral("ADET")).asInteger(), 3);
        QCOMPARE(dm->Tbl_TRapor->fieldByName(QStringLiteral("TOPLAM")).asCents(), qint64(6000));
        QVERIFY(m->locate(QStringLiteral("ID"), b));
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 1);
        QCOMPARE(dm->Tbl_Senet_Tahsilat->recordCount(), 0);
        // Tbl_Rapor follows the master as well, showing b's single note.
        QCOMPARE(dm->Tbl_Rapor->recordCount(), 1);
        // Notes are in maturity order; the print selection in creation order.
        QVERIFY(m->locate(QStringLiteral("ID"), a));
        dm->Tbl_Senet_Tutar->first();
        dm->Tbl_Senet_Tutar->edit();
        // The first and earliest note, 10, moves to the latest maturity. After fullRefresh it is
        // the last note, while the reopened Tbl_Rapor still lists it first.
        dm->Tbl_Senet_Tutar->setValue(QStringLiteral("VADE_TARIHI"), QDate(2030, 1, 1));
        dm->Tbl_Senet_Tutar->post();
        dm->Tbl_Senet_Tutar->fullRefresh();
        dm->Tbl_Senet_Tutar->last();
        QCOMPARE(dm->Tbl_Senet_Tutar->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(1000));
        dm->Tbl_Rapor->close();
        dm->Tbl_Rapor->open();
        QCOMPARE(dm->Tbl_Rapor->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(1000));
        // Deleting the last note leaves the list empty and the note file in place.
        QVERIFY(m->locate(QStringLiteral("ID"), b));
        // remove deletes only the detail row; the master stays on b.
        dm->Tbl_Senet_Tutar->remove();
        QVERIFY(dm->Tbl_Senet_Tutar->isEmpty());
        QCOMPARE(m->fieldByName(QStringLiteral("ID")).asLargeInt(), b);
        // A note file without marked notes: count 0, total null.
        dm->Tbl_TRapor->close();
        // TRapor is reopened to read its totals again. With no notes the count is 0 and the total
        // is null.
        dm->Tbl_TRapor->open();
        QCOMPARE(dm->Tbl_TRapor->fieldByName(QStringLiteral("ADET")).asInteger(), 0);
        QVERIFY(dm->Tbl_TRapor->fieldByName(QStringLiteral("TOPLAM")).isNull());
    }

    void forceMasterRefreshRereadsTheNoteFile()
    {
        openMain();
        // The dataset keeps its fetched copy of the row until it is refreshed.
        addNoteFile(QStringLiteral("Eski Ad"), {10});
        // Another statement on the same transaction changes the note file behind the dataset.
        Query q(QStringLiteral("q"), dm->Transaction);
        // The statement runs on the module's Transaction, so its datasets can see the change
        // without a commit.
        q.setSql(QStringLiteral("UPDATE SENET_BORCLU SET BORCLU = :B"));
        q.setParameter(QStringLiteral("B"), QStringLiteral("Yeni Ad"));
        q.execute();
        // Executing the query alone does not update the master's fetched row.
        QCOMPARE(dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Eski Ad"));
        // Refreshing the detail also re-reads the master row, which now shows the new name.
        dm->Tbl_Senet_Tutar->refresh();
        QCOMPARE(dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Yeni Ad"));
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 1);
    }

    void retainingKeepsDatasetsOpenAndPositioned()
    {
        openMain();
        addNoteFile(QStringLiteral("A"), {1});
        addNoteFile(QStringLiteral("B"), {2, 3});
        addNoteFile(QStringLiteral("C"), {4});
        // Row 1 is file B, with its two notes.
        dm->Tbl_Senet_Borclu->moveTo(1);
        // commitRetaining commits without closing the datasets or losing their position.
        dm->Transaction->commitRetaining();
        QVERIFY(dm->Tbl_Senet_Borclu->isActive());
        QCOMPARE(dm->Tbl_Senet_Borclu->recNo(), 1);
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 2);
        // Another connection now sees all 1 + 2 + 1 = 4 committed notes.
        QCOMPARE(committedCount(QStringLiteral("SENET_TUTAR")), 4);
        // Uncommitted work is invisible to others and goes with a rollback.
        addNoteFile(QStringLiteral("D"), {5});
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 3);
        const int pos = dm->Tbl_Senet_Borclu->recNo();
        // rollbackRetaining discards D but keeps the datasets open on the same row; fullRefresh
        // then shows the three committed files.
        dm->Transaction->rollbackRetaining();
        QVERIFY(dm->Tbl_Senet_Borclu->isActive());
        QCOMPARE(dm->Tbl_Senet_Borclu->recNo(), pos);
        dm->Tbl_Senet_Borclu->fullRefresh();
        QCOMPARE(dm->Tbl_Senet_Borclu->recordCount(), 3);
    }

    void closingTheConnectionCommitsPendingWork()
    {
        openMain();
        addNoteFile(QStringLiteral("Kaydedilmedi"), {7, 8});
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 0);
        // Disconnecting commits the open transaction, so the file and its two notes become visible
        // to the other connection.
        dm->Database->disconnect();
        QCOMPARE(committedCount(QStringLiteral("SENET_BORCLU")), 1);
        QCOMPARE(committedCount(QStringLiteral("SENET_TUTAR")), 2);
    }

    void joinListsAndBalance()
    {
        openMain();
        // File a has notes 100 and 50.5 and collections 20 and 0.25; "Boş" has neither; c has only
        // a collection of 30.
        const qint64 a = addNoteFile(QStringLiteral("A"), {100, 50.5}, {20, 0.25});
        addNoteFile(QStringLiteral("Boş"), {});
        const qint64 c = addNoteFile(QStringLiteral("Sadece Tahsilat"), {}, {30});
        QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), a));
        dm->Tbl_Senet_Tutar->first();
        dm->Tbl_Senet_Tutar->edit();
        dm->Tbl_Senet_Tutar->setValue(QStringLiteral("NOTLAR"), QStringLiteral("senet notu"));
        dm->Tbl_Senet_Tutar->post();
        const qint64 noteId = dm->Tbl_Senet_Tutar->fieldByName(QStringLiteral("ID")).asLargeInt();
        QVERIFY(dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), a));
        dm->Tbl_Senet_Borclu->edit();
        dm->Tbl_Senet_Borclu->setValue(QStringLiteral("NOTLAR"), QStringLiteral("dosya notu"));
        dm->Tbl_Senet_Borclu->post();
        // The join keeps the file's columns under their own names and gives the note's clashing
        // columns a 1 suffix (ID1, NOTLAR1); no ID2 appears.
        Dataset *j = dm->Tbl_Tum_Senetler;
        j->open();
        // Inner join: one row per note; the empty note file does not appear.
        QCOMPARE(j->recordCount(), 2);
        for (const char *f : {"ID", "NOTLAR", "ID1", "NOTLAR1", "SENET_BORCLU_ID", "VADE_TARIHI",
                              "TUTAR", "PARA_BIRIMI", "ODENDI", "TAKIP_NO", "YAZDIR", "BORCLU"})
            QVERIFY2(j->hasField(QString::fromLatin1(f)), f);
        QVERIFY(!j->hasField(QStringLiteral("ID2")));
        // The first joined row belongs to file a. Its NOTLAR comes from the file, and NOTLAR1
        // comes from the note.
        QCOMPARE(j->fieldByName(QStringLiteral("ID")).asLargeInt(), a);
        QCOMPARE(j->fieldByName(QStringLiteral("SENET_BORCLU_ID")).asLargeInt(), a);
        QCOMPARE(j->fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("dosya notu"));
        QVERIFY(j->locate(QStringLiteral("NOTLAR1"), QStringLiteral("senet notu")));
        QCOMPARE(j->fieldByName(QStringLiteral("ID1")).asLargeInt(), noteId);

        // The balance list has one row for each file with notes or collections, so "Boş" is left
        // out and a comes before c.
        Dataset *bal = dm->Tbl_Bakiye_Listesi;
        bal->open();
        QCOMPARE(bal->recordCount(), 2);
        QCOMPARE(bal->fieldByName(QStringLiteral("ID")).asLargeInt(), a);
        // For a, notes total 100 + 50.5 = 150,50 and collections total 20 + 0.25 = 20,25, giving a
        // balance of 130,25.
        QCOMPARE(bal->fieldByName(QStringLiteral("SENET")).asCents(), qint64(15050));
        QCOMPARE(bal->fieldByName(QStringLiteral("TAHSILAT")).asCents(), qint64(2025));
        QCOMPARE(bal->fieldByName(QStringLiteral("BAKIYE")).asCents(), qint64(13025));
        bal->next();
        QCOMPARE(bal->fieldByName(QStringLiteral("ID")).asLargeInt(), c);
        QCOMPARE(bal->fieldByName(QStringLiteral("SENET")).asCents(), qint64(0));
        // c has no notes, so its note total is 0 and its balance is 0 − 30 = −30,00.
        QCOMPARE(bal->fieldByName(QStringLiteral("BAKIYE")).asCents(), qint64(-3000));
    }

    void debtorTakeOverCopiesParticulars()
    {
        openMain();
        // Tbl_Cari_Kart posts on Transaction1, which is committed before the note file refers to
        // the card.
        Dataset *card = dm->Tbl_Cari_Kart;
        card->open();
        card->append();
        card->setValue(QStringLiteral("BORCLU"), QStringLiteral("Gülşen Öztürk"));
        card->setValue(QStringLiteral("TC_NO"), QStringLiteral("12345678901"));
        card->setValue(QStringLiteral("TELEFON_3"), QStringLiteral("(532)111-2233"));
        card->setValue(QStringLiteral("NOTLAR"), QStringLiteral("kart notu"));
        card->post();
        dm->Transaction1->commitRetaining();
        const qint64 cardId = card->fieldByName(QStringLiteral("ID")).asLargeInt();

        Dataset *b = dm->Tbl_Senet_Borclu;
        // A file typed by hand, which then gets a KEFIL and an EK_BILGI_1 of its own.
        addNoteFile(QStringLiteral("Elle Yazılan"), {});
        b->edit();
        b->setValue(QStringLiteral("KEFIL"), QStringLiteral("Kefil Kalır"));
        b->setValue(QStringLiteral("EK_BILGI_1"), QStringLiteral("ek"));
        b->post();
        b->edit();
        // Setting BORCLU_ID copies the card's BORCLU, TC_NO, TELEFON_3 and NOTLAR into the file on
        // post. The refresh is needed to see the copied values.
        b->setValue(QStringLiteral("BORCLU_ID"), cardId);
        b->post();
        b->refresh();
        QCOMPARE(b->fieldByName(QStringLiteral("BORCLU")).asString(),
                 QStringLiteral("Gülşen Öztürk"));
        QCOMPARE(b->fieldByName(QStringLiteral("TC_NO")).asString(), QStringLiteral("12345678901"));
        QCOMPARE(b->fieldByName(QStringLiteral("TELEFON_3")).asString(),
                 QStringLiteral("(532)111-2233"));
        QCOMPARE(b->fieldByName(QStringLiteral("NOTLAR")).asString(), QStringLiteral("kart notu"));
        // Fields the card does not supply keep the values typed on the file.
        QCOMPARE(b->fieldByName(QStringLiteral("KEFIL")).asString(), QStringLiteral("Kefil Kalır"));
        QCOMPARE(b->fieldByName(QStringLiteral("EK_BILGI_1")).asString(), QStringLiteral("ek"));
        // Editing the note file's copy afterwards is kept: only a changed BORCLU_ID copies again.
        b->edit();
        b->setValue(QStringLiteral("BORCLU"), QStringLiteral("Düzeltildi"));
        b->post();
        b->refresh();
        QCOMPARE(b->fieldByName(QStringLiteral("BORCLU")).asString(), QStringLiteral("Düzeltildi"));
    }

    void databaseErrorsCarryTheServerText()
    {
        openMain();
        // A statement on a missing table fails on execute with the server's text, a negative SQL
        // code and an SQLSTATE.
        Query q(QStringLiteral("q"), dm->Transaction);
        q.setSql(QStringLiteral("UPDATE TABLO_YOK SET A = 1"));
        try {
            q.execute();
            QFAIL("no error");
        } catch (const fb::Error &e) {
            QVERIFY2(e.serverText().contains(QStringLiteral("TABLO_YOK")),
                     qPrintable(e.serverText()));
            QVERIFY(e.sqlCode() < 0);
            QVERIFY(!e.sqlState().isEmpty());
        }
        // A duplicate key: the row stays in edit state, nothing lost.
        addNoteFile(QStringLiteral("A"), {});
        // The posted ID is reused to force a duplicate key.
        const qint64 id = dm->Tbl_Senet_Borclu->fieldByName(QStringLiteral("ID")).asLargeInt();
        dm->Tbl_Senet_Borclu->append();
        dm->Tbl_Senet_Borclu->setValue(QStringLiteral("ID"), id);
        dm->Tbl_Senet_Borclu->setValue(QStringLiteral("BORCLU"), QStringLiteral("Kopya"));
        try {
            dm->Tbl_Senet_Borclu->post();
            QFAIL("no error");
        } catch (const fb::Error &e) {
            // The failed post throws UniqueViolation, and the row stays in Insert with its values
            // kept.
            QCOMPARE(e.kind(), fb::Error::Kind::UniqueViolation);
        }
        QCOMPARE(dm->Tbl_Senet_Borclu->state(), Dataset::State::Insert);
        QCOMPARE(dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Kopya"));
        // A text too long for its column is refused before it reaches the server.
        dm->Tbl_Senet_Borclu->cancel();
        dm->Tbl_Senet_Borclu->edit();
        // Forty characters do not fit TC_NO, so post throws with kind Truncation.
        dm->Tbl_Senet_Borclu->setValue(QStringLiteral("TC_NO"), QString(40, u'9'));
        try {
            dm->Tbl_Senet_Borclu->post();
            QFAIL("no error");
        } catch (const fb::Error &e) {
            QCOMPARE(e.kind(), fb::Error::Kind::Truncation);
        }
        // Cancel returns the dataset to browse state.
        dm->Tbl_Senet_Borclu->cancel();
    }

    void printMarkResetQuery()
    {
        openMain();
        addNoteFile(QStringLiteral("A"), {1, 2});
        // pFIBQuery1 clears the print marks. Tbl_Rapor then finds nothing, and the notes read
        // YAZDIR "False" after a full refresh.
        dm->pFIBQuery1->execute();
        dm->Tbl_Rapor->open();
        QCOMPARE(dm->Tbl_Rapor->recordCount(), 0);
        dm->Tbl_Senet_Tutar->fullRefresh();
        QCOMPARE(dm->Tbl_Senet_Tutar->value(QStringLiteral("YAZDIR")).toString(),
                 QStringLiteral("False"));
    }

    void modelFollowsTheDataset()
    {
        openMain();
        // Both testers check each model's signals and consistency through every change below, and
        // report failures through QtTest.
        QAbstractItemModelTester tester(dm->Ds_Senet_Tutar,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tester2(dm->Ds_Senet_Borclu,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        addNoteFile(QStringLiteral("A"), {1250.5, 3});
        DatasetModel *m = dm->Ds_Senet_Tutar;
        QCOMPARE(m->rowCount(), 2);
        const int col = m->columnOfField(QStringLiteral("TUTAR"));
        // The model shows amounts with grouping and a decimal comma, and without the trailing
        // space the calculator grid adds.
        QCOMPARE(m->data(m->index(0, col)).toString(), QStringLiteral("1.250,50"));
        // With auto-post, setData writes the value and posts at once, leaving the dataset in
        // Browse.
        m->setAutoPost(true);
        QVERIFY(m->setData(m->index(1, col), 4.75));
        QCOMPARE(dm->Tbl_Senet_Tutar->state(), Dataset::State::Browse);
        QCOMPARE(dm->Tbl_Senet_Tutar->fieldByName(QStringLiteral("TUTAR")).asCents(), qint64(475));
        // Removing through the dataset shrinks the model too.
        dm->Tbl_Senet_Tutar->remove();
        QCOMPARE(m->rowCount(), 1);
        // A filter rejecting every row empties both the model and recordCount; clearing it brings
        // the row back.
        dm->Tbl_Senet_Tutar->setFilter([](const Dataset &, int) { return false; });
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 0);
        dm->Tbl_Senet_Tutar->clearFilter();
        QCOMPARE(m->rowCount(), 1);
    }
};

// Only the data module and its models are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDataModule)
#include "test_datamodule.moc"
