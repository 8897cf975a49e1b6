#pragma once

#include <QString>
#include <functional>

class QWidget;

// The "Yardım" menu's commands. Shell requests report nothing: a missing video, browser or
// mail program leaves everything as it was.
namespace ks::help {

// The program folder with its final separator.
QString programFolder();
// The subject of the mail written from the help menu (plain ASCII letters).
QString mailSubject();

// "Eğitim Videosu": Tanitim.EXE in the program folder.
void openTrainingVideo();
// "Kavrin Yazılım Web Sayfası".
void openWebSite();
// "Kavrin Yazılım'a E-Mail Gönder".
void mailMaker();
// "Programın Çalıştığı Klasör": the folder in a message, then the folder itself after OK.
void showProgramFolder(QWidget *parent);
// "İlk Kullanım Bilgisi": the guide, modally; showNoteSettings as for TFrm_Kullanim.
void showFirstUseGuide(QWidget *parent, const std::function<void()> &showNoteSettings);
// "Kavrin Yazılım  Hakkında": the about window, modally.
void showAbout(QWidget *parent);

} // namespace ks::help
