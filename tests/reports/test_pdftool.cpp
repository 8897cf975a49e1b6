// kavrin-senet-pdf as a user runs it: a PDF for good input, a clear message and a non-zero
// exit for bad input.
#include "data/connection.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// One master band over the notes whose memo prints the debtor and the amount in words; the good
// row expects this to read "Şule Ünal BİNBİR.TL".
static QByteArray goodTemplate()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="P" PaperWidth="210" PaperHeight="297">
<TfrxMasterData Name="M" Top="0" Height="20" Width="700" DataSetName="Fr_Senet_Tutar">
<TfrxMemoView Name="T" Width="700" Height="20" Text="[Fr_Senet_Borclu.&#34;BORCLU&#34;] [Senet_Yazi]"/>
</TfrxMasterData></TfrxReportPage></TfrxReport>)";
}

// Runs the PDF tool as a separate process against one test database; tmp holds each row's template
// and output.
class TestPdfTool : public QObject
{
    Q_OBJECT
    ks::test::TestData td;
    QTemporaryDir tmp;

    // The exit code and the standard error text of one run.
    struct Run
    {
        int code;
        QString err;
    };
    Run run(const QStringList &args)
    {
        QProcess p;
        // The tool is found through KS_PROGRAM_DIR, so that variable must be set for the test to
        // start it.
        p.setProgram(qEnvironmentVariable("KS_PROGRAM_DIR") + QStringLiteral("/kavrin-senet-pdf"));
        p.setArguments(args);
        p.start();
        // After 60 seconds the run counts as failed with code −1, which no row expects.
        if (!p.waitForFinished(60000))
            return {-1, QStringLiteral("timeout")};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    // Writes bytes into tmp and returns the full path; the same name overwrites the previous row's
    // file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    // Runs once for every row: debtor 7 with one note of 1001 marked True, which is what the good
    // row's words spell.
    void initTestCase()
    {
        fb::Connection c(QStringLiteral("c"));
        c.setDatabaseName(td.companyPath());
        c.connect();
        c.executeImmediate(
            QStringLiteral("INSERT INTO SENET_BORCLU (ID, BORCLU) VALUES (7, 'Şule Ünal')"));
        c.executeImmediate(
            QStringLiteral("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, TUTAR, YAZDIR) "
                           "VALUES (1, 7, 1001, 'True')"));
        c.disconnect();
    }

    void cases_data()
    {
        const QByteArray good = goodTemplate();
        // Same template with a data source name that does not exist; the tool's error must name
        // it.
        QByteArray bad = good;
        bad.replace("Fr_Senet_Borclu", "Fr_Olmayan");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("noteFile");
        QTest::addColumn<QByteArray>("templ");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << "DEMO"
                              << "7" << good << 0 << QString();
        // The code in lowercase is not found, so the company lookup keeps letter case.
        QTest::newRow("unknown company") << "demo"
                                         << "7" << good << 1 << "Firma bulunamadı";
        QTest::newRow("unknown note file") << "DEMO"
                                           << "99" << good << 1 << "Senet dosyası bulunamadı";
        // A note file ID that is not a number gives the same message as an unknown one.
        QTest::newRow("not a number") << "DEMO"
                                      << "x" << good << 1 << "Senet dosyası bulunamadı";
        QTest::newRow("template error") << "DEMO"
                                        << "7" << bad << 1 << "Fr_Olmayan";
        // For bytes that are not XML only the word "Hata" is required in the message.
        QTest::newRow("not xml") << "DEMO"
                                 << "7" << QByteArray("<<<") << 1 << "Hata";
    }
    void cases()
    {
        QFETCH(QString, company);
        QFETCH(QString, noteFile);
        QFETCH(QByteArray, templ);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = tmp.filePath(QStringLiteral("out.pdf"));
        // Output from an earlier row is removed so the existence checks below reflect this run
        // only.
        QFile::remove(out);
        const Run r =
            run({QStringLiteral("--data"), td.dataFolder(), QStringLiteral("--company"), company,
                 QStringLiteral("--template"), writeFile(QStringLiteral("t.fr3"), templ),
                 QStringLiteral("--note-file"), noteFile, QStringLiteral("--out"), out});
        QCOMPARE(r.code, exitCode);
        if (exitCode == 0) {
            QVERIFY(QFile::exists(out));
            QProcess text;
            // pdftotext writes the text to standard output when given "-"; it must be installed
            // for the good row.
            text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
            QVERIFY(text.waitForFinished());
            QVERIFY(QString::fromUtf8(text.readAllStandardOutput())
                        .contains(QStringLiteral("Şule Ünal BİNBİR.TL")));
        } else {
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
            // A failing run must not leave a PDF behind.
            QVERIFY(!QFile::exists(out));
        }
    }

    void unreadableTemplate()
    {
        // The template path does not exist and no note file is given; the missing file is reported
        // first.
        const Run r = run({QStringLiteral("--data"), td.dataFolder(), QStringLiteral("--company"),
                           QStringLiteral("DEMO"), QStringLiteral("--template"),
                           tmp.filePath(QStringLiteral("yok.fr3")), QStringLiteral("--out"),
                           tmp.filePath(QStringLiteral("o.pdf"))});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Şablon dosyası okunamıyor")));
    }
};

QTEST_GUILESS_MAIN(TestPdfTool)
#include "test_pdftool.moc"
