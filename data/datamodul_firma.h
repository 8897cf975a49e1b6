/*
 * Declares the company-registry module. The constructor creates every public pointer and parents
 * it to the module, so none is null afterwards and callers must not delete them.
 */
#pragma once

#include <QObject>

namespace fb {
class Connection;
class Transaction;
} // namespace fb

namespace ks {

class Dataset;
class DatasetModel;

// The company registry: companies and users (FIRMA.FDB).
class TFrm_DataModule_Firma : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject *parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    fb::Connection *IBDatabase;
    fb::Transaction *IBTransaction;

    Dataset *Tbl_Firma_Tanim;
    Dataset *Tbl_Kullanici;
    Dataset *Tbl_Firmalar;
    Dataset *Tbl_Kullanicilar;

    DatasetModel *Ds_Firma_Tanim;
    DatasetModel *Ds_Kullanici;
    DatasetModel *Ds_Firmalar;
};

} // namespace ks
