#include "app/calculatorcommands.h"

#include "calculators/ort_vade.h"
#include "notefiles/AnaForm.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "widgets/gridexport.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// "Excel'e Aktar >>" of the calculator: the same save dialog and file naming as the lists.
void exportCalculator(TFrm_Ortalama_Vade *calculator)
{
    const QString chosen = askXlsFile(calculator);
    if (chosen.isEmpty())
        return;
    const QString path = xlsFileName(chosen);
    QString reason;
    if (calculator->writeToXls(path, &reason))
        return;
    showException(std::make_exception_ptr(Error(u"\"%1\" dosyası yazılamadı.\n%2"_s.arg(
                      QDir::toNativeSeparators(path), reason))),
                  calculator);
}

} // namespace

void connectCalculatorCommands(TFRMANAFORM &w)
{
    // The calculator reads and stores nothing.
    TFRMANAFORM *win = &w;
    w.setCommandHandler(CommandId::AverageMaturity, [win] {
        TFrm_Ortalama_Vade calculator(win);
        calculator.setExport(exportCalculator);
        calculator.exec();
    });
}

} // namespace ks
