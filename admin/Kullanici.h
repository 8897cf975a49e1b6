#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ks {

struct Session;
class Dataset;
class RecordGrid;

// "Kullanıcı Bilgisi": the users of the registry, common to every company. Passwords are
// kept only as Argon2id hashes: the window hashes what is typed when the user is saved and
// never shows a stored value, in the list or in the editor.
class TFrm_Kullanici : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Kullanici(Session &ctx, QWidget *parent = nullptr);
    ~TFrm_Kullanici() override;

    // The commands of the buttons.
    void addUser();     // "Kullanıcı Ekle"
    void changeUser();  // "Kullanıcı Değiştir"
    void deleteUser();  // "Kullanıcı Sil"
    void saveUser();    // "Kaydet"
    void cancelUser();  // "Vazgeç"
    void closeWindow(); // "Kapat"

    bool isEditing() const { return m_editing; }
    RecordGrid *grid() const { return m_grid; }
    QLineEdit *passwordEditor() const;
    QTableView *list() const { return m_list; }
    QTabWidget *pages() const { return m_pages; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void setEditing(bool on);
    bool refuseWhileEditing();
    void reopen();
    void storeTypedPassword();
    void releaseDataset() noexcept;

    Session &m_ctx;
    Dataset *m_ds;
    QTabWidget *m_pages;
    QTableView *m_list;
    RecordGrid *m_grid;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_close;
    bool m_editing = false;
    bool m_released = false;
};

} // namespace ks
