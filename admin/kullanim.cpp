/*
 * Shows the first-use guide and keeps its "show at start" switch in acilis.ini. The constructor
 * builds a panel of numbered steps, a button that runs the caller's note-settings callback and
 * then closes, and the check box. showEvent loads the box from the switch, and done writes it back
 * on every closing, so the file and the box agree after each showing.
 */
#include "admin/kullanim.h"

#include "platform/errorhandler.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// A fresh IniFile on each call, so every read sees what the last write left in the file.
IniFile acilis()
{
    return IniFile(settingsFile(u"acilis.ini"_s));
}

} // namespace

QString readGuideSwitch()
{
    // Returns the stored text as is; showEvent ticks the box only for "True".
    return acilis().read(u"KULLANIM"_s, u"DURUM"_s);
}

void writeGuideSwitch(bool on)
{
    // Writes exactly "True" or "False", the text readGuideSwitch's callers compare against.
    acilis().write(u"KULLANIM"_s, u"DURUM"_s, on ? u"True"_s : u"False"_s);
}

TFrm_Kullanim::TFrm_Kullanim(std::function<void()> showNoteSettings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_showNoteSettings(std::move(showNoteSettings))
{
    setObjectName(u"Frm_Kullanim"_s);
    setWindowTitle(u"Program İlk Kullanım Bilgisi"_s);
    setSizeGripEnabled(true);

    auto *panel = new QFrame;
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);

    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *heading = new QLabel(u"İlk Kullanım Bilgisi :"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    // Each line becomes one wrapping label, named Label1 to Label5 in this order.
    static const char16_t *const lines[] = {
        u"1- Programın ilk kullanımında öncelikle \"Senet Ayarları\" bölümünden senet alacaklı ve "
        u"gerekli bilgilerin girşini yapınız.",
        u"2- Yeni senet düzenlemek için \"Kayıt Ekle\" butonuna tıklayınız. Borçlu bilgileri ve "
        u"kefil bilgilerini giriş yapınız.",
        u"3- Tekli veya sıralı senet eklemek için \"Yeni Senet Ekle\" butonuna tıklayınız.",
        u"4- Girişi tamamlanan senetleri yazdırmak için \"Senet Yazdır\" butona tıklayıp size "
        u"uygun "
        u"senet şablonundan çıktı alabilirsiniz.",
        u"5- Raporlama ve diğer özellikler için menüleri kullanabilirsiniz."};
    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addSpacing(4);
    int n = 1;
    for (const char16_t *line : lines) {
        auto *label = new QLabel(QString::fromUtf16(line));
        label->setObjectName(u"Label%1"_s.arg(n++));
        label->setWordWrap(true);
        text->addWidget(label);
    }
    text->addStretch();

    auto *settings = new QPushButton(u"Senet ayarları\niçin tıklayınız."_s);
    settings->setObjectName(u"cxButton2"_s);
    settings->setAutoDefault(false);
    settings->setMinimumHeight(48);
    connect(settings, &QPushButton::clicked, this, &TFrm_Kullanim::goToNoteSettings);
    auto *side = new QVBoxLayout;
    side->addWidget(settings);
    side->addStretch();

    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(icon, 0, Qt::AlignTop);
    panelLayout->addLayout(text, 1);
    panelLayout->addLayout(side);

    m_showAtStart = new QCheckBox(u"Açılışta bu ekranı göster"_s);
    m_showAtStart->setObjectName(u"cxCheckBox1"_s);
    auto *close = new QPushButton(u"&Kapat"_s);
    close->setObjectName(u"cxButton1"_s);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TFrm_Kullanim::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStart);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);
    resize(680, 320);
}

void TFrm_Kullanim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a non-spontaneous show, one from show() or exec(), reloads the box. A show raised by
    // the window system, such as a restore from minimized, keeps a tick the user changed but has
    // not yet written.
    if (!event->spontaneous())
        m_showAtStart->setChecked(readGuideSwitch() == u"True"_s);
}

void TFrm_Kullanim::goToNoteSettings()
{
    // The callback may be empty, which is the constructor's default; the guide still closes.
    if (m_showNoteSettings)
        m_showNoteSettings();
    // accept goes through done, so this path also writes the switch.
    accept();
}

void TFrm_Kullanim::done(int result)
{
    // A switch that cannot be written is reported; the guide closes all the same, so a
    // read-only settings file never traps the user in it.
    const bool on = m_showAtStart->isChecked();
    // Read before the lambda so it captures a plain bool rather than the widget.
    runGuarded(this, [on] { writeGuideSwitch(on); });
    QDialog::done(result);
}

} // namespace ks
