/*
 * Edits the company's TANIMLAR row in a framed grid of caption/editor pairs, along with the
 * start-up switch kept in acilis.ini. On the first show made by the program, the switch is read,
 * the dataset is opened and the editors are filled. After that, each keystroke goes straight into
 * the dataset through write, which starts the edit on the first change. Enter in an editor is
 * caught by the event filter and moves to the next shown row. save writes the settings file, then
 * posts and commits on Tr_Tanim; cancel drops the edit and rolls back, and Escape also ends in
 * cancel.
 */
#include "admin/Tanimlar.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// A new IniFile over acilis.ini is built for each use, so nothing of it is kept between a read and
// a write.
IniFile acilis()
{
    return IniFile(settingsFile(u"acilis.ini"_s));
}

// The section and key of the start-up switch; save writes only the texts True and False here.
const QString kSection = u"VADE_LISTE"_s;
const QString kKey = u"DURUM"_s;

} // namespace

// The window hints give a title bar but no close box. m_ds is the data module's Tbl_Tanimlar,
// which is shared and not owned by this window.
TFrm_Tanimlar::TFrm_Tanimlar(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_ds(ctx.data->Tbl_Tanimlar)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Tanimlar"_s);
    setWindowTitle(u"Genel Tanımlar"_s);

    m_startup = new QCheckBox(u"Açılışta vadesi gelen senetleri göster"_s);
    m_startup->setObjectName(u"cxCheckBox1"_s);

    m_save = new QPushButton(u"Kaydet"_s);
    m_save->setObjectName(u"cxButton1"_s);
    m_cancel = new QPushButton(u"Vazgeç"_s);
    m_cancel->setObjectName(u"cxButton2"_s);
    // Enter belongs to the grid (next row); only a click or Space presses a button.
    for (QPushButton *b : {m_save, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }
    connect(m_save, &QPushButton::clicked, this, &TFrm_Tanimlar::save);
    connect(m_cancel, &QPushButton::clicked, this, &TFrm_Tanimlar::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildGrid());
    layout->addSpacing(6);
    layout->addWidget(m_startup);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The window takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFrm_Tanimlar::~TFrm_Tanimlar() = default;

// The category row spans both columns at grid row 0, and each field of defs follows on its own
// row. Rows go into m_rows in the order of defs, which focusNextRow relies on. Hidden rows still
// get editors, so reload fills them and editorOf finds them.
QWidget *TFrm_Tanimlar::buildGrid()
{
    auto *grid = new QFrame;
    grid->setObjectName(u"cxDBVerticalGrid1"_s);
    grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The thin lines between the cells are the frame's colour showing through the spacing.
    grid->setAutoFillBackground(true);
    QPalette linePal = grid->palette();
    linePal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    linePal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    grid->setPalette(linePal);

    auto *g = new QGridLayout(grid);
    g->setContentsMargins(1, 1, 1, 1);
    g->setSpacing(1);

    auto *category = new QLabel(u"GENEL TANIMLAR"_s);
    category->setObjectName(u"cxDBVerticalGrid1CategoryRow1"_s);
    QFont bold = category->font();
    bold.setBold(true);
    category->setFont(bold);
    category->setAutoFillBackground(true);
    QPalette catPal = category->palette();
    catPal.setColor(QPalette::Window, QColor(0xd8, 0xe4, 0xf4));
    catPal.setColor(QPalette::WindowText, Qt::black);
    category->setPalette(catPal);
    category->setContentsMargins(6, 3, 6, 3);
    g->addWidget(category, 0, 0, 1, 2);

    struct Def
    {
        const char16_t *caption;
        const char16_t *field;
        bool shown;
    };
    // The footnote and note rows are kept but hidden: this window edits the two numbers only.
    const Def defs[] = {
        {u"Senet Takip No", u"TAKIP_NO", true}, {u"Tahsilat No", u"TAHSILAT_NO", true},
        {u"Dip Not", u"DIP_NOT_1", false},      {u"Dip Not", u"DIP_NOT_2", false},
        {u"Genel Notlar", u"GENEL_NOT", false},
    };
    // n is both the grid row and the number in the object names, so the first field sits on row 1
    // as "cxDBVerticalGrid1DBEditorRow1".
    int n = 1;
    for (const Def &d : defs) {
        Row row;
        row.field = QString::fromUtf16(d.field);
        row.shown = d.shown;
        row.caption = new QLabel(QString::fromUtf16(d.caption));
        row.caption->setObjectName(u"cxDBVerticalGrid1DBEditorRow%1Caption"_s.arg(n));
        row.caption->setAutoFillBackground(true);
        QPalette capPal = row.caption->palette();
        capPal.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
        capPal.setColor(QPalette::WindowText, Qt::black);
        row.caption->setPalette(capPal);
        row.caption->setContentsMargins(6, 0, 6, 0);
        row.caption->setFixedWidth(120);
        row.editor = new QLineEdit;
        row.editor->setObjectName(u"cxDBVerticalGrid1DBEditorRow%1"_s.arg(n));
        row.editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.editor->setFrame(false);
        row.editor->setMinimumWidth(200);
        // The dialog watches each editor's keys so that Enter can move to the next row (see
        // eventFilter).
        row.editor->installEventFilter(this);
        g->addWidget(row.caption, n, 0);
        g->addWidget(row.editor, n, 1);
        row.caption->setVisible(row.shown);
        row.editor->setVisible(row.shown);
        m_rows.append(row);
        // The lambda keeps its own copy of the Row, with the same field and editor pointer, so it
        // does not depend on where m_rows stores its elements.
        const Row stored = row;
        // textEdited comes only from typing, not from setText, so filling the editors in reload
        // does not write back into the dataset.
        connect(row.editor, &QLineEdit::textEdited, this,
                [this, stored](const QString &text) { write(stored, text); });
        ++n;
    }
    return grid;
}

// A linear search by field name that includes hidden rows; it returns nullptr for a name not in
// defs.
QLineEdit *TFrm_Tanimlar::editorOf(const QString &field) const
{
    for (const Row &r : m_rows)
        if (r.field == field)
            return r.editor;
    return nullptr;
}

void TFrm_Tanimlar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimised, and every later show leave the editors
    // and the switch as they are.
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    // Only the exact texts count; anything else leaves the box as it was made (clear).
    const QString value = acilis().read(kSection, kKey);
    if (value == u"True"_s)
        m_startup->setChecked(true);
    else if (value == u"False"_s)
        m_startup->setChecked(false);
    // A failed open is shown by runGuarded; reload then finds the dataset inactive and clears
    // every editor.
    runGuarded(this, [this] { m_ds->open(); });
    reload();
    // Centred on the desktop.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // frameGeometry includes the title bar, so the whole window is centred in the available
        // area of its screen, or of the primary screen before it has one.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    // The first row, Senet Takip No, is always shown, so focus lands on a visible editor.
    m_rows.first().editor->setFocus();
}

// An editor is left empty when the dataset is closed, has no current row (recNo below 0) or lacks
// the field; a null value also comes out empty through toString.
void TFrm_Tanimlar::reload()
{
    m_loading = true;
    const bool hasRow = m_ds->isActive() && m_ds->recNo() >= 0;
    for (const Row &r : m_rows)
        r.editor->setText(hasRow && m_ds->hasField(r.field) ? m_ds->value(r.field).toString()
                                                            : QString());
    m_loading = false;
}

// Empty text is stored as null, not as an empty string. On an inactive dataset nothing is written.
void TFrm_Tanimlar::write(const Row &row, const QString &text)
{
    if (m_loading)
        return;
    const bool ok = runGuarded(this, [&] {
        if (!m_ds->isActive())
            return;
        // The first keystroke starts the edit; an empty table gets its row here.
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->setValue(row.field, text.isEmpty() ? QVariant() : QVariant(text));
    });
    // If edit or setValue throws, the error is shown and the editors are re-read from the dataset,
    // so the screen matches the row again.
    if (!ok)
        reload();
}

bool TFrm_Tanimlar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and keypad Enter are consumed on every watched editor, so they never reach the
        // dialog's default-button handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextRow(qobject_cast<QLineEdit *>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// From Senet Takip No, Enter goes to Tahsilat No and selects its text. From Tahsilat No only
// hidden rows follow, so the loop ends without moving focus.
void TFrm_Tanimlar::focusNextRow(QLineEdit *from)
{
    bool after = false;
    for (const Row &r : m_rows) {
        if (after && r.shown) {
            r.editor->setFocus();
            r.editor->selectAll();
            return;
        }
        if (r.editor == from)
            after = true;
    }
    // The last row keeps the focus: the grid does not leave its record.
}

// On success the window closes through QDialog::accept. On failure runGuarded shows the error and
// the window stays open. commitRetaining keeps the transaction open for the next use, and
// fullRefresh re-reads the dataset.
void TFrm_Tanimlar::save()
{
    const bool on = m_startup->isChecked();
    // The settings file first: a database failure after it leaves the new switch in place.
    const bool ok = runGuarded(this, [&] {
        acilis().write(kSection, kKey, on ? u"True"_s : u"False"_s);
        if (m_ds->isEditing())
            m_ds->post();
        m_ctx.data->Tr_Tanim->commitRetaining();
        if (m_ds->isActive())
            m_ds->fullRefresh();
    });
    if (ok)
        QDialog::accept();
}

void TFrm_Tanimlar::cancel()
{
    // The edit is dropped before anything can fail, so closing never leaves one behind.
    m_ds->cancel();
    // A rollback error is shown, but the window still closes on the next line.
    runGuarded(this, [&] {
        m_ctx.data->Tr_Tanim->rollbackRetaining();
        if (m_ds->isActive())
            m_ds->fullRefresh();
    });
    // The base reject is called directly; calling this class's reject would run cancel again.
    QDialog::reject();
}

void TFrm_Tanimlar::reject()
{
    // Escape and every other rejection end here, so any close that is not a save rolls the
    // transaction back.
    cancel();
}

} // namespace ks
