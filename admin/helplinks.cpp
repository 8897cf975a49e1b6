/*
 * Runs the help menu's commands: shell requests for the training video, web site and mail, a
 * message naming the program folder, and the guide and about windows shown modally on the stack.
 */
#include "admin/helplinks.h"

#include "admin/Hakkinda.h"
#include "admin/kullanim.h"
#include "platform/maker.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace ks::help {

QString programFolder()
{
    QString dir = programDir();
    // Example: "C:/Prog" becomes "C:/Prog/", so a file name can be appended directly.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString mailSubject()
{
    return u"Kavrin Yazilim Senet Programi Hakkinda..."_s;
}

void openTrainingVideo()
{
    shell().openFile(programFolder() + maker::trainingVideo());
}

void openWebSite()
{
    shell().openUrl(QUrl(maker::webUrl()));
}

void mailMaker()
{
    shell().mailTo(maker::email(), mailSubject());
}

void showProgramFolder(QWidget *parent)
{
    servicesOf(parent).messages().inform(
        parent, u"Programın Çalıştığı Klasör :\n"_s + programFolder(), u"Bilgi"_s);
    shell().exploreFolder(programFolder());
}

void showFirstUseGuide(QWidget *parent, const std::function<void()> &showNoteSettings)
{
    // On the stack: exec blocks until the guide closes, and the guide is destroyed on return.
    TFrm_Kullanim guide(showNoteSettings, parent);
    guide.exec();
}

void showAbout(QWidget *parent)
{
    TFRMHAKKINDA about(parent);
    about.exec();
}

} // namespace ks::help
