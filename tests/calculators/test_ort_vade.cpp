// The average maturity window driven through its buttons, editors and keys.
#include "calculators/ort_vade.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "tests/support/testservices.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ks;

namespace {

// Finds a push button by its exact text, mnemonic ampersand included. It returns nullptr when none
// matches, so callers that dereference the result expect the button to exist.
QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Reads a cell's display text as the grid formats it, e.g. "3.000,00 " with its trailing space.
QString cell(const TFrm_Ortalama_Vade &w, int row, int column)
{
    return w.table()->index(row, column).data().toString();
}

// Types into the open cell editor and presses Enter.
void typeCell(const QString &text)
{
    // The editor is taken from the application focus, so the window must be shown and the editor
    // focused. A failing QVERIFY here returns only from this helper, not from the calling test.
    QWidget *ed = QApplication::focusWidget();
    QVERIFY(ed);
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
}

// A row typed as the user does: "Kayıt Ekle", then Vade and Tutar with Enter between.
void typeRow(TFrm_Ortalama_Vade &w, const QString &vade, const QString &tutar)
{
    // Adding a record makes the new row's Vade cell current, with an editor already open.
    QTest::mouseClick(button(&w, u"Kayıt &Ekle"_s), Qt::LeftButton);
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Vade));
    QVERIFY(w.grid()->isEditing());
    typeCell(vade);
    // An accepted date moves the current cell to Tutar; F2 then opens the editor there before the
    // amount is typed.
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Tutar));
    QTest::keyClick(w.grid(), Qt::Key_F2);
    typeCell(tutar);
}

} // namespace

class TestOrtVade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensEmptyWithTodayAndItsControls();
    void workedExampleThroughTheGrid_data();
    void workedExampleThroughTheGrid();
    void emptyTransactionDateStopsWithTheMessage();
    void emptyTableIsIgnored();
    void badInputIsRefusedInTurkish();
    void escapeClosesEvenWhileEditing();
    void refusedDateKeepsTheCell_data();
    void refusedDateKeepsTheCell();
    void emptyMaturityIsRefused();
    void deleteRow_data();
    void deleteRow();
};

void TestOrtVade::opensEmptyWithTodayAndItsControls()
{
    TFrm_Ortalama_Vade w;
    w.show();
    QCOMPARE(w.windowTitle(), u"Ortalama Vade"_s);
    QCOMPARE(w.size(), QSize(784, 564));
    QCOMPARE(w.table()->rowCount(), 0);
    // The transaction date starts as today, in the text formatDate produces.
    QCOMPARE(w.dateEdit()->text(), formatDate(QDate::currentDate()));
    QVERIFY(w.rateEdit()->text().isEmpty());
    QVERIFY(w.averageDateEdit()->isReadOnly());
    QVERIFY(w.averageDaysEdit()->isReadOnly());

    QStringList headers;
    // Header texts are gathered in column order and compared as one list, so their order counts as
    // well as their wording.
    for (int c = 0; c < w.table()->columnCount(); ++c)
        headers << w.table()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u"Vade"_s, u"Tutar"_s, u"Belge No"_s, u"Borçlu"_s, u"Gün"_s,
                                   u"Valör"_s, u"Valör Tutar"_s}));
    QStringList labels;
    for (QLabel *l : w.findChildren<QLabel *>())
        labels << l->text();
    for (const QString &t : {u"Aylık Faiz Oranı % :"_s, u"İşlem Tarihi :"_s,
                             u"Ort. Valör Tarihi :"_s, u"Ort. Valör Gün :"_s})
        QVERIFY2(labels.contains(t), qPrintable(t));
    for (const QString &t :
         {u"&HESAPLA"_s, u"Kayıt &Ekle"_s, u"Kayıt &Sil"_s, u"Excel'e Aktar >>"_s, u"KAPAT"_s})
        QVERIFY2(button(&w, t), qPrintable(t));
    // No export attached: the button stays grey until one is.
    QVERIFY(!button(&w, u"Excel'e Aktar >>"_s)->isEnabled());
    // Attaching an export callback enables the button; the click then calls the callback exactly
    // once, which a disabled button would not do.
    int exported = 0;
    w.setExport([&exported](TFrm_Ortalama_Vade *) { ++exported; });
    QTest::mouseClick(button(&w, u"Excel'e Aktar >>"_s), Qt::LeftButton);
    QCOMPARE(exported, 1);
    // Calculated columns are not editable.
    w.table()->appendRow();
    // Gun, Valor and ValorTutar are filled only by the calculation, so their cells carry no
    // editable flag.
    for (int c : {OrtVadeTable::Gun, OrtVadeTable::Valor, OrtVadeTable::ValorTutar})
        QVERIFY(!(w.table()->flags(w.table()->index(0, c)) & Qt::ItemIsEditable));
    // The Vade footer shows the row count after a leading space, so one appended row gives " 1".
    QCOMPARE(w.footerText(OrtVadeTable::Vade), u" 1"_s);
}

void TestOrtVade::workedExampleThroughTheGrid_data()
{
    // Each case gives the rate as typed, plus the ValorTutar cells and footer sum expected for it;
    // an empty or zero rate leaves every discounted cell at 0,00.
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("valorTutar1");
    QTest::addColumn<QString>("valorTutar2");
    QTest::addColumn<QString>("valorTutarSum");
    QTest::newRow("no rate") << QString() << u"0,00 "_s << u"0,00 "_s << u"0,00"_s;
    QTest::newRow("rate 0") << u"0"_s << u"0,00 "_s << u"0,00 "_s << u"0,00"_s;
    // 992,50 + 2.865,00 = 3.857,50, the worked example of the calculator test.
    QTest::newRow("rate 3") << u"3"_s << u"992,50 "_s << u"2.865,00 "_s << u"3.857,50"_s;
}

void TestOrtVade::workedExampleThroughTheGrid()
{
    QFETCH(QString, rate);
    QFETCH(QString, valorTutar1);
    QFETCH(QString, valorTutar2);
    QFETCH(QString, valorTutarSum);

    // ScriptedMessages records every box the window asks for and answers from its queue, once
    // attachServices routes the window's messages to these services.
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    // Key input and focus need a shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.dateEdit()->setText(u"01.03.2024"_s);
    w.rateEdit()->setText(rate);
    typeRow(w, u"31032024"_s, u"1000"_s);
    typeRow(w, u"30042024"_s, u"3000"_s);
    QCOMPARE(cell(w, 0, OrtVadeTable::Vade), u"31.03.2024"_s);
    QCOMPARE(cell(w, 1, OrtVadeTable::Tutar), u"3.000,00 "_s);

    QTest::mouseClick(button(&w, u"&HESAPLA"_s), Qt::LeftButton);
    // No box may appear; on failure, the texts of the boxes shown are printed joined by '|'.
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    // These are the calculator's worked figures: (30 × 1000 + 60 × 3000) / 4000 = 52,50 days,
    // landing on 22.04.2024.
    QCOMPARE(w.averageDaysEdit()->text(), u"52,50 "_s);
    QCOMPARE(w.averageDateEdit()->text(), u"22.04.2024"_s);
    QCOMPARE(cell(w, 0, OrtVadeTable::Gun), u"30"_s);
    QCOMPARE(cell(w, 1, OrtVadeTable::Gun), u"60"_s);
    QCOMPARE(cell(w, 0, OrtVadeTable::Valor), u"7,50 "_s);
    QCOMPARE(cell(w, 1, OrtVadeTable::Valor), u"45,00 "_s);
    QCOMPARE(cell(w, 0, OrtVadeTable::ValorTutar), valorTutar1);
    QCOMPARE(cell(w, 1, OrtVadeTable::ValorTutar), valorTutar2);

    // The footers hold the row count, the sum of amounts, the sum of days (30 + 60 = 90), the sum
    // of shares (equal to the average) and the sum of discounted amounts. Columns without a total,
    // such as BelgeNo, stay empty, and footer texts have no trailing space, unlike cells.
    QCOMPARE(w.footerText(OrtVadeTable::Vade), u" 2"_s);
    QCOMPARE(w.footerText(OrtVadeTable::Tutar), u"4.000,00"_s);
    QCOMPARE(w.footerText(OrtVadeTable::Gun), u"90"_s);
    QCOMPARE(w.footerText(OrtVadeTable::Valor), u"52,50"_s);
    QCOMPARE(w.footerText(OrtVadeTable::ValorTutar), valorTutarSum);
    QCOMPARE(w.footerText(OrtVadeTable::BelgeNo), QString());

    // Editing a row keeps the results until the next calculation.
    w.table()->setData(w.table()->index(0, OrtVadeTable::Tutar), 5000.0);
    // The old 7,50 and 52,50 remain, so a data change alone does not start a new calculation.
    QCOMPARE(cell(w, 0, OrtVadeTable::Valor), u"7,50 "_s);
    QCOMPARE(w.averageDaysEdit()->text(), u"52,50 "_s);
}

void TestOrtVade::emptyTransactionDateStopsWithTheMessage()
{
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.dateEdit()->setText(u"01.03.2024"_s);
    // The row is filled straight through the model here, without the cell editors.
    const int r = w.table()->appendRow();
    w.table()->setData(w.table()->index(r, OrtVadeTable::Vade), QDate(2024, 3, 11));
    w.table()->setData(w.table()->index(r, OrtVadeTable::Tutar), 100.0);
    // A first run gives 10 days (01.03 to 11.03), a baseline that shows the refused run below
    // changes nothing.
    w.calculate();
    QCOMPARE(w.averageDaysEdit()->text(), u"10,00 "_s);

    w.dateEdit()->clear();
    // The maturity moves 10 days later, so a calculation that ran would show 20 instead of 10.
    w.table()->setData(w.table()->index(r, OrtVadeTable::Vade), QDate(2024, 3, 21));
    QTest::mouseClick(button(&w, u"&HESAPLA"_s), Qt::LeftButton);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, u"İşlem Tarihi Seçiniz !"_s);
    QCOMPARE(boxes.shown()[0].caption, u"Uyarı"_s);
    QCOMPARE(boxes.shown()[0].icon, Messages::Warning);
    // After the warning, the focus is put on the empty date field.
    QCOMPARE(QApplication::focusWidget(), w.dateEdit());
    QCOMPARE(w.averageDaysEdit()->text(), u"10,00 "_s);
    QCOMPARE(cell(w, 0, OrtVadeTable::Gun), u"10"_s);
}

void TestOrtVade::emptyTableIsIgnored()
{
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.rateEdit()->setText(u"3"_s);
    // The window is not shown, and calculate() is called directly with a rate but no rows.
    w.calculate();
    // An empty table ends the calculation silently, with no box and empty result fields.
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(w.averageDaysEdit()->text().isEmpty());
    QVERIFY(w.averageDateEdit()->text().isEmpty());
}

void TestOrtVade::badInputIsRefusedInTurkish()
{
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button(&w, u"Kayıt &Ekle"_s), Qt::LeftButton);
    // 31.02.2024 does not exist, so the date is refused and the editor stays open on Vade.
    typeCell(u"31022024"_s);
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Vade));
    QVERIFY(w.grid()->isEditing());
    // Ctrl+A and Delete empty the editor. An empty date is accepted at entry, and the current cell
    // moves on to Tutar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    typeCell(QString());
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Tutar));
    QTest::keyClick(w.grid(), Qt::Key_F2);
    // "1.00" is refused as an amount, and the cell stays on Tutar.
    typeCell(u"1.00"_s);
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Tutar));
    QCOMPARE(boxes.shown().size(), 2);
    QVERIFY(boxes.shown()[0].text.contains(u"geçerli bir tarih değil"_s));
    QVERIFY(boxes.shown()[1].text.contains(u"geçerli bir tutar değil"_s));
    // Refused values are not written: both cells of row 0 stay empty.
    QVERIFY(!w.table()->rows()[0].vade.isValid());
    QVERIFY(!w.table()->rows()[0].tutar.isValid());

    boxes.clear();
    // An impossible transaction date stops calculate() with one box about the date and no result.
    w.dateEdit()->setText(u"32.13.2024"_s);
    w.calculate();
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY(boxes.shown()[0].text.contains(u"geçerli bir tarih değil"_s));
    QVERIFY(w.averageDaysEdit()->text().isEmpty());
}

void TestOrtVade::escapeClosesEvenWhileEditing()
{
    TFrm_Ortalama_Vade w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button(&w, u"Kayıt &Ekle"_s), Qt::LeftButton);
    QVERIFY(w.grid()->isEditing());
    // Escape pressed inside the open editor closes the whole dialog as rejected, not only the
    // editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// A refused date stays in its cell with the focus, under a real modal box too (the box takes
// the focus from the editor); nothing goes on to the next cell until it is corrected.
void TestOrtVade::refusedDateKeepsTheCell_data()
{
    // Each entry is refused for a different reason: a day past the month's end, a month past 12,
    // and an incomplete entry.
    QTest::addColumn<QString>("typed");
    QTest::newRow("no 31 February") << u"31.02.2026"_s;
    QTest::newRow("no month 13") << u"01.13.2026"_s;
    QTest::newRow("half typed") << u"12.0"_s;
}

void TestOrtVade::refusedDateKeepsTheCell()
{
    QFETCH(QString, typed);
    Services services;
    // ModalMessages shows real modal boxes and records their texts in texts.
    test::ModalMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    // The test waits for activation rather than exposure, because the focus returning to the
    // window is checked below.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.dateEdit()->setText(u"01.03.2024"_s);
    QTest::mouseClick(button(&w, u"Kayıt &Ekle"_s), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts[0].contains(u"geçerli bir tarih değil"_s));
    // QTRY_VERIFY waits until the box is gone and the window is active again.
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(w.grid()->isEditing());
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Vade));
    auto *editor = qobject_cast<QLineEdit *>(w.grid()->indexWidget(w.grid()->currentIndex()));
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    // Only the first four characters of the typed text are compared; for "12.0" that is the whole
    // entry.
    QVERIFY(editor->text().startsWith(typed.left(4)));

    // "&HESAPLA" reports the same cell again and computes nothing.
    QTest::mouseClick(button(&w, u"&HESAPLA"_s), Qt::LeftButton);
    // The second box comes only once the event loop runs, hence the QTRY forms.
    QTRY_COMPARE(boxes.texts.size(), 2);
    QVERIFY(boxes.texts[1].contains(u"geçerli bir tarih değil"_s));
    QTRY_VERIFY(w.grid()->isEditing());
    QVERIFY(w.averageDaysEdit()->text().isEmpty());

    // Corrected, the row is taken and the calculation runs.
    editor = qobject_cast<QLineEdit *>(w.grid()->indexWidget(w.grid()->currentIndex()));
    QVERIFY(editor);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, u"11032024"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w.grid()->currentIndex().column(), int(OrtVadeTable::Tutar));
    // The amount is set through the model, not typed into the Tutar cell.
    w.table()->setData(w.table()->index(0, OrtVadeTable::Tutar), 100.0);
    QTest::mouseClick(button(&w, u"&HESAPLA"_s), Qt::LeftButton);
    // There are still two boxes, because the corrected row passes. 11.03 is 10 days from 01.03,
    // and with one row the average is 10,00.
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(w.averageDaysEdit()->text(), u"10,00 "_s);
}

// A row without a maturity is not counted as 30.12.1899: the calculation stops on its cell.
void TestOrtVade::emptyMaturityIsRefused()
{
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.dateEdit()->setText(u"01.03.2024"_s);
    typeRow(w, u"11032024"_s, u"100"_s);
    // The second row's Vade editor is left empty, and only its amount is set through the model.
    QTest::mouseClick(button(&w, u"Kayıt &Ekle"_s), Qt::LeftButton);
    w.table()->setData(w.table()->index(1, OrtVadeTable::Tutar), 300.0);
    QTest::mouseClick(button(&w, u"&HESAPLA"_s), Qt::LeftButton);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].caption, u"Uyarı"_s);
    QVERIFY(boxes.shown()[0].text.contains(u"vade tarihi boş"_s));
    // The current cell returns to the empty Vade of row 1, with its editor open.
    QCOMPARE(w.grid()->currentIndex(), w.table()->index(1, OrtVadeTable::Vade));
    QVERIFY(w.grid()->isEditing());
    QVERIFY(w.averageDaysEdit()->text().isEmpty());
    // Gün of row 1 stays empty, so no part of a result was written.
    QVERIFY(!w.table()->rows()[1].gun.isValid());
}

// "Kayıt &Sil" removes the current row after asking; No keeps it, an empty table says so.
void TestOrtVade::deleteRow_data()
{
    // answer is the reply queued for the confirmation box; left is the Vade column expected
    // afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("yes") << int(Messages::Yes) << QStringList{u"01.04.2024"_s, u"01.06.2024"_s};
    QTest::newRow("no") << int(Messages::No)
                        << QStringList{u"01.04.2024"_s, u"01.05.2024"_s, u"01.06.2024"_s};
}

void TestOrtVade::deleteRow()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    Services services;
    ScriptedMessages boxes(services);
    TFrm_Ortalama_Vade w;
    attachServices(&w, &services);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPushButton *sil = button(&w, u"Kayıt &Sil"_s);
    // The delete button is enabled even on an empty table. Pressing it then reports that there is
    // nothing to delete instead of asking.
    QVERIFY(sil && sil->isEnabled());
    QTest::mouseClick(sil, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"Silinecek kayıt bulunamadı !"_s});
    boxes.clear();

    typeRow(w, u"01042024"_s, u"1"_s);
    typeRow(w, u"01052024"_s, u"2"_s);
    typeRow(w, u"01062024"_s, u"3"_s);
    // The middle row is made current, so Yes removes 01.05.2024.
    w.grid()->setCurrentIndex(w.table()->index(1, OrtVadeTable::Tutar));
    // The queued answer is taken by the confirmation box that the click raises.
    boxes.enqueue(Messages::Answer(answer));
    QTest::mouseClick(sil, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"Seçili kaydı silmek istiyor musunuz?"_s});
    QCOMPARE(boxes.shown()[0].caption, u"Dikkat"_s);
    QStringList dates;
    for (int r = 0; r < w.table()->rowCount(); ++r)
        dates << cell(w, r, OrtVadeTable::Vade);
    QCOMPARE(dates, left);
    // The row-count footer follows the deletion.
    QCOMPARE(w.footerText(OrtVadeTable::Vade), u" "_s + QString::number(left.size()));
}

// QTEST_MAIN here creates the widget application that the dialog needs.
QTEST_MAIN(TestOrtVade)
#include "test_ort_vade.moc"
