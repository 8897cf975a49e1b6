// kavrin-senet-pdf: renders a template with a company's data and the bindings of the note
// print routine, without a window. For batch printing and for checking templates.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/dbsettings.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "reports/DtModulRapor.h"
#include "reports/noteprint.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace ks;

namespace {

// Writes the message to stderr with the "Hata: " prefix and returns exit code 1, so main can end
// with return fail(...).
int fail(const QString &message)
{
    QTextStream(stderr) << "Hata: " << message << "\n";
    return 1;
}

} // namespace

// The steps run in this order: check the arguments and the template, connect the company-list
// database, find the company row, connect that company's own database, open the note tables,
// optionally move to the note file, then bind, prepare and export.
int main(int argc, char **argv)
{
    // Fonts and painting need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Bir rapor şablonunu firma verisiyle PDF'e basar."));
    p.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Veri klasörü."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Firma kodu."),
                                     QStringLiteral("CODE"));
    const QCommandLineOption templ(QStringLiteral("template"),
                                   QStringLiteral("Şablon dosyası (.fr3)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption noteFile(QStringLiteral("note-file"),
                                      QStringLiteral("Senet dosyası (SENET_BORCLU.ID)."),
                                      QStringLiteral("ID"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Yazılacak PDF dosyası."),
                                 QStringLiteral("FILE"));
    p.addOptions({data, company, templ, noteFile, out});
    p.process(app);
    // --note-file is the only optional option. A missing one produces an error that uses its first
    // name, for example "--data verilmelidir.".
    for (const auto &o : {data, company, templ, out})
        if (!p.isSet(o))
            return fail(QStringLiteral("--%1 verilmelidir.").arg(o.names().first()));

    const QString templatePath = p.value(templ);
    // The template is checked before any database work, so a bad path fails without connecting.
    const QFileInfo tf(templatePath);
    if (!tf.isFile() || !tf.isReadable())
        return fail(QStringLiteral("Şablon dosyası okunamıyor: %1").arg(templatePath));

    try {
        Session ctx;
        ctx.db = DbSettings::load();
        // This replaces the loaded data-folder setting and makes a relative --data path absolute
        // against the current directory.
        ctx.db.dataFolder = QDir(p.value(data)).absolutePath();
        TFrm_DataModule_Firma firma;
        TFrm_DataModule dataModule;
        ctx.firma = &firma;
        ctx.data = &dataModule;
        TFrm_DataModule_Rapor rapor(ctx);

        // The company-list database is connected first, because its DATA_YOL field gives the path
        // of the company's own database.
        ctx.db.apply(*firma.IBDatabase, ctx.db.registryPath());
        firma.IBDatabase->connect();
        firma.Tbl_Firmalar->open();
        if (!firma.Tbl_Firmalar->locate(QStringLiteral("FIRMA_KODU"), p.value(company)))
            return fail(QStringLiteral("Firma bulunamadı: %1").arg(p.value(company)));
        const QString dataYol =
            firma.Tbl_Firmalar->fieldByName(QStringLiteral("DATA_YOL")).asString();
        ctx.db.apply(*dataModule.Database, ctx.db.companyPath(dataYol));
        dataModule.Database->connect();
        // These tables are opened before the note file is located and before the print routine
        // re-reads and binds them.
        for (Dataset *d :
             {dataModule.Tbl_Senet_Borclu, dataModule.Tbl_Senet_Tutar,
              dataModule.Tbl_Senet_Tahsilat, dataModule.Tbl_Tanimlar, dataModule.Tbl_Senet_Ayar})
            d->open();
        if (p.isSet(noteFile)) {
            bool ok = false;
            // A non-numeric ID and an ID with no matching row fail with the same message.
            const qlonglong id = p.value(noteFile).toLongLong(&ok);
            if (!ok || !dataModule.Tbl_Senet_Borclu->locate(QStringLiteral("ID"), id))
                return fail(QStringLiteral("Senet dosyası bulunamadı: %1").arg(p.value(noteFile)));
        }
        dataModule.Tbl_Vadesi_Gelen->open();
        prepareNotePrintWithTemplate(rapor, templatePath);
        // Template warnings are printed but do not stop the export.
        for (const QString &w : rapor.frxReport1.warnings())
            QTextStream(stderr) << "Uyarı: " << w << "\n";
        // Calling prepare() explicitly lays the pages out afresh with the bindings just made.
        // exportPdf would prepare only if nothing were prepared yet.
        rapor.frxReport1.prepare();
        rapor.frxReport1.exportPdf(p.value(out));
        // Reading changes nothing; leave the database as found.
        dataModule.Transaction->rollback();
        return 0;
    } catch (const ks::Error &e) {
        return fail(e.message());
    }
}
