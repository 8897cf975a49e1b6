// Opens the note file list and the all-notes list of a 100,000-note company through the data
// module, and fetches the same SELECTs with a plain OO API loop in the same run.
// Prints the medians, the resident memory after loading, and "ratio X.XX" (ours / plain).
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/fbcore.h"
#include "data/transaction.h"
#include "install/setupdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Firebird;

namespace {

// Takes its own copy and returns the element at size/2 after sorting: the 3rd of 5 runs, the upper
// middle for an even count. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Reads the kB figure after key in /proc/self/status, e.g. "VmRSS:   51200 kB" gives 51200;
// returns -1 if the file cannot be opened or no line starts with key.
long residentKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The reference: prepare, open a cursor, fetch every row into the message buffer.
long plainFetch(fb::Transaction &t, const QString &sql)
{
    return fb::guard([&] {
        fb::Status st;
        IAttachment *att = t.connection()->attachment();
        // SQL dialect 3, with the output metadata fetched at prepare time.
        IStatement *stmt = att->prepare(&st, t.handle(), 0, sql.toUtf8().constData(), 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        // One buffer sized to a single output message, overwritten by every fetch: rows are
        // counted, not kept.
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        IResultSet *rs = stmt->openCursor(&st, t.handle(), nullptr, nullptr, meta, 0);
        long rows = 0;
        // Stops at the first result other than RESULT_OK, end of data included.
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        return rows;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Note count from the first argument, 100000 without one.
    const int notes = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = 5;
    QTemporaryDir tmp;
    ks::setup::Options o;
    o.dataDir = tmp.path();
    o.password = QStringLiteral("bench");
    o.sqlDir = QStringLiteral(KS_SOURCE_DIR_DEFAULT "/install/sql");
    QElapsedTimer clock;
    clock.start();
    const ks::setup::Result r = ks::setup::createDataFolder(o);
    {
        fb::Connection c(QStringLiteral("demo"));
        c.setDatabaseName(r.companyPath);
        c.connect();
        // Fills the demo company through a short-lived connection that is closed before the data
        // module attaches.
        ks::setup::fillDemo(c, notes, QDate(2026, 12, 12));
        c.disconnect();
    }
    // (notes + 4) / 5 is notes / 5 rounded up: 100000 gives 20000, 7 gives 2.
    std::printf("demo company: %d notes in %d note files, made in %.1f s\n", notes, (notes + 4) / 5,
                clock.elapsed() / 1000.0);

    ks::TFrm_DataModule dm;
    dm.Database->setDatabaseName(r.companyPath);
    dm.Database->connect();
    // Baseline after connecting, before either list is loaded.
    const long baseKb = residentKb("VmRSS:");

    std::vector<double> oursB, oursT, plainB, plainT;
    int rowsB = 0, rowsT = 0;
    for (int i = 0; i < runs; ++i) {
        // Both lists are closed before each run, so every open is timed from scratch.
        dm.Tbl_Senet_Borclu->close();
        dm.Tbl_Tum_Senetler->close();
        clock.restart();
        dm.Tbl_Senet_Borclu->open();
        oursB.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        dm.Tbl_Tum_Senetler->open();
        oursT.push_back(clock.nsecsElapsed() / 1e6);
        rowsB = dm.Tbl_Senet_Borclu->recordCount();
        rowsT = dm.Tbl_Tum_Senetler->recordCount();

        clock.restart();
        // Same transaction and the same SELECT text as the dataset, so both sides read the same
        // rows.
        plainFetch(*dm.Transaction, dm.Tbl_Senet_Borclu->selectSql());
        plainB.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        plainFetch(*dm.Transaction, dm.Tbl_Tum_Senetler->selectSql());
        plainT.push_back(clock.nsecsElapsed() / 1e6);
    }
    const long loadedKb = residentKb("VmRSS:");
    // The ratio compares sums of per-list medians, not medians of per-run sums.
    const double ours = median(oursB) + median(oursT);
    const double plain = median(plainB) + median(plainT);
    std::printf("Tbl_Senet_Borclu: %d rows, ours %.1f ms, plain %.1f ms (medians of %d)\n", rowsB,
                median(oursB), median(plainB), runs);
    std::printf("Tbl_Tum_Senetler: %d rows, ours %.1f ms, plain %.1f ms (medians of %d)\n", rowsT,
                median(oursT), median(plainT), runs);
    std::printf(
        "resident memory: %.1f MB after loading both lists (%.1f MB before, peak %.1f MB)\n",
        loadedKb / 1024.0, baseKb / 1024.0, residentKb("VmHWM:") / 1024.0);
    std::printf("targets: ratio <= 1.50, memory <= 150 MB\n");
    std::printf("ratio %.2f\n", ours / plain);
    return 0;
}
