#pragma once

#include <QObject>

namespace fb {
class Connection;
class Transaction;
} // namespace fb

namespace ks {

class Dataset;
class DatasetModel;
class Query;

// The company data database: note files, notes, collections, debtor cards, definitions,
// note print settings and the lists, each by its fixed name.
class TFrm_DataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject *parent = nullptr);
    ~TFrm_DataModule() override;

    fb::Connection *Database;
    fb::Transaction *Transaction;
    fb::Transaction *Transaction1;
    fb::Transaction *Tr_Tanim;
    fb::Transaction *Tr_Senet_Ayar;
    // The remarks editor's own unit of work: a remark is committed or dropped without
    // touching what the shared transaction holds.
    fb::Transaction *Tr_Notlar;

    Dataset *Tbl_Senet_Borclu;
    Dataset *Tbl_Senet_Tutar;
    Dataset *Tbl_Senet_Tahsilat;
    Dataset *Tbl_Cari_Kart;
    Dataset *Tbl_Tanimlar;
    Dataset *Tbl_Senet_Ayar;
    Dataset *Tbl_Rapor;
    Dataset *Tbl_TRapor;
    Dataset *Tbl_Vadesi_Gelen;
    Dataset *Tbl_Tum_Senetler;
    Dataset *Tbl_Senet_Vade_Liste;
    Dataset *Tbl_Bakiye_Listesi;
    Dataset *Tbl_Rapor1;
    Dataset *Tbl_Rapor2;

    DatasetModel *Ds_Senet_Borclu;
    DatasetModel *Ds_Senet_Tutar;
    DatasetModel *Ds_Senet_Tahsilat;
    DatasetModel *Ds_Cari_Kart;
    DatasetModel *Ds_Tanimlar;
    DatasetModel *Ds_Senet_Ayar;
    DatasetModel *Ds_Rapor;
    DatasetModel *Ds_TRapor;
    DatasetModel *Ds_Vadesi_Gelen;
    DatasetModel *Ds_Tum_Senetler;
    DatasetModel *Ds_Senet_Vade_Liste;
    DatasetModel *Ds_Bakiye_Listesi;
    DatasetModel *Ds_Rapor1;
    DatasetModel *Ds_Rapor2;

    Query *pFIBQuery1;
    Query *Tbl_Tmp;
    Query *Tbl_Notlar; // on Tr_Notlar

    // The select shared by the three lists that join note files with their notes.
    static QString joinSelect();
    static QString balanceSelect();
};

} // namespace ks
