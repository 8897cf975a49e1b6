/*
 * Maps each CommandId to the component name of its menu item or button through one constant table
 * ordered like the enum. allCommandIds builds its list once from the table, on first call.
 * componentName indexes the table by the id's numeric value, so the entry order and the enum order
 * must agree.
 */
#include "notefiles/commandid.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

struct Entry
{
    CommandId id;
    const char16_t *component;
};

// Declaration order; the component names are those of the menus, toolbar and buttons.
constexpr Entry kEntries[] = {
    {CommandId::DebtorRegister, u"cxButton1"},
    {CommandId::DebtorSelect, u"cxDBVerticalGrid1DBEditorRow1"},
    {CommandId::NoteA4, u"dxBarButton11"},
    {CommandId::NoteA4Picture, u"dxBarButton47"},
    {CommandId::NoteA4Triple, u"dxBarButton18"},
    {CommandId::NoteA4TriplePicture, u"dxBarButton19"},
    {CommandId::NoteA4Foreign, u"dxBarButton38"},
    {CommandId::NoteA4PictureForeign, u"dxBarButton48"},
    {CommandId::NoteA5, u"dxBarButton45"},
    {CommandId::NoteA5Picture, u"dxBarButton49"},
    {CommandId::NoteA5Foreign, u"dxBarButton46"},
    {CommandId::NoteA5PictureForeign, u"dxBarButton50"},
    {CommandId::NoteContinuous, u"dxBarButton51"},
    {CommandId::NoteContinuousForeign, u"dxBarButton52"},
    {CommandId::NotePreprinted, u"dxBarButton37"},
    {CommandId::NotePreprintedForeign, u"dxBarButton10"},
    {CommandId::NoteTemplate1, u"dxBarButton21"},
    {CommandId::NoteTemplate2, u"dxBarButton22"},
    {CommandId::NoteTemplate3, u"dxBarButton23"},
    {CommandId::NoteTemplate4, u"dxBarButton24"},
    {CommandId::NoteTemplate5, u"dxBarButton25"},
    {CommandId::NoteContractSingle, u"dxBarButton28"},
    {CommandId::NoteContractAcceleration, u"dxBarButton27"},
    {CommandId::NoteTemplateChooser, u"dxBarButton12"},
    {CommandId::CollectionReceipt, u"dxBarButton41"},
    {CommandId::CollectionReceiptForeign, u"dxBarButton39"},
    {CommandId::CollectionAnalysis, u"dxBarButton53"},
    {CommandId::PaymentPlan, u"dxBarButton40"},
    {CommandId::WarningLetter, u"dxBarButton54"},
    {CommandId::Envelope, u"dxBarButton55"},
    {CommandId::DueNotesReport, u"dxBarButton44"},
    {CommandId::DailyReport, u"dxBarButton57"},
    {CommandId::BalanceList, u"dxBarButton69"},
    {CommandId::ReportTemplateChooser, u"dxBarButton20"},
    {CommandId::NoteSettings, u"dxBarButton65"},
    {CommandId::GeneralDefinitions, u"dxBarButton9"},
    {CommandId::Companies, u"dxBarButton16"},
    {CommandId::Users, u"dxBarButton17"},
    {CommandId::DueNotesWindow, u"dxBarLargeButton6"},
    {CommandId::AverageMaturity, u"cxButton13"},
    {CommandId::TrainingVideo, u"dxBarButton68"},
    {CommandId::FirstUseGuide, u"dxBarButton26"},
    {CommandId::WebSite, u"dxBarButton7"},
    {CommandId::MailMaker, u"dxBarButton66"},
    {CommandId::About, u"dxBarButton14"},
    {CommandId::ProgramFolder, u"dxBarButton67"},
};

// Fails the build when an enumerator is added without a table entry, or the reverse, since
// ProgramFolder is last and numbering starts at 0.
static_assert(std::size(kEntries) == size_t(CommandId::ProgramFolder) + 1,
              "every command id has its component");

} // namespace

const QList<CommandId> &allCommandIds()
{
    // A function-local static, so the list is built once, on the first call, even with concurrent
    // callers.
    static const QList<CommandId> ids = [] {
        QList<CommandId> all;
        for (const Entry &e : kEntries)
            all.append(e.id);
        return all;
    }();
    return ids;
}

QString componentName(CommandId id)
{
    // Direct indexing relies on the table following declaration order; swapping two lines would
    // return the wrong component, which the assert catches in debug builds.
    const Entry &e = kEntries[size_t(id)];
    Q_ASSERT(e.id == id);
    return QString::fromUtf16(e.component);
}

} // namespace ks
