#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace ks {

class TFrm_DataModule_Rapor;

// One entry of the "Senet Yazdır" menu.
struct NoteLayout
{
    int code; // number in the print routine; 0 for "Senet A4 (Döviz)", its own routine
    QString caption;
    QString objectName; // menu item
    QString fileName;   // in Rapor/Sablon
    bool foreign;       // a "(Döviz)" layout
    int group;          // A4, A5, continuous, pre-printed, Şablon, contracts
};

// The layouts in menu order.
const std::vector<NoteLayout> &noteLayouts();
const NoteLayout *noteLayout(int code);
constexpr int kForeignA4 = 0;

// The print routine up to the preview: re-reads the current note file's notes and
// collections, re-opens the marked-note queries, binds the report datasets and loads the
// layout's template. The caller then shows, prints or exports the report.
void prepareNotePrint(TFrm_DataModule_Rapor &rapor, int code);
// The same with any template path (the command-line renderer, user templates).
void prepareNotePrintWithTemplate(TFrm_DataModule_Rapor &rapor, const QString &templatePath);

// What a layout of "Senet Yazdır" says when the note file has no note marked for printing.
extern const QString kNoNoteMarked;
// A layout of "Senet Yazdır": the print routine, then the preview. With no note of the current
// note file marked for printing it says so (kNoNoteMarked, caption "Uyarı") and shows no
// preview.
void printNotes(TFrm_DataModule_Rapor &rapor, int code, QWidget *parent);

} // namespace ks
