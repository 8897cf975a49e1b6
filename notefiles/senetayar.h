#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ks {

struct Session;
class Dataset;
class TFRMANAFORM;
class TFrm_DataModule;

// The logo box (cxDBImage1): shows the JPEG of SENET_AYAR.LOGO; its right-click menu loads,
// clears or saves the picture.
class LogoBox : public QFrame
{
    Q_OBJECT
public:
    explicit LogoBox(QWidget *parent = nullptr);
    void setImageData(const QByteArray &jpeg);
    bool hasImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }

Q_SIGNALS:
    void loadRequested();
    void clearRequested();
    void saveAsRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage m_image;
};

// The "Senet Ayarları" tab (cxTabSheet4) of the main window: the note print settings row
// (SENET_AYAR through Tbl_Senet_Ayar on Tr_Senet_Ayar), its editors laid over a picture of
// the printed note, "Senet Ayarlarını Kaydet" and "Vazgeç". The row is put into edit state
// when the tab is shown and stays so until saved or cancelled; leaving the tab after a field
// change asks whether to save. The changed flag is the main window's noteSettingsChanged().
class NoteSettingsPage : public QWidget
{
    Q_OBJECT
public:
    NoteSettingsPage(TFRMANAFORM &window, TFrm_DataModule *dm, QWidget *parent = nullptr);
    ~NoteSettingsPage() override;

    // Tab shown (cxTabSheet4Show): edit state (a new row on an empty table), SENEDIM focused.
    void tabShown();
    // Leaving the tab (cxTabSheet4Exit): after a field change, the save question.
    void tabLeft();
    // "Senet Ayarlarını Kaydet" (cxButton11): post, commit Tr_Senet_Ayar, flag 0, page 0.
    void save();
    // "Vazgeç" (cxButton12): drop the edit, roll Tr_Senet_Ayar back, flag 0, page 0.
    void cancel();

    // The logo: a picture file stored as JPEG (other formats are converted). A file that is
    // not a picture is refused with a message. Neither changes the flag.
    bool loadLogo(const QString &path);
    void clearLogo();

    // The editor of a field (QComboBox or QLineEdit), and the logo box.
    QWidget *editorOf(const QString &field) const;
    LogoBox *logoBox() const { return m_logo; }
    // The editors, the buttons and the logo box in tab order.
    QList<QWidget *> tabOrder() const { return m_order; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeftPanel();
    QWidget *buildNoteForm();
    void reload();
    void write(const QString &field, const QVariant &value);
    void fieldChanged();
    void saveLogoAs();
    void onPageChanged(int index);
    void onFocusChanged(QWidget *old, QWidget *now);

    TFRMANAFORM &m_window;
    TFrm_DataModule *m_dm;
    Dataset *m_ds;
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, QLineEdit *> m_texts;
    QList<QWidget *> m_order;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    LogoBox *m_logo = nullptr;
    int m_lastPage = 0;
    bool m_loading = false;
    bool m_writing = false;
    bool m_leaving = false;
};

// Installs the note settings page into the main window's "Senet Ayarları" tab (once).
void attachNoteSettingsPage(TFRMANAFORM &w, Session &ctx);

} // namespace ks
