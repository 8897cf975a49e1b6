#pragma once

#include <QString>

namespace ks {

// The main window's commands that other parts of the program provide. Each id names the menu
// item, toolbar button or button that runs it; attaching one is done by id, never by a
// component name typed at the call site.
enum class CommandId {
    // debtor register
    DebtorRegister, // cxButton1, "Borçlu Tanımla"
    DebtorSelect,   // the ellipsis of "Borçlu Adı"
    // "Senet Yazdır"
    NoteA4,
    NoteA4Picture,
    NoteA4Triple,
    NoteA4TriplePicture,
    NoteA4Foreign,
    NoteA4PictureForeign,
    NoteA5,
    NoteA5Picture,
    NoteA5Foreign,
    NoteA5PictureForeign,
    NoteContinuous,
    NoteContinuousForeign,
    NotePreprinted,
    NotePreprintedForeign,
    NoteTemplate1,
    NoteTemplate2,
    NoteTemplate3,
    NoteTemplate4,
    NoteTemplate5,
    NoteContractSingle,
    NoteContractAcceleration,
    NoteTemplateChooser, // "Çıktı Tasarla" of "Senet Yazdır"
    // "Rapor"
    CollectionReceipt,
    CollectionReceiptForeign,
    CollectionAnalysis,
    PaymentPlan,
    WarningLetter,
    Envelope,
    DueNotesReport,
    DailyReport,
    BalanceList,
    ReportTemplateChooser, // "Çıktı Tasarla" of "Rapor"
    // "Ayarlar" and the notes menu
    NoteSettings,       // "Senet Ayarları"
    GeneralDefinitions, // "Genel Tanımlar"
    Companies,          // "Firma Tanımları"
    Users,              // "Kullanıcı Tanımları"
    // tools
    DueNotesWindow,  // "Uyarılar"
    AverageMaturity, // "Ortalama Vade"
    // "Yardım"
    TrainingVideo,
    FirstUseGuide,
    WebSite,
    MailMaker,
    About,
    ProgramFolder,
};

// Every id, in declaration order.
const QList<CommandId> &allCommandIds();
// The component name of the menu item or button the command belongs to.
QString componentName(CommandId id);

} // namespace ks
