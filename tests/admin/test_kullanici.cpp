// The user window on a real registry: passwords reach the table only as Argon2id hashes,
// an unchanged password field keeps the stored hash, the list and the editor never show a
// stored value, the last user is kept, and deletions wait in the registry transaction.
#include "admin/Firma.h"
#include "admin/Kullanici.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/passwordhash.h"
#include "platform/services.h"
#include "tests/support/testdb.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace ks;

// Key presses carrying text, so Turkish letters arrive as the keyboard sends them.
static void typeText(QWidget *w, const QString &text)
{
    // Each character goes as a press and a release with key code 0, so the text alone tells the
    // editor what was typed.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Each slot starts from a registry whose only user is ADMIN, stored with the hash of Gizli1 by
// init.
class TestKullanici : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // The registry's data module. The window edits its Tbl_Kullanici, and Tbl_Kullanicilar is the
    // list the sign-in reads.
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    Services services;
    // Records every message shown and answers questions with enqueued or default answers.
    std::unique_ptr<ScriptedMessages> msgs;
    Session ctx{.services = &services};

    // A separate connection opened for one statement against the registry, used to seed users and
    // to rewrite stored passwords.
    void exec(const QString &sql)
    {
        fb::Connection c("setup");
        c.setDatabaseName(td->registryPath());
        c.setPassword("quillbank");
        c.connect();
        c.executeImmediate(sql);
        c.disconnect();
    }
    // The ID comes from GEN_FIRMA_TANIM_ID, and sifre is stored exactly as given. Every call here
    // passes a hash from hashPassword; plain text reaches the table only through the UPDATE in the
    // change test.
    void seedUser(const QString &name, const QString &sifre)
    {
        exec(QString("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE) VALUES "
                     "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', '%2')")
                 .arg(name, sifre));
    }
    // What another connection sees: only committed rows, one text per row.
    QStringList committed(const QString &sql)
    {
        // Read through its own connection and transaction, so a deletion still pending in the
        // window's transaction shows up here.
        fb::Connection c("reader");
        c.setDatabaseName(td->registryPath());
        c.setPassword("quillbank");
        c.connect();
        QStringList out;
        {
            fb::Transaction t("t", &c);
            Dataset d("d", &t);
            d.setSelectSql(sql);
            d.open();
            for (d.first(); !d.eof(); d.next())
                out << d.value(0).toString();
            d.close();
            t.commit();
        }
        c.disconnect();
        return out;
    }
    // value(0) gives an empty string when no row matches, so a renamed or missing user reads as
    // having no hash.
    QString storedHash(const QString &name)
    {
        const QStringList s =
            committed(QString("select SIFRE from KULLANICI where KULLANICI_ADI = '%1'").arg(name));
        return s.value(0);
    }
    // Ordered by ID, which follows insertion order, so ADMIN from init comes first.
    QStringList committedNames()
    {
        return committed("select KULLANICI_ADI from KULLANICI order by ID");
    }

    QPushButton *button(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    void type(TFrm_Kullanici &w, const QString &field, const QString &text)
    {
        auto *e = qobject_cast<QLineEdit *>(w.grid()->editor(field));
        QVERIFY(e);
        e->selectAll();
        // After selectAll, an empty text becomes a Delete that clears the field, since typing
        // nothing would leave the old text in place.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            typeText(e, text);
    }
    // The window opens on ctx as init built it; showing it makes the focus checks meaningful.
    std::unique_ptr<TFrm_Kullanici> open()
    {
        auto w = std::make_unique<TFrm_Kullanici>(ctx);
        w->show();
        return w;
    }

private Q_SLOTS:
    void init()
    {
        td = std::make_unique<test::TestData>();
        // Seeded before the module connects, so the window's first read already holds ADMIN.
        seedUser("ADMIN", hashPassword("Gizli1"));
        firma = std::make_unique<TFrm_DataModule_Firma>();
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->setPassword("quillbank");
        firma->IBDatabase->connect();
        // ctx is rebuilt and then given the registry module and the data folder, so nothing
        // carries over from the previous slot.
        ctx = Session{.services = &services};
        ctx.firma = firma.get();
        ctx.db.dataFolder = td->dataFolder();
        msgs = std::make_unique<ScriptedMessages>(services);
    }
    void cleanup()
    {
        // Messages go first, then the registry connection, and the test data last, so no
        // connection outlives its files.
        msgs.reset();
        firma.reset();
        td.reset();
    }

    void windowLayout()
    {
        auto w = open();
        QCOMPARE(w->windowTitle(), "Kullanıcı Bilgisi");
        QCOMPARE(w->pages()->tabText(0), "Kullanıcı Listesi");
        QCOMPARE(w->pages()->tabText(1), "Kullanıcı Tanımları");
        QAbstractItemModel *m = w->list()->model();
        // Only two columns: the name and the masked password.
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), "Kullanıcı Adı");
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), "Şifre");
        QCOMPARE(m->index(0, 0).data().toString(), "ADMIN");
        // The list shows a fixed mask, never the hash or its length.
        QCOMPARE(m->index(0, 1).data().toString(), QString(6, QChar(0x25CF)));
        QStringList texts;
        for (const char *b :
             {"cxButton1", "cxButton2", "cxButton3", "cxButton4", "cxButton5", "cxButton6"})
            texts << button(*w, b)->text();
        QCOMPARE(texts, (QStringList{"Kullanıcı Ekle", "Kullanıcı Değiştir", "Kullanıcı Sil",
                                     "Kapat", "Kaydet", "Vazgeç"}));
        // While browsing, Kaydet and the editor grid are both off.
        QVERIFY(!button(*w, "cxButton5")->isEnabled() && !w->grid()->isEnabled());
        QStringList shown, hidden;
        for (const QString &f : w->grid()->fields())
            (w->grid()->isShown(f) ? shown : hidden) << w->grid()->captionLabel(f)->text();
        QCOMPARE(shown, (QStringList{"Kullanıcı Adı", "Şifre"}));
        // The permission flags exist as grid fields, but none of them is shown.
        QCOMPARE(hidden, (QStringList{"Ekle", "Değiştir", "Sil", "İncele", "Yönetici"}));
        QCOMPARE(w->passwordEditor()->echoMode(), QLineEdit::Password);
        // Masked echo, and empty on open: the stored hash is never loaded into the editor.
        QCOMPARE(w->passwordEditor()->text(), QString());
    }

    // A new user: name and password typed, the hash stored and verifiable, YONETICI "False"
    // and the other flags empty; the list follows, and the sign-in's list is re-read.
    void addStoresAHash()
    {
        // The sign-in's list is opened beforehand, so finding the new user in it at the end shows
        // it was read again after the save.
        firma->Tbl_Kullanicilar->open();
        auto w = open();
        w->addUser();
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(!button(*w, "cxButton4")->isEnabled());
        // Adding puts focus on the user name.
        QCOMPARE(w->grid()->editor("KULLANICI_ADI"), w->focusWidget());
        type(*w, "KULLANICI_ADI", "Işıl");
        // The password holds ş and a dotted capital İ. The later check that a lowercase i fails
        // shows the hash keeps the exact characters.
        type(*w, "SIFRE", "şifre-İ1");
        w->saveUser();
        QCOMPARE(msgs->texts(), QStringList());

        QCOMPARE(committedNames(), (QStringList{"ADMIN", "Işıl"}));
        const QString hash = storedHash("Işıl");
        QVERIFY(isPasswordHash(hash));
        QVERIFY(verifyPassword(hash, "şifre-İ1"));
        QVERIFY(!verifyPassword(hash, "şifre-i1"));
        // Each flag is coalesced to '-', so False followed by four dashes means YONETICI is set
        // and the other four are null.
        QCOMPARE(committed("select coalesce(YONETICI, '-') || coalesce(EKLE, '-') || "
                           "coalesce(SIL, '-') || coalesce(DEGISTIR, '-') || coalesce(INCELE, '-') "
                           "from KULLANICI where KULLANICI_ADI = 'Işıl'"),
                 QStringList{"False----"});

        QCOMPARE(w->pages()->currentIndex(), 0);
        QVERIFY(button(*w, "cxButton4")->isEnabled() && !w->grid()->isEnabled());
        QCOMPARE(w->passwordEditor()->text(), QString());
        // The new row is masked with the same six dots.
        QCOMPARE(w->list()->model()->index(1, 1).data().toString(), QString(6, QChar(0x25CF)));
        QVERIFY(firma->Tbl_Kullanicilar->locate("KULLANICI_ADI", "Işıl"));
    }

    void emptyNameOrPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // An empty entry means the field is left untouched; a blank one is typed as spaces.
        QTest::newRow("no name") << ""
                                 << "x";
        QTest::newRow("blank name") << "  "
                                    << "x";
        QTest::newRow("no password") << "Ayşe"
                                     << "";
    }
    void emptyNameOrPasswordIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        auto w = open();
        w->addUser();
        if (!name.isEmpty())
            type(*w, "KULLANICI_ADI", name);
        if (!password.isEmpty())
            type(*w, "SIFRE", password);
        // Each case (missing name, blank name or missing password) draws the same single message.
        w->saveUser();
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(msgs->shown()[0].text, "Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");
        QCOMPARE(msgs->shown()[0].caption, "Bilgi");
        QCOMPARE(msgs->shown()[0].icon, Messages::Information);
        QCOMPARE(w->pages()->currentIndex(), 1);
        QVERIFY(button(*w, "cxButton5")->isEnabled() && !button(*w, "cxButton4")->isEnabled());
        QCOMPARE(committedNames(), QStringList{"ADMIN"});
        // The typed password is still there to complete the row with.
        QCOMPARE(w->passwordEditor()->text(), password);
        w->cancelUser();
        // Cancel removes the appended row and clears the password editor.
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), 1);
        QCOMPARE(w->passwordEditor()->text(), QString());
    }

    // Changing a user: the editor starts empty (the hash is never shown); leaving it empty
    // keeps the stored hash, typing replaces it; a password kept as typed by an older
    // version is turned into a hash when its user is saved.
    void changeKeepsOrReplacesThePassword_data()
    {
        // stored, when set, overwrites SIFRE with plain text. typed is the new password, or empty
        // to leave it alone. signsInWith is the password the saved hash must accept.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("signsInWith");
        QTest::newRow("unchanged") << ""
                                   << ""
                                   << "Gizli1";
        QTest::newRow("new password") << ""
                                      << "Yeni2"
                                      << "Yeni2";
        QTest::newRow("old plain text kept") << "eski"
                                             << ""
                                             << "eski";
    }
    void changeKeepsOrReplacesThePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, signsInWith);
        // The UPDATE reaches every row, and ADMIN is the only one.
        if (!stored.isEmpty())
            exec(QString("UPDATE KULLANICI SET SIFRE = '%1'").arg(stored));
        // before is ADMIN's hash of Gizli1, or the plain text eski in the third case.
        const QString before = storedHash("ADMIN");
        auto w = open();
        w->changeUser();
        QVERIFY(w->grid()->isEnabled());
        QCOMPARE(w->passwordEditor()->text(), QString());
        // Neither the editor's text nor its placeholder gives away the stored value.
        QVERIFY(!w->passwordEditor()->placeholderText().contains(before));
        // The rename is saved along with the password, so storedHash reads the row under its new
        // name.
        type(*w, "KULLANICI_ADI", "YÖNETİCİ");
        if (!typed.isEmpty())
            type(*w, "SIFRE", typed);
        w->saveUser();
        QCOMPARE(msgs->texts(), QStringList());
        const QString after = storedHash("YÖNETİCİ");
        QVERIFY(isPasswordHash(after));
        QVERIFY(verifyPassword(after, signsInWith));
        // Only when nothing was typed and the old value was already a hash must the stored text
        // come back unchanged.
        if (typed.isEmpty() && stored.isEmpty())
            QCOMPARE(after, before);
        // A typed password replaces the old one outright, so Gizli1 no longer works.
        if (!typed.isEmpty())
            QVERIFY(!verifyPassword(after, "Gizli1"));
    }

    void lastUserIsKept()
    {
        auto w = open();
        // Yes is ready for any question, yet the refusal is the only message, so no confirmation
        // is asked when a single user is left.
        msgs->setDefaultAnswer(Messages::Yes);
        w->deleteUser();
        QCOMPARE(msgs->texts(), QStringList{"Tek Kullanıcıda Silme İşlemi Yapılamaz !"});
        QCOMPARE(msgs->shown()[0].caption, "Bilgi");
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), 1);
    }

    // A deletion waits in the registry transaction: "Vazgeç" brings the user back, the next
    // save makes it permanent.
    void deletionWaitsForTheNextCommit_data()
    {
        QTest::addColumn<bool>("thenSave");
        QTest::newRow("Vazgeç") << false;
        QTest::newRow("Kaydet") << true;
    }
    void deletionWaitsForTheNextCommit()
    {
        QFETCH(bool, thenSave);
        // A second user, so deleting is allowed.
        seedUser("İKİNCİ", hashPassword("p"));
        auto w = open();
        QVERIFY(firma->Tbl_Kullanici->locate("KULLANICI_ADI", "İKİNCİ"));
        // Answering No leaves both users in the table.
        msgs->enqueue(Messages::No);
        w->deleteUser();
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), 2);
        msgs->enqueue(Messages::Yes);
        w->deleteUser();
        QCOMPARE(msgs->shown().size(), 2);
        QCOMPARE(msgs->shown()[1].text, "Kullanıcı kaydını silmek istiyor musunuz ?");
        QCOMPARE(msgs->shown()[1].icon, Messages::Warning);
        // Yes removes İKİNCİ from the window's table, yet another connection still sees both
        // users: the deletion is not committed.
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), 1);
        QCOMPARE(committedNames(), (QStringList{"ADMIN", "İKİNCİ"}));

        // Kaydet after a change commits the pending deletion along with it; Vazgeç rolls it back
        // and İKİNCİ returns.
        w->changeUser();
        if (thenSave)
            w->saveUser();
        else
            w->cancelUser();
        const QStringList expected =
            thenSave ? QStringList{"ADMIN"} : QStringList{"ADMIN", "İKİNCİ"};
        QCOMPARE(committedNames(), expected);
        // Whichever path was taken, the window's table agrees with what is committed.
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), int(expected.size()));
    }

    // While a user is being added or changed the list stays on that row, and the other
    // commands wait for Kaydet or Vazgeç.
    void openEditHoldsTheRow()
    {
        seedUser("İKİNCİ", hashPassword("p"));
        auto w = open();
        w->changeUser();
        // Selecting another row during the change is ignored, and the table stays on record 0.
        w->list()->selectRow(1);
        QCOMPARE(firma->Tbl_Kullanici->recNo(), 0);
        // Deleting during the change shows one message and removes nothing.
        w->deleteUser();
        QCOMPARE(msgs->shown().size(), 1);
        QCOMPARE(firma->Tbl_Kullanici->recordCount(), 2);
        w->cancelUser();
        // Once the change is cancelled, the list moves freely again.
        w->list()->selectRow(1);
        QCOMPARE(firma->Tbl_Kullanici->recNo(), 1);
    }
};

// Runs every private slot, with init before and cleanup after each one.
QTEST_MAIN(TestKullanici)
#include "test_kullanici.moc"
