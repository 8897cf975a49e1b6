#include "due/Notlar.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/fberror.h"
#include "data/query.h"
#include "data/session.h"
#include "data/transaction.h"
#include "due/headerstrip.h"
#include "platform/errorhandler.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

const QString kRemarkPending =
    u"Bu senette henüz kaydedilmemiş değişiklikler var. Not bu değişikliklerle birlikte "
    u"bekliyor: ana ekranda \"Kaydet\" ile kalıcı olur, \"Vazgeç\" ile silinir."_s;

QString remarksText(const QString &editorText)
{
    if (editorText.isEmpty())
        return {};
    QString out;
    const QStringList lines = editorText.split(u'\n');
    for (const QString &line : lines)
        out += line + u"\r\n"_s;
    return out;
}

void rereadDueList(Session &ctx)
{
    Dataset *ds = ctx.data->Tbl_Senet_Vade_Liste;
    if (!ds->isActive())
        return;
    const QVariant note = ds->recNo() >= 0 ? ds->value(u"ID1"_s) : QVariant();
    ds->close();
    ds->open();
    ds->first();
    if (note.isValid())
        ds->locate(u"ID1"_s, note);
}

TFrm_Notlar::TFrm_Notlar(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Notlar"_s);
    setWindowTitle(u"Notlar"_s);
    setFixedSize(383, 506);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(makeHeaderStrip(u"Senet Notlar Bölümü :"_s,
                                     u"Senetlere ait notların düzenlemesini yapabilirsiniz."_s,
                                     this));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"cxMemo1"_s);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(6, 6, 6, 6);
    middle->addWidget(m_memo);
    outer->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 6);
    bottom->addStretch(1);
    auto *saveButton = new QPushButton(u"Kaydet"_s, this);
    saveButton->setObjectName(u"cxButton1"_s);
    auto *cancelButton = new QPushButton(u"Vazgeç"_s, this);
    cancelButton->setObjectName(u"cxButton2"_s);
    for (QPushButton *b : {saveButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);

    connect(saveButton, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { save(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &TFrm_Notlar::reject);

    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

void TFrm_Notlar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    QString text;
    if (ds->isActive() && ds->recNo() >= 0)
        text = ds->value(u"NOTLAR1"_s).toString();
    text.replace(u"\r\n"_s, u"\n"_s);
    m_memo->clear();
    m_memo->setPlainText(text);
    m_memo->setFocus();
}

namespace {

const QString kUpdateRemark = u"UPDATE senet_tutar SET NOTLAR = :NOTLAR1 where ID = :OLD_ID1 "_s;

// Runs the remark's update on a query; the number of notes it changed.
quint64 updateRemark(Query *q, int id, const QString &text)
{
    q->clearParameters();
    q->setSql(kUpdateRemark);
    q->setParameter(u"NOTLAR1"_s, text);
    q->setParameter(u"OLD_ID1"_s, id);
    q->execute();
    return q->rowsAffected();
}

} // namespace

bool saveRemark(TFrm_DataModule &dm, int id, const QString &text)
{
    if (id == 0)
        return true; // an empty list has no note
    // First in the editor's own transaction, committed at once: the shared transaction and
    // whatever the note file work holds uncommitted on it stay as they are.
    fb::Transaction *own = dm.Tr_Notlar;
    quint64 changed = 0;
    try {
        changed = updateRemark(dm.Tbl_Notlar, id, text);
    } catch (const fb::Error &e) {
        own->rollback();
        if (e.kind() != fb::Error::Kind::LockConflict)
            throw;
        // The note has uncommitted changes of the note file work: see below.
    }
    if (changed > 0) {
        own->commit();
        return true;
    }
    own->rollback();
    // The note is held by uncommitted note file work (changed there, or not saved at all, so
    // that no other transaction may write it or even sees it). The remark joins that work,
    // uncommitted: it is kept by the note file's "Kaydet" and dropped by its "Vazgeç". A note
    // that is gone altogether takes no remark.
    return updateRemark(dm.Tbl_Tmp, id, text) == 0;
}

void TFrm_Notlar::save()
{
    const Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    const int id = ds->isActive() && ds->recNo() >= 0 ? ds->value(u"ID1"_s).toInt() : 0;
    const bool committed = saveRemark(*m_ctx.data, id, remarksText(m_memo->toPlainText()));
    rereadDueList(m_ctx);
    if (!committed)
        servicesOf(this).messages().inform(this, kRemarkPending, u"Bilgi"_s);
    QDialog::accept();
}

void TFrm_Notlar::cancel()
{
    // Nothing of the remark has been written; other unsaved work is not touched.
    Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    if (ds->isEditing())
        ds->cancel();
    QDialog::reject();
}

void TFrm_Notlar::reject()
{
    runGuarded(this, [this] { cancel(); });
}

} // namespace ks
