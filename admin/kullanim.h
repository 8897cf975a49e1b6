#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;

namespace ks {

// The guide switch: acilis.ini, KULLANIM / DURUM. Only the exact text "True" is on.
QString readGuideSwitch();
void writeGuideSwitch(bool on);

// The first-use guide. Its check box shows the guide switch and every closing writes it back.
class TFrm_Kullanim : public QDialog
{
    Q_OBJECT
public:
    // showNoteSettings makes the main window show its note settings tab.
    explicit TFrm_Kullanim(std::function<void()> showNoteSettings = {}, QWidget *parent = nullptr);

    // "Senet ayarları için tıklayınız.": the note settings, then the guide closes.
    void goToNoteSettings();

    // Every way of closing (the buttons, Esc, the close box) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void()> m_showNoteSettings;
    QCheckBox *m_showAtStart;
};

} // namespace ks
