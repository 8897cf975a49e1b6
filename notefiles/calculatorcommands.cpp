/*
 * Attaches the average maturity calculator to its button and gives it an export callback. The
 * callback shows a save dialog for .xls files, then writes the file, and a failed write is shown
 * as an error naming the file and the reason.
 */
#include "notefiles/calculatorcommands.h"

#include "calculators/ort_vade.h"
#include "notefiles/AnaForm.h"
#include "notefiles/gridexport.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"

#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// "Excel'e Aktar >>" of the calculator: the same save dialog and file naming as the lists.
void exportCalculator(TFrm_Ortalama_Vade *calculator)
{
    QFileDialog dlg(calculator);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(u"Microsoft Excel Belgesi (*.xls)"_s);
    dlg.setDefaultSuffix(u"xls"_s);
    // An existing file is replaced without a confirmation prompt.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // Whatever extension was chosen is replaced with .xls before writing.
    const QString path = xlsFileName(dlg.selectedFiles().constFirst());
    QString reason;
    if (calculator->writeToXls(path, &reason))
        return;
    showException(std::make_exception_ptr(Error(u"\"%1\" dosyası yazılamadı.\n%2"_s.arg(
                      QDir::toNativeSeparators(path), reason))),
                  calculator);
}

} // namespace

void connectCalculatorCommands(TFRMANAFORM &w, AppContext &ctx)
{
    Q_UNUSED(ctx); // the calculator reads and stores nothing
    TFRMANAFORM *win = &w;
    w.setCommandHandler(u"cxButton13"_s, [win] {
        TFrm_Ortalama_Vade calculator(win);
        calculator.setExport(exportCalculator);
        calculator.exec();
    });
}

} // namespace ks
