/*
 * Builds the note print settings tab, with an editor for each settings field and a logo box. A
 * picture of the printed note is painted once; while painting, it records a rectangle for each
 * blank, and the combo boxes and line edits are placed over those rectangles. Each user edit is
 * written straight into the current dataset row, entering edit state if needed. Dataset signals
 * then reload the editors from the row, except while the page's own write is running, and
 * m_loading keeps a reload from being echoed back as a write. Save posts and commits, and cancel
 * rolls back; both clear the main window's changed flag and switch to the note file page. Leaving
 * the tab with the flag at 1, by changing page or by moving focus elsewhere in the window, asks
 * whether to save.
 */
#include "notefiles/senetayar.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "notefiles/AnaForm.h"
#include "platform/errorhandler.h"
#include "platform/services.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The index of the settings tab among the main window's upper pages; it is compared with
// currentIndex() when deciding whether the tab was entered or left.
constexpr int kSettingsPage = int(TFRMANAFORM::UpperPage::NoteSettings);
constexpr int kFormWidth = 512;
constexpr int kFormHeight = 300;
// The height of every editor; it sets both the slot height and the band that sentence text is
// centred in.
constexpr int kEditorHeight = 21;
// The vertical step between sentence lines. It is 2 px more than an editor, so editors on
// neighbouring lines never touch.
constexpr int kLineHeight = 23;

// Choices of the image combo boxes, in list order; an empty entry follows them.
struct ComboDef
{
    // The combo box's object name.
    const char16_t *name;
    // The dataset column, which is also the key into the painted slots and into m_combos.
    const char16_t *field;
    // Each choice is used as both the shown text and the item data, so reload() can find a stored
    // value with findData().
    QStringList choices;
};

const QList<ComboDef> &comboDefs()
{
    // The list is built once, on the first call.
    static const QList<ComboDef> defs = {
        {u"cxDBImageComboBox1", u"SENEDIM", {u"in"_s, u"izin"_s}},
        {u"cxDBImageComboBox2", u"EMRUHAVALE", {u"m"_s, u"miz"_s, u"sine"_s}},
        {u"cxDBImageComboBox3", u"ODEYECEGIM", {u"m"_s, u"miz"_s}},
        {u"cxDBImageComboBox4", u"BEDEL", {u"nakten"_s, u"malen"_s}},
        {u"cxDBImageComboBox5", u"KABUL", {u"m"_s, u"z"_s}},
    };
    return defs;
}

// The picture of the printed note behind the editors: date, due date, amount and number
// headings, the note's sentence with a blank for each editor, the debtor and guarantor
// block, and the logo band at the left edge. Each blank's place is kept for its editor.
class NoteFormPicture : public QWidget
{
public:
    // The picture is rendered in the constructor, so slot() and logoBand() are valid as soon as
    // the widget exists; buildNoteForm() relies on this.
    explicit NoteFormPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"cxImage1"_s);
        setFixedSize(kFormWidth, kFormHeight);
        render();
    }
    // An unknown field gives an empty QRect, because that is QHash::value's default.
    QRect slot(const QString &field) const { return m_slots.value(field); }
    QRect logoBand() const { return m_logoBand; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
    }

private:
    struct Seg
    {
        enum Kind { Text, Dots, Slot } kind;
        QString text;  // Text; field name for Slot
        int width = 0; // Dots and Slot
    };
    static Seg text(const QString &t) { return {Seg::Text, t, 0}; }
    static Seg dots(int w) { return {Seg::Dots, QString(), w}; }
    static Seg blank(const QString &field, int w) { return {Seg::Slot, field, w}; }

    // Lays out one line of the sentence from left to right, advancing x by each segment's width. A
    // slot draws nothing; it only records where its editor goes.
    void line(QPainter &p, int x, int top, const QList<Seg> &segs)
    {
        const QFontMetrics fm(p.font());
        // Centres the text in an editor-high band. For example, with ascent 11 and descent 3 the
        // baseline is top + (21 + 11 - 3) / 2 = top + 14.
        const int baseline = top + (kEditorHeight + fm.ascent() - fm.descent()) / 2;
        for (const Seg &s : segs) {
            switch (s.kind) {
            case Seg::Text:
                p.drawText(x, baseline, s.text);
                x += fm.horizontalAdvance(s.text);
                break;
            case Seg::Dots: {
                QPen pen(QColor(0x60, 0x60, 0x60), 1, Qt::DotLine);
                p.save();
                p.setPen(pen);
                p.drawLine(x + 2, baseline, x + s.width - 2, baseline);
                p.restore();
                x += s.width;
                break;
            }
            case Seg::Slot:
                // The slot is inset by 1 px on each side. A 56-wide blank at x = 100 gives
                // QRect(101, top, 54, 21). Inserting the same field again replaces its earlier
                // slot.
                m_slots.insert(s.text, QRect(x + 1, top, s.width - 2, kEditorHeight));
                x += s.width;
                break;
            }
        }
    }

    // Paints everything into m_picture once; paintEvent() only copies that image onto the widget.
    void render()
    {
        m_picture = QImage(kFormWidth, kFormHeight, QImage::Format_RGB32);
        m_picture.fill(QColor(0xfd, 0xfa, 0xee));
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawRect(0, 0, kFormWidth - 1, kFormHeight - 1);
        p.drawRect(2, 2, kFormWidth - 5, kFormHeight - 5);

        // The logo band, 2.80 by 12.35 cm on paper.
        m_logoBand = QRect(8, 8, 62, kFormHeight - 16);
        p.save();
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashLine));
        p.drawRect(m_logoBand.adjusted(0, 0, -1, -1));
        p.restore();

        const int left = 78;
        const int right = kFormWidth - 8;
        QFont head(u"Liberation Sans"_s);
        head.setPixelSize(10);
        head.setBold(true);
        p.setFont(head);
        p.setPen(Qt::black);
        // Heading cells over empty value cells.
        const QList<QPair<QString, int>> cells = {{u"Düzenleme Tarihi"_s, 96},
                                                  {u"Ödeme Tarihi"_s, 86},
                                                  {u"Türk Lirası"_s, 112},
                                                  {u"Kuruş"_s, 56},
                                                  {u"No"_s, right - left - 350}};
        int x = left;
        for (const auto &c : cells) {
            const QRect h(x, 8, c.second, 16);
            const QRect v(x, 24, c.second, 20);
            p.fillRect(h, QColor(0xe6, 0xe0, 0xc8));
            p.drawRect(h);
            p.drawRect(v);
            p.drawText(h, Qt::AlignCenter, c.first);
            x += c.second;
        }

        QFont body(u"Liberation Serif"_s);
        body.setPixelSize(12);
        p.setFont(body);
        // The value cells end at 24 + 20 = 44, so the sentence starts below them.
        int top = 52;
        const QList<QList<Seg>> sentence = {
            {text(u"İşbu emre muharrer senedim"_s), blank(u"SENEDIM"_s, 56),
             text(u" mukabilinde "_s), dots(86), text(u" tarihinde"_s)},
            {text(u"Sayın, "_s), blank(u"FIRMA"_s, 300)},
            {text(u"veyahut emrühavale"_s), blank(u"EMRUHAVALE"_s, 58),
             text(u" yukarıda yazılı yalnız "_s), dots(130)},
            {dots(80), text(u" ödeyeceği"_s), blank(u"ODEYECEGIM"_s, 52), text(u". Bedeli "_s),
             blank(u"BEDEL"_s, 76), text(u" ahzolunmuştur."_s)},
            {text(u"Bu bono vadesinde ödenmediği takdirde müteakip bonoların da"_s)},
            {text(u"muacceliyet kesbedeceğini, ihtilaf vukuunda "_s), blank(u"MAHKEME"_s, 120)},
            {text(u"mahkemelerinin selahiyetini şimdiden kabul eyleri"_s), blank(u"KABUL"_s, 48),
             text(u"."_s)},
        };
        // There are seven lines, so the last one starts at 52 + 6 * 23 = 190.
        for (const QList<Seg> &segs : sentence) {
            line(p, left + 2, top, segs);
            top += kLineHeight;
        }

        // The debtor and guarantor block.
        top += 4;
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawLine(left, top, right, top);
        QFont small(u"Liberation Sans"_s);
        small.setPixelSize(10);
        // (504 - 78) / 3 gives three columns of 142 px.
        const int colWidth = (right - left) / 3;
        const QStringList heads = {u"BORÇLU"_s, u"KEFİL"_s, u"İMZA"_s};
        const QStringList rows = {u"Adı Soyadı :"_s, u"Adresi :"_s, u"T.C. Kimlik No :"_s};
        for (int c = 0; c < 3; ++c) {
            const int cx = left + c * colWidth + 4;
            small.setBold(true);
            p.setFont(small);
            p.setPen(Qt::black);
            p.drawText(cx, top + 13, heads[c]);
            small.setBold(false);
            p.setFont(small);
            // The signature column gets only its heading, with no rows or dotted lines.
            if (c == 2)
                continue;
            for (int r = 0; r < rows.size(); ++r) {
                // Rows are 12 px apart. Each label is followed by a dotted line that starts 70 px
                // into the column and stops 10 px before its end.
                const int y = top + 27 + r * 12;
                p.drawText(cx, y, rows[r]);
                QPen pen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine);
                p.save();
                p.setPen(pen);
                p.drawLine(cx + 70, y, cx + colWidth - 10, y);
                p.restore();
            }
        }
    }

    QImage m_picture;
    QHash<QString, QRect> m_slots;
    QRect m_logoBand;
};

// The label is created without a parent; the layout it is added to takes ownership.
QLabel *label(const QString &name, const QString &text, bool bold = false)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

// ---- logo box --------------------------------------------------------------------------------

LogoBox::LogoBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"cxDBImage1"_s);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Strong focus lets the box take its place in the tab order and show the dotted focus
    // rectangle drawn in paintEvent().
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(u"Logo Ekle"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void LogoBox::setImageData(const QByteArray &jpeg)
{
    // The image is cleared first, so empty or undecodable data leaves a null image and the
    // placeholder text.
    m_image = QImage();
    if (!jpeg.isEmpty())
        m_image.loadFromData(jpeg);
    update();
}

void LogoBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect r = contentsRect().adjusted(1, 1, -1, -1);
    if (m_image.isNull()) {
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, u"Logo Ekle"_s);
    } else {
        // The image is scaled to fit while keeping its aspect ratio, then centred. For example, a
        // 200×100 image in a 60×282 area is drawn at 60×30.
        const QSize s = m_image.size().scaled(r.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), s);
        target.moveCenter(r.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void LogoBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.setObjectName(u"cxDBImage1Menu"_s);
    QAction *load = menu.addAction(u"Yükle..."_s);
    QAction *clear = menu.addAction(u"Sil"_s);
    // With no image, Clear and Save As are disabled and cannot be chosen.
    clear->setEnabled(hasImage());
    menu.addSeparator();
    QAction *saveAs = menu.addAction(u"Farklı Kaydet..."_s);
    saveAs->setEnabled(hasImage());
    // exec() blocks until the menu closes. It returns null when the menu is dismissed, so no
    // signal is emitted in that case.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == load)
        Q_EMIT loadRequested();
    else if (chosen == clear)
        Q_EMIT clearRequested();
    else if (chosen == saveAs)
        Q_EMIT saveAsRequested();
}

// ---- the page --------------------------------------------------------------------------------

NoteSettingsPage::NoteSettingsPage(TFRMANAFORM &window, TFrm_DataModule *dm, QWidget *parent)
    : QWidget(parent), m_window(window), m_dm(dm), m_ds(dm->Tbl_Senet_Ayar)
{
    setObjectName(u"NoteSettingsPage"_s);
    auto *content = new QWidget;
    content->setObjectName(u"cxTabSheet4Content"_s);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);
    // buildLeftPanel() creates the two buttons and buildNoteForm() creates the editors and the
    // logo box. Both must run before m_order is filled and before the first reload().
    row->addWidget(buildLeftPanel(), 0, Qt::AlignTop);
    row->addWidget(buildNoteForm(), 0, Qt::AlignTop);
    row->addStretch(1);

    // The upper half of the main window can be lower than the note picture.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"cxTabSheet4Scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Tab order: the seven fields, the two buttons, then the logo box.
    m_order = {m_combos.value(u"SENEDIM"_s),
               m_texts.value(u"FIRMA"_s),
               m_combos.value(u"EMRUHAVALE"_s),
               m_combos.value(u"ODEYECEGIM"_s),
               m_combos.value(u"BEDEL"_s),
               m_texts.value(u"MAHKEME"_s),
               m_combos.value(u"KABUL"_s),
               m_save,
               m_cancel,
               m_logo};
    // Each widget is chained to the next one in turn.
    for (int i = 0; i + 1 < m_order.size(); ++i)
        QWidget::setTabOrder(m_order[i], m_order[i + 1]);

    // The editors follow the row whenever it changes underneath them.
    // Not while an editor writes: the editor already shows what is being written.
    for (auto sig : {&Dataset::opened, &Dataset::closed, &Dataset::rowsReset, &Dataset::scrolled,
                     &Dataset::stateChanged})
        connect(m_ds, sig, this, [this] {
            // Reloading during write() would set the editors from the row while the user is still
            // changing them.
            if (!m_writing)
                reload();
        });
    connect(m_ds, &Dataset::rowChanged, this, [this] {
        if (!m_writing)
            reload();
    });

    // The starting page is remembered so onPageChanged() can tell whether the previous page was
    // this tab.
    QTabWidget *pages = m_window.upperPages();
    m_lastPage = pages->currentIndex();
    connect(pages, &QTabWidget::currentChanged, this, &NoteSettingsPage::onPageChanged);
    // focusChanged is application-wide; onFocusChanged() keeps only the moves that leave this
    // page.
    connect(qApp, &QApplication::focusChanged, this, &NoteSettingsPage::onFocusChanged);
    // Fills the editors from whatever row is current at construction.
    reload();
}

NoteSettingsPage::~NoteSettingsPage() = default;

QWidget *NoteSettingsPage::buildLeftPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(u"cxGroupBox1"_s);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    v->addWidget(label(u"cxLabel1"_s, u"Senet Ayarları Bölümü:"_s, true));
    v->addSpacing(6);
    v->addWidget(label(u"cxLabel2"_s, u"Bu bölümde senette basılacak olan sabit"_s));
    v->addWidget(label(u"cxLabel3"_s, u"alanların tanımlarının yapıldığı bölümdür."_s));
    v->addWidget(label(u"cxLabel4"_s, u"Bu ayarlar senet basılırken  kullanılacaktır."_s));
    v->addSpacing(12);
    v->addWidget(label(u"cxLabel5"_s, u"Logo eklemek için Fare ile sağ tıklayıp yükle\n"
                                      u"butonuna tıklayınız.\n"
                                      u"Logo Ölçüleri  :\n"
                                      u"Yükseklik : 12.35 cm\n"
                                      u"Genişlik : 2.80 cm"_s));
    v->addSpacing(12);
    v->addWidget(label(u"cxLabel6"_s, u"Ayarları kaydetmek için :\n"
                                      u"\"Senet Ayarlarını Kaydet\" butonuna tıklayınız."_s));
    v->addSpacing(12);

    m_save = new QPushButton(u"Senet Ayarlarını Kaydet"_s);
    m_save->setObjectName(u"cxButton11"_s);
    QFont bold = m_save->font();
    bold.setBold(true);
    m_save->setFont(bold);
    m_save->setMinimumHeight(30);
    m_cancel = new QPushButton(u"Vazgeç"_s);
    m_cancel->setObjectName(u"cxButton12"_s);
    m_cancel->setMinimumHeight(30);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    v->addWidget(m_save);
    v->addWidget(m_cancel);
    v->addStretch(1);
    return panel;
}

QWidget *NoteSettingsPage::buildNoteForm()
{
    // The form has no parent here; it gets one when the constructor adds it to the row layout.
    auto *form = new NoteFormPicture(nullptr);
    QFont editorFont(u"Liberation Sans"_s);
    editorFont.setPixelSize(11);

    for (const ComboDef &d : comboDefs()) {
        const QString field = QString::fromUtf16(d.field);
        auto *c = new QComboBox(form);
        c->setObjectName(QString::fromUtf16(d.name));
        c->setEditable(false);
        c->setFont(editorFont);
        for (const QString &choice : d.choices)
            c->addItem(choice, choice);
        // Choosing this entry writes a null value, and reload() selects it for a null or empty
        // stored value.
        c->addItem(QString(), QVariant()); // the empty entry: no text, no value
        // The combo box is placed over the blank measured for its field in
        // NoteFormPicture::render().
        c->setGeometry(form->slot(field));
        // The filter is what lets Enter move focus on; see eventFilter().
        c->installEventFilter(this);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, field](int index) {
            // reload() sets indexes while m_loading is true, so those changes are not written
            // back. An index of -1 means no entry is chosen, and nothing is written then.
            if (m_loading || index < 0)
                return;
            write(field, c->itemData(index));
        });
        m_combos.insert(field, c);
    }
    const QList<QPair<QString, QString>> texts = {{u"cxDBTextEdit1"_s, u"FIRMA"_s},
                                                  {u"cxDBTextEdit2"_s, u"MAHKEME"_s}};
    for (const auto &[name, field] : texts) {
        auto *e = new QLineEdit(form);
        e->setObjectName(name);
        e->setFont(editorFont);
        e->setGeometry(form->slot(field));
        e->installEventFilter(this);
        // textEdited fires only for user typing, not for setText() in reload(), so a reload never
        // writes. An emptied field is stored as null.
        connect(e, &QLineEdit::textEdited, this, [this, f = field](const QString &text) {
            write(f, text.isEmpty() ? QVariant() : QVariant(text));
        });
        m_texts.insert(field, e);
    }

    m_logo = new LogoBox(form);
    m_logo->setGeometry(form->logoBand());
    connect(m_logo, &LogoBox::loadRequested, this, [this] {
        FileChooser::Request r;
        r.caption = u"Yükle"_s;
        r.filter = u"Resim dosyaları (*.jpg *.jpeg *.bmp *.png *.gif);;Tüm dosyalar (*)"_s;
        // An empty path means the dialog was cancelled.
        const QString path = servicesOf(this).files().openFile(this, r);
        if (!path.isEmpty())
            loadLogo(path);
    });
    connect(m_logo, &LogoBox::clearRequested, this, &NoteSettingsPage::clearLogo);
    connect(m_logo, &LogoBox::saveAsRequested, this, &NoteSettingsPage::saveLogoAs);
    return form;
}

QWidget *NoteSettingsPage::editorOf(const QString &field) const
{
    // Combo boxes are looked up first; a field with no editor gives nullptr.
    if (QComboBox *c = m_combos.value(field))
        return c;
    return m_texts.value(field);
}

void NoteSettingsPage::reload()
{
    m_loading = true;
    // There is a row only when the dataset is open and positioned on a record.
    const bool hasRow = m_ds->isActive() && m_ds->recNo() >= 0;
    auto value = [&](const QString &field) {
        // With no row or no such column, every editor is cleared.
        return hasRow && m_ds->hasField(field) ? m_ds->value(field) : QVariant();
    };
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        const QVariant v = value(it.key());
        // A stored value that is not in the list shows as nothing chosen.
        const int index = v.isNull() || v.toString().isEmpty() ? it.value()->count() - 1
                                                               : it.value()->findData(v.toString());
        it.value()->setCurrentIndex(index);
    }
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QString text = value(it.key()).toString();
        // setText() is skipped when nothing changed, because it would move the cursor to the end
        // of the text.
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
    // A null LOGO gives empty data, so the box shows its placeholder.
    m_logo->setImageData(value(u"LOGO"_s).toByteArray());
    m_loading = false;
}

void NoteSettingsPage::write(const QString &field, const QVariant &value)
{
    const bool ok = runGuarded(this, [&] {
        // While set, dataset signals raised by edit() or setValue() do not reload the editors.
        m_writing = true;
        // The destructor clears m_writing however the block is left, including by an exception.
        struct Reset
        {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_writing};
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->setValue(field, value);
    });
    if (ok) {
        // A logo change does not set the flag, so leaving the tab after only a logo change asks
        // nothing.
        if (field != u"LOGO"_s)
            fieldChanged();
    } else {
        // After a failed write, the editors go back to what the row actually holds.
        reload();
    }
}

void NoteSettingsPage::fieldChanged()
{
    // tabLeft() asks its question only when the flag is exactly 1.
    m_window.setNoteSettingsChanged(1);
}

bool NoteSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only combo boxes and line edits install this filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on in tab order and goes no further.
            const qsizetype at = m_order.indexOf(qobject_cast<QWidget *>(watched));
            if (at >= 0 && at + 1 < m_order.size())
                m_order[at + 1]->setFocus(Qt::TabFocusReason);
            // Enter is consumed even for the last widget or an unknown one, so the editor itself
            // never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the tab's operations ------------------------------------------------------------------

void NoteSettingsPage::tabShown()
{
    // An edit already under way is kept as it is.
    runGuarded(this, [this] { m_ds->edit(); });
    reload();
    // value(0) gives nullptr when the order is empty.
    if (QWidget *first = m_order.value(0))
        first->setFocus(Qt::OtherFocusReason);
}

void NoteSettingsPage::save()
{
    const bool ok = runGuarded(this, [this] {
        // Posting only when editing avoids a post on a row that is not being edited. The retaining
        // commit keeps the transaction open for the next edit.
        if (m_ds->isEditing())
            m_ds->post();
        m_dm->Tr_Senet_Ayar->commitRetaining();
    });
    if (!ok)
        return; // the edit stays for correcting or cancelling
    // The flag is cleared before the page switch. The switch runs onPageChanged() and then
    // tabLeft(), which must see 0 and not ask again.
    m_window.setNoteSettingsChanged(0);
    m_window.showUpperPage(TFRMANAFORM::UpperPage::NoteFile);
}

void NoteSettingsPage::cancel()
{
    const bool ok = runGuarded(this, [this] {
        m_ds->cancel();
        m_dm->Tr_Senet_Ayar->rollbackRetaining();
    });
    // The editors are reloaded whether or not the rollback succeeded, so they show the row as it
    // now is.
    reload();
    if (!ok)
        return;
    m_window.setNoteSettingsChanged(0);
    m_window.showUpperPage(TFRMANAFORM::UpperPage::NoteFile);
}

void NoteSettingsPage::tabLeft()
{
    // m_leaving blocks re-entry: save() and cancel() switch pages, which would call tabLeft()
    // again while the question is still being handled.
    if (m_window.noteSettingsChanged() != 1 || m_leaving)
        return;
    m_leaving = true;
    const auto answer = servicesOf(&m_window).messages().ask(
        &m_window, u"Senet Ayarlarında yaptığınız değişiklikleri kaydetmek istiyor musunuz?"_s,
        u"Onay"_s, Messages::Information);
    // Any answer other than Yes discards the changes.
    if (answer == Messages::Yes)
        save();
    else
        cancel();
    m_leaving = false;
}

void NoteSettingsPage::onPageChanged(int index)
{
    const int previous = m_lastPage;
    m_lastPage = index;
    // Leaving is detected only when the page moves from this tab to another.
    if (previous == kSettingsPage && index != kSettingsPage)
        tabLeft();
    // tabShown() runs only if this tab is still current by the time the handler gets here.
    if (index == kSettingsPage && m_window.upperPages()->currentIndex() == kSettingsPage)
        tabShown();
}

void NoteSettingsPage::onFocusChanged(QWidget *old, QWidget *now)
{
    // Focus leaving the tab for another control of the main window, e.g. a list below.
    if (!old || !now || !isAncestorOf(old) || isAncestorOf(now) || now->window() != window())
        return;
    if (m_window.upperPages()->currentIndex() != kSettingsPage)
        return; // the page change itself asks
    // Asked once the focus change is complete, never in the middle of it.
    QTimer::singleShot(0, this, [this] {
        // The tab may have changed since the timer was set; then the page change has already
        // asked.
        if (m_window.upperPages()->currentIndex() == kSettingsPage)
            tabLeft();
    });
}

// ---- logo ------------------------------------------------------------------------------------

bool NoteSettingsPage::loadLogo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        servicesOf(this).messages().warn(this, u"\"%1\" dosyası açılamadı."_s.arg(path),
                                         u"Uyarı"_s);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The reader works on the bytes already read, so the format that is checked and the data that
    // is stored are the same. QImageReader detects the format from the content, not from the file
    // name.
    QBuffer probe;
    probe.setData(bytes);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        servicesOf(this).messages().warn(this, u"Seçilen dosya bir resim olarak okunamadı."_s,
                                         u"Uyarı"_s);
        return false;
    }
    QByteArray jpeg;
    // If the file is JPEG, its bytes are stored unchanged, without re-encoding.
    if (format == "jpeg" || format == "jpg") {
        jpeg = bytes; // kept as it came
    } else {
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        // The image is converted to RGB32 because JPEG has no alpha channel, and saved at quality
        // 90.
        image.convertToFormat(QImage::Format_RGB32).save(&out, "JPG", 90);
    }
    write(u"LOGO"_s, jpeg);
    m_logo->setImageData(jpeg);
    return true;
}

void NoteSettingsPage::clearLogo()
{
    // Writes null to LOGO.
    write(u"LOGO"_s, QVariant());
    m_logo->setImageData({});
}

void NoteSettingsPage::saveLogoAs()
{
    // With no image, there is nothing to save.
    if (!m_logo->hasImage())
        return;
    FileChooser::Request r;
    r.caption = u"Farklı Kaydet"_s;
    r.filter = u"JPEG (*.jpg)"_s;
    const QString path = servicesOf(this).files().saveFile(this, r);
    if (path.isEmpty())
        return;
    QFile out(path);
    // The stored bytes are written, not a re-encoding of the shown image. With the dataset closed,
    // the data is empty and an empty file is written without a warning.
    const QByteArray data = m_ds->isActive() ? m_ds->value(u"LOGO"_s).toByteArray() : QByteArray();
    // A short write counts as a failure, as does a failed open.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        servicesOf(this).messages().warn(this, u"\"%1\" dosyası yazılamadı."_s.arg(path),
                                         u"Uyarı"_s);
}

// ---- attaching ---------------------------------------------------------------------------------

void attachNoteSettingsPage(TFRMANAFORM &w, Session &ctx)
{
    // Finding an existing page makes any later call do nothing.
    QWidget *sheet = w.upperPages()->widget(kSettingsPage);
    if (sheet->findChild<NoteSettingsPage *>())
        return;
    // The tab's existing layout is reused if it has one.
    auto *layout = sheet->layout() ? sheet->layout() : new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NoteSettingsPage(w, ctx.data, sheet));
}

} // namespace ks
