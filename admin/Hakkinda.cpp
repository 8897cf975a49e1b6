/*
 * Builds a frameless, white about window: a banner pixmap painted in code, a read-only two-column
 * table of product particulars and one default "&Tamam" button that accepts. The layout's
 * fixed-size constraint sizes the window to its contents, and an overridden paint adds the outline
 * a borderless window lacks.
 */
#include "admin/Hakkinda.h"

#include "platform/maker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The banner across the top: the program's name on a blue band with a stylised note.
QPixmap banner(int width, int height, const QFont &base)
{
    QPixmap pm(width, height);
    // The pixmap is not filled first. The gradient below covers every pixel.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The diagonal gradient runs from the top-left dark blue to the bottom-right lighter blue.
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x3f, 0x8f, 0xd8));
    p.fillRect(pm.rect(), g);

    // A promissory note: a slanted sheet with a few lines and a seal.
    p.save();
    // The note is drawn in its own coordinates: the origin sits 120 pixels from the right edge, 4
    // below the middle, and the sheet is tilted by 8 degrees.
    p.translate(width - 120, height / 2 + 4);
    p.rotate(-8);
    const QRectF sheet(-48, -34, 96, 64);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1.5));
    p.setBrush(QColor(0xfd, 0xf8, 0xe8));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xb0), 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(sheet.left() + 10, sheet.top() + 14 + i * 11),
                   QPointF(sheet.right() - (i == 3 ? 46 : 12), sheet.top() + 14 + i * 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    // A radius-9 seal centred 20 pixels in from the right and 14 up from the bottom of the sheet.
    p.drawEllipse(QPointF(sheet.right() - 20, sheet.bottom() - 14), 9, 9);
    p.restore();

    QFont title = base;
    title.setBold(true);
    title.setPointSizeF(base.pointSizeF() * 2.0);
    p.setFont(title);
    p.setPen(Qt::white);
    // The text boxes leave the rightmost 180 pixels free, so the title never runs under the note.
    // The title sits on the band's upper half at twice the base size.
    p.drawText(QRect(20, 14, width - 180, height / 2), Qt::AlignLeft | Qt::AlignBottom,
               u"Kavrin Senet"_s);
    QFont sub = base;
    sub.setPointSizeF(base.pointSizeF() * 1.1);
    p.setFont(sub);
    // The subtitle starts 18 pixels below the middle, at 1.1 times the base size.
    p.drawText(QRect(20, height / 2 + 18, width - 180, height / 2 - 20),
               Qt::AlignLeft | Qt::AlignTop, maker::nameCaps() + u"  •  "_s + maker::version());
    return pm;
}

} // namespace

TFRMHAKKINDA::TFRMHAKKINDA(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"FRMHAKKINDA"_s);
    setWindowTitle(u"Hakkında"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);

    auto *picture = new QLabel;
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(banner(460, 120, font()));

    const QList<std::pair<QString, QString>> rows = {
        {u"Ürün Adı"_s, u": KAVRIN ZUZUR EDADEDUV OZOVEZUR"_s},
        {u"Ürün Sürümü"_s, u": "_s + maker::version()},
        {u"E-Mail"_s, u": "_s + maker::email()},
        {u"Web Adresi"_s, u": "_s + maker::webAddress()},
        {u"Gsm No"_s, u": "_s + maker::mobile()},
        {u"Telefon"_s, u": "_s + maker::phone()},
    };
    // Six rows, one per entry, with bold captions on the left and colon-led values on the right.
    auto *list = new QTableWidget(int(rows.size()), 2);
    list->setObjectName(u"cxListView1"_s);
    list->setShowGrid(false);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold = font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        auto *caption = new QTableWidgetItem(rows[r].first);
        caption->setFont(bold);
        list->setItem(r, 0, caption);
        list->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
    list->setColumnWidth(0, 120);
    list->horizontalHeader()->setStretchLastSection(true);
    // Row height is the font height plus 10, and the table is exactly that times the row count
    // plus 4, so no scroll bar is ever needed.
    const int rowHeight = list->fontMetrics().height() + 10;
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->setFixedHeight(rowHeight * int(rows.size()) + 4);

    auto *ok = new QPushButton(u"&Tamam"_s);
    ok->setObjectName(u"cxButton1"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(picture);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(list);
    body->addLayout(buttons);
    layout->addLayout(body);
    // The window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFRMHAKKINDA::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without a border of its own the white window needs an outline to stand out.
    QPainter p(this);
    p.setPen(QColor(0x9a, 0xa8, 0xb8));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ks
