/*
 * Builds the company data layer in one place: a connection, five transactions, fourteen datasets
 * each wrapped by its own model, and three queries. Editable datasets get a select plus insert,
 * update, delete and refresh statements generated from their table and columns; list datasets get
 * only a select. The four detail datasets whose selects filter on :id are tied to the note files
 * dataset as their master. Most datasets share Transaction, while debtor cards, definitions, print
 * settings and remarks each run on a transaction of their own.
 */
#include "data/DataModul.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/query.h"
#include "data/tables.h"
#include "data/transaction.h"

namespace ks {

namespace {

// Creates a dataset owned by owner on transaction t; all four edit statements come from
// tables::editStatements, and masterCondition stays empty except for the two detail tables, which
// pass senet_borclu_id=:id.
Dataset *editable(QObject *owner, const QString &name, fb::Transaction *t, const QString &select,
                  const QString &table, const QStringList &columns, const QString &generator,
                  const QString &refreshSelect, const QString &masterCondition = {})
{
    auto *ds = new Dataset(name, t, owner);
    ds->setSelectSql(select);
    const tables::EditStatements s =
        tables::editStatements(table, columns, refreshSelect, masterCondition);
    ds->setInsertSql(s.insert);
    ds->setUpdateSql(s.update);
    ds->setDeleteSql(s.remove);
    ds->setRefreshSql(s.refresh);
    ds->setGenerator(generator);
    return ds;
}

// Same ownership and transaction as editable, but only a select is set, so no edit statements are
// attached.
Dataset *readOnly(QObject *owner, const QString &name, fb::Transaction *t, const QString &select)
{
    auto *ds = new Dataset(name, t, owner);
    ds->setSelectSql(select);
    return ds;
}

} // namespace

// An inner join: a note file without notes yields no row, and a file with three notes yields three
// rows, each repeating the file's columns beside the note's.
QString TFrm_DataModule::joinSelect()
{
    return QStringLiteral("SELECT SENET_BORCLU.*, SENET_TUTAR.* FROM SENET_BORCLU INNER JOIN "
                          "SENET_TUTAR ON SENET_BORCLU.ID = SENET_TUTAR.SENET_BORCLU_ID");
}

// For a file with notes of 1000 and 500 and one collection of 400, SENET is 1500, TAHSILAT 400 and
// BAKIYE 1100; a file with only a collection of 200 still appears, with BAKIYE -200.
QString TFrm_DataModule::balanceSelect()
{
    // Sums over no rows are 0; a note file with neither notes nor collections is left out.
    return QStringLiteral(
        "SELECT B.ID, B.BORCLU, B.KEFIL, B.TELEFON_1, B.OZEL_KOD, "
        "COALESCE((SELECT SUM(T.TUTAR) FROM SENET_TUTAR T WHERE T.SENET_BORCLU_ID = B.ID), 0) "
        "AS SENET, "
        "COALESCE((SELECT SUM(H.TUTAR) FROM SENET_TAHSILAT H WHERE H.SENET_BORCLU_ID = B.ID), 0) "
        "AS TAHSILAT, "
        "COALESCE((SELECT SUM(T.TUTAR) FROM SENET_TUTAR T WHERE T.SENET_BORCLU_ID = B.ID), 0) - "
        "COALESCE((SELECT SUM(H.TUTAR) FROM SENET_TAHSILAT H WHERE H.SENET_BORCLU_ID = B.ID), 0) "
        "AS BAKIYE "
        "FROM SENET_BORCLU B "
        "WHERE EXISTS (SELECT 1 FROM SENET_TUTAR T WHERE T.SENET_BORCLU_ID = B.ID) "
        "OR EXISTS (SELECT 1 FROM SENET_TAHSILAT H WHERE H.SENET_BORCLU_ID = B.ID) "
        "ORDER BY B.ID");
}

TFrm_DataModule::TFrm_DataModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule"));
    // Every transaction below is bound to this one connection.
    Database = new fb::Connection(QStringLiteral("Database"), this);
    Transaction = new fb::Transaction(QStringLiteral("Transaction"), Database, this);
    Transaction1 = new fb::Transaction(QStringLiteral("Transaction1"), Database, this);
    Tr_Tanim = new fb::Transaction(QStringLiteral("Tr_Tanim"), Database, this);
    Tr_Senet_Ayar = new fb::Transaction(QStringLiteral("Tr_Senet_Ayar"), Database, this);
    Tr_Notlar = new fb::Transaction(QStringLiteral("Tr_Notlar"), Database, this);

    // The three note tables share Transaction, so a file and its notes and collections are edited
    // within the same transaction.
    Tbl_Senet_Borclu = editable(this, QStringLiteral("Tbl_Senet_Borclu"), Transaction,
                                QStringLiteral("select * from senet_borclu ORDER BY ID"),
                                QStringLiteral("SENET_BORCLU"), tables::senetBorclu(),
                                QStringLiteral("GEN_SENET_BORCLU_ID"),
                                QStringLiteral("select * from senet_borclu"));
    Tbl_Senet_Tutar = editable(
        this, QStringLiteral("Tbl_Senet_Tutar"), Transaction,
        QStringLiteral("select * from senet_tutar where senet_borclu_id=:id ORDER BY VADE_TARIHI"),
        QStringLiteral("SENET_TUTAR"), tables::senetTutar(), QStringLiteral("GEN_SENET_TUTAR_ID"),
        QStringLiteral("select * from senet_tutar"), QStringLiteral("senet_borclu_id=:id"));
    Tbl_Senet_Tahsilat = editable(
        this, QStringLiteral("Tbl_Senet_Tahsilat"), Transaction,
        QStringLiteral("select * from senet_tahsilat where senet_borclu_id=:id ORDER BY TARIH"),
        QStringLiteral("SENET_TAHSILAT"), tables::senetTahsilat(),
        QStringLiteral("GEN_SENET_TAHSILAT_ID"), QStringLiteral("select * from senet_tahsilat"),
        QStringLiteral("senet_borclu_id=:id"));
    Tbl_Cari_Kart =
        editable(this, QStringLiteral("Tbl_Cari_Kart"), Transaction1,
                 QStringLiteral("select * from BORCLU"), QStringLiteral("BORCLU"), tables::borclu(),
                 QStringLiteral("GEN_BORCLU_ID"), QStringLiteral("select * from BORCLU"));
    Tbl_Tanimlar = editable(this, QStringLiteral("Tbl_Tanimlar"), Tr_Tanim,
                            QStringLiteral("SELECT * FROM TANIMLAR"), QStringLiteral("TANIMLAR"),
                            tables::tanimlar(), QStringLiteral("GEN_TANIMLAR_ID"),
                            QStringLiteral("SELECT * FROM TANIMLAR"));
    Tbl_Senet_Ayar =
        editable(this, QStringLiteral("Tbl_Senet_Ayar"), Tr_Senet_Ayar,
                 QStringLiteral("SELECT * FROM SENET_AYAR"), QStringLiteral("SENET_AYAR"),
                 tables::senetAyar(), QStringLiteral("GEN_SENET_AYAR_ID"),
                 QStringLiteral("SELECT * FROM SENET_AYAR"));
    // Only the current file's notes marked for printing; Tbl_TRapor below counts and totals that
    // same set.
    Tbl_Rapor = readOnly(this, QStringLiteral("Tbl_Rapor"), Transaction,
                         QStringLiteral("select * from SENET_TUTAR where (SENET_BORCLU_ID=:id)and"
                                        "(yazdir='True') order by ID"));
    Tbl_TRapor =
        readOnly(this, QStringLiteral("Tbl_TRapor"), Transaction,
                 QStringLiteral("select count(*)as adet,sum(tutar)as toplam from "
                                "SENET_TUTAR where (SENET_BORCLU_ID=:id)and(yazdir='True')"));
    Tbl_Vadesi_Gelen =
        readOnly(this, QStringLiteral("Tbl_Vadesi_Gelen"), Transaction, joinSelect());
    Tbl_Tum_Senetler =
        readOnly(this, QStringLiteral("Tbl_Tum_Senetler"), Transaction, joinSelect());
    Tbl_Senet_Vade_Liste =
        readOnly(this, QStringLiteral("Tbl_Senet_Vade_Liste"), Transaction, joinSelect());
    Tbl_Bakiye_Listesi =
        readOnly(this, QStringLiteral("Tbl_Bakiye_Listesi"), Transaction, balanceSelect());
    // These two get no select here.
    Tbl_Rapor1 = readOnly(this, QStringLiteral("Tbl_Rapor1"), Transaction, {});
    Tbl_Rapor2 = readOnly(this, QStringLiteral("Tbl_Rapor2"), Transaction, {});

    // All four selects filter on :id, which is why each is tied to Tbl_Senet_Borclu; only the two
    // editable details also get the forced master refresh.
    for (Dataset *detail : {Tbl_Senet_Tutar, Tbl_Senet_Tahsilat, Tbl_Rapor, Tbl_TRapor})
        detail->setMaster(Tbl_Senet_Borclu);
    Tbl_Senet_Tutar->setForceMasterRefresh(true);
    Tbl_Senet_Tahsilat->setForceMasterRefresh(true);

    auto model = [this](const char *name, Dataset *ds) {
        return new DatasetModel(QString::fromLatin1(name), ds, this);
    };
    Ds_Senet_Borclu = model("Ds_Senet_Borclu", Tbl_Senet_Borclu);
    Ds_Senet_Tutar = model("Ds_Senet_Tutar", Tbl_Senet_Tutar);
    Ds_Senet_Tahsilat = model("Ds_Senet_Tahsilat", Tbl_Senet_Tahsilat);
    Ds_Cari_Kart = model("Ds_Cari_Kart", Tbl_Cari_Kart);
    Ds_Tanimlar = model("Ds_Tanimlar", Tbl_Tanimlar);
    Ds_Senet_Ayar = model("Ds_Senet_Ayar", Tbl_Senet_Ayar);
    Ds_Rapor = model("Ds_Rapor", Tbl_Rapor);
    Ds_TRapor = model("Ds_TRapor", Tbl_TRapor);
    Ds_Vadesi_Gelen = model("Ds_Vadesi_Gelen", Tbl_Vadesi_Gelen);
    Ds_Tum_Senetler = model("Ds_Tum_Senetler", Tbl_Tum_Senetler);
    Ds_Senet_Vade_Liste = model("Ds_Senet_Vade_Liste", Tbl_Senet_Vade_Liste);
    Ds_Bakiye_Listesi = model("Ds_Bakiye_Listesi", Tbl_Bakiye_Listesi);
    Ds_Rapor1 = model("Ds_Rapor1", Tbl_Rapor1);
    Ds_Rapor2 = model("Ds_Rapor2", Tbl_Rapor2);

    // Has no WHERE clause: it clears the print mark on every note of every file, so Tbl_Rapor and
    // Tbl_TRapor select nothing until notes are marked again.
    pFIBQuery1 = new Query(QStringLiteral("pFIBQuery1"), Transaction, this);
    pFIBQuery1->setSql(QStringLiteral("UPDATE SENET_TUTAR SET YAZDIR = 'False'"));
    // Tbl_Tmp and Tbl_Notlar get no SQL here; Tbl_Notlar runs on Tr_Notlar, apart from the other
    // datasets.
    Tbl_Tmp = new Query(QStringLiteral("Tbl_Tmp"), Transaction, this);
    Tbl_Notlar = new Query(QStringLiteral("Tbl_Notlar"), Tr_Notlar, this);
}

// QObject deletes children in creation order and the datasets were created before the models, so
// without this loop the datasets would be destroyed first.
TFrm_DataModule::~TFrm_DataModule()
{
    // Models go before their datasets.
    for (auto *m : findChildren<DatasetModel *>(Qt::FindDirectChildrenOnly))
        delete m;
}

} // namespace ks
