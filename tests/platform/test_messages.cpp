/*
 * Checks the message and shell services in two ways. One uses the scripted and recording
 * replacements installed into the services, which answer from a queue and record each call. The
 * other uses the real implementations, whose message boxes a zero-delay timer inspects and
 * answers. Replacements nest, and each one restores the previous service when it is destroyed.
 * QTEST_MAIN is used because the real boxes need a QApplication.
 */
#include "platform/messages.h"
#include "platform/services.h"
#include "platform/shell.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using ks::Messages;

namespace {

// Holds what the box showed; it stays unchanged if no modal box was active.
struct SeenBox
{
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Looks at the box the real service opens and presses one of its buttons.
void pressWhenShown(SeenBox &seen, QMessageBox::StandardButton press)
{
    // The timer fires once the event loop runs, which happens inside the modal box's loop. seen is
    // captured by reference, which holds because the service call blocks until the box closes.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        // A box without the requested button is rejected, so the test cannot hang.
        if (QAbstractButton *b = box->button(press))
            b->click();
        else
            box->reject();
    });
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptedAnswersAndRecords()
    {
        ks::Services services;
        // Constructing the scripted service installs it into services.
        ks::ScriptedMessages scripted(services);
        QCOMPARE(&services.messages(), &scripted);
        scripted.enqueue(Messages::Yes);
        scripted.enqueue(Messages::No);
        auto &m = services.messages();
        QCOMPARE(m.ask(nullptr, u"Silinsin mi?"_s, u"Dikkat"_s), Messages::Yes);
        m.warn(nullptr, u"Firma bulunamadı."_s, u"Uyarı"_s);
        QCOMPARE(m.ask(nullptr, u"Kaydedilsin mi?"_s, u"Onay"_s, Messages::Warning), Messages::No);
        m.inform(nullptr, u"Tamam."_s, u"Bilgi"_s);
        m.error(nullptr, u"Hata."_s, u"Hata"_s, Messages::Warning);
        // Out of answers: the default, and still recorded.
        QCOMPARE(m.ask(nullptr, u"Çıkılsın mı?"_s, u"Uyarı"_s), Messages::No);
        // The queue is empty here; setDefaultAnswer changes what is returned, which was No until
        // now.
        scripted.setDefaultAnswer(Messages::Yes);
        QCOMPARE(m.ask(nullptr, u"Yine?"_s, u"Uyarı"_s), Messages::Yes);

        const auto &shown = scripted.shown();
        // Every call is recorded, including those answered by the default.
        QCOMPARE(shown.size(), 7);
        using K = Messages::Kind;
        const QList<K> kinds{K::Ask, K::Warn, K::Ask, K::Inform, K::Error, K::Ask, K::Ask};
        // ask uses the Question icon unless another is passed, and error keeps the icon it is
        // given.
        const QList<Messages::Icon> icons{
            Messages::Question, Messages::Warning,  Messages::Warning, Messages::Information,
            Messages::Warning,  Messages::Question, Messages::Question};
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown.at(i).kind, kinds.at(i));
            QCOMPARE(shown.at(i).icon, icons.at(i));
        }
        QCOMPARE(shown.at(1).text, u"Firma bulunamadı."_s);
        QCOMPARE(shown.at(1).caption, u"Uyarı"_s);
        QCOMPARE(scripted.texts().at(2), u"Kaydedilsin mi?"_s);
        QCOMPARE(scripted.pendingAnswers(), 0);
    }

    // Nested scopes unwind in reverse order back to the real service.
    void scriptedUninstallsItself()
    {
        ks::Services services;
        Messages *real = &services.messages();
        {
            ks::ScriptedMessages outer(services);
            {
                ks::ScriptedMessages inner(services);
                QCOMPARE(&services.messages(), &inner);
            }
            QCOMPARE(&services.messages(), &outer);
        }
        QCOMPARE(&services.messages(), real);
    }

    void realQuestionBox()
    {
        QVERIFY(!dynamic_cast<ks::ScriptedMessages *>(&ks::Services().messages()));
        SeenBox seen;
        pressWhenShown(seen, QMessageBox::Yes);
        QCOMPARE(ks::Services().messages().ask(nullptr, u"Silinsin mi?"_s, u"Dikkat"_s),
                 Messages::Yes);
        QCOMPARE(seen.text, u"Silinsin mi?"_s);
        QCOMPARE(seen.caption, u"Dikkat"_s);
        QCOMPARE(seen.icon, QMessageBox::Question);
        // The answer follows the button that was pressed.
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);

        pressWhenShown(seen, QMessageBox::No);
        QCOMPARE(ks::Services().messages().ask(nullptr, u"?"_s, u"Onay"_s, Messages::Warning),
                 Messages::No);
        QCOMPARE(seen.icon, QMessageBox::Warning);
    }

    // which picks inform, warn or error as 0, 1 or 2, and the expected icon is stored as an int.
    void realOkBoxes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("icon");
        QTest::newRow("inform") << 0 << int(QMessageBox::Information);
        QTest::newRow("warn") << 1 << int(QMessageBox::Warning);
        QTest::newRow("error") << 2 << int(QMessageBox::Critical);
    }

    void realOkBoxes()
    {
        QFETCH(int, which);
        QFETCH(int, icon);
        SeenBox seen;
        pressWhenShown(seen, QMessageBox::Ok);
        auto &m = ks::Services().messages();
        if (which == 0)
            m.inform(nullptr, u"metin"_s, u"Bilgi"_s);
        else if (which == 1)
            m.warn(nullptr, u"metin"_s, u"Uyarı"_s);
        else
            m.error(nullptr, u"metin"_s, u"Hata"_s);
        QCOMPARE(seen.text, u"metin"_s);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void recordingShell()
    {
        QTemporaryDir dir;
        const QString video = dir.filePath(u"Tanitim.EXE"_s);
        QFile f(video);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // Constructing RecordingShell makes ks::shell() return it. It records each call, failed
        // ones included, so entry 1 is the refused open.
        ks::RecordingShell rec;
        QCOMPARE(&ks::shell(), &rec);
        auto &sh = ks::shell();
        QVERIFY(sh.openFile(video));
        QVERIFY(!sh.openFile(dir.filePath(u"Yok.EXE"_s)));
        QVERIFY(sh.exploreFolder(dir.path()));
        QVERIFY(!sh.exploreFolder(dir.filePath(u"Yedekler"_s)));
        QVERIFY(sh.openUrl(QUrl(u"https://example.com/"_s)));
        QVERIFY(sh.mailTo(u"destek@example.com"_s, u"Kavrin Senet"_s));
        QCOMPARE(rec.calls().size(), 6);
        QCOMPARE(rec.calls().at(0).kind, ks::RecordingShell::Kind::File);
        QCOMPARE(rec.calls().at(1).opened, false);
        QCOMPARE(rec.calls().at(5).kind, ks::RecordingShell::Kind::Mail);
        QCOMPARE(rec.calls().at(5).subject, u"Kavrin Senet"_s);
    }

    void mailUrl()
    {
        // The subject is percent-encoded from UTF-8, and an empty subject leaves out the query.
        QCOMPARE(ks::Shell::mailUrl(u"destek@example.com"_s, u"Kavrin Senet Ç"_s)
                     .toString(QUrl::FullyEncoded),
                 u"mailto:destek@example.com?subject=Kavrin%20Senet%20%C3%87"_s);
        QCOMPARE(ks::Shell::mailUrl(u"a@b.c"_s, QString()).toString(), u"mailto:a@b.c"_s);
    }

    void realShellRefusesMissingFiles()
    {
        // The real shell must return false for paths that do not exist.
        ks::DesktopShell real;
        QVERIFY(!real.openFile(u"/nonexistent/Tanitim.EXE"_s));
        QVERIFY(!real.exploreFolder(u"/nonexistent/Yedekler"_s));
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
