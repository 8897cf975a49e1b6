/*
 * Builds the company-registry data module: one connection, one shared transaction, four datasets
 * on that transaction and three models over three of them. Tbl_Firma_Tanim and Tbl_Kullanici
 * receive generated insert, update, delete and refresh SQL and a key generator, so they can be
 * edited. Tbl_Firmalar and Tbl_Kullanicilar have only a select, so post and remove on them throw.
 * Nothing connects or opens here; callers set the database, connect and open datasets themselves.
 */
#include "data/datamodul_firma.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/tables.h"
#include "data/transaction.h"

namespace ks {

namespace {
// tables::editStatements derives the four modifying statements from the table, its columns and the
// select. setGenerator throws for a name that is not a plain identifier, and its key field
// argument is left at its default here.
void makeEditable(Dataset *ds, const QString &table, const QStringList &columns,
                  const QString &select, const QString &generator)
{
    const tables::EditStatements s = tables::editStatements(table, columns, select);
    ds->setInsertSql(s.insert);
    ds->setUpdateSql(s.update);
    ds->setDeleteSql(s.remove);
    ds->setRefreshSql(s.refresh);
    ds->setGenerator(generator);
}
} // namespace

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
    // Every object is created with a Qt parent chain back to this module, so all of them are
    // destroyed with it.
    IBDatabase = new fb::Connection(QStringLiteral("IBDatabase"), this);
    IBTransaction = new fb::Transaction(QStringLiteral("IBTransaction"), IBDatabase, this);

    Tbl_Firma_Tanim = new Dataset(QStringLiteral("Tbl_Firma_Tanim"), IBTransaction, this);
    Tbl_Firma_Tanim->setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    makeEditable(Tbl_Firma_Tanim, QStringLiteral("FIRMA_TANIM"), tables::firmaTanim(),
                 QStringLiteral("SELECT * FROM FIRMA_TANIM"), QStringLiteral("GEN_FIRMA_TANIM_ID"));

    Tbl_Kullanici = new Dataset(QStringLiteral("Tbl_Kullanici"), IBTransaction, this);
    Tbl_Kullanici->setSelectSql(QStringLiteral("select * from kullanici"));
    makeEditable(Tbl_Kullanici, QStringLiteral("KULLANICI"), tables::kullanici(),
                 QStringLiteral("select * from kullanici"), QStringLiteral("GEN_FIRMA_TANIM_ID"));

    Tbl_Firmalar = new Dataset(QStringLiteral("Tbl_Firmalar"), IBTransaction, this);
    Tbl_Firmalar->setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
    Tbl_Kullanicilar = new Dataset(QStringLiteral("Tbl_Kullanicilar"), IBTransaction, this);
    Tbl_Kullanicilar->setSelectSql(QStringLiteral("select * from kullanici"));

    Ds_Firma_Tanim = new DatasetModel(QStringLiteral("Ds_Firma_Tanim"), Tbl_Firma_Tanim, this);
    Ds_Kullanici = new DatasetModel(QStringLiteral("Ds_Kullanici"), Tbl_Kullanici, this);
    Ds_Firmalar = new DatasetModel(QStringLiteral("Ds_Firmalar"), Tbl_Firmalar, this);
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma() = default;

} // namespace ks
