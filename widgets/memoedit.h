#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace ks {

// A multi-line text in a drop-down box: one line shows the text, the button (or Alt+Down,
// F4) opens a memo under it; "Tamam" takes the memo's text, "İptal" or Esc drops it.
class MemoEdit : public QWidget
{
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isPopupOpen() const;
    QPlainTextEdit *popupEditor() const { return m_memo; }
    QLineEdit *lineEdit() const { return m_line; }

public Q_SLOTS:
    void openPopup();
    void acceptPopup();
    void rejectPopup();

Q_SIGNALS:
    // The user took the memo's text; `text` is the new value.
    void textCommitted(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QLineEdit *m_line;
    QToolButton *m_button;
    QFrame *m_popup;
    QPlainTextEdit *m_memo;
};

} // namespace ks
