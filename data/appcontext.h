#pragma once

#include "data/dbsettings.h"

namespace ks {

class TFrm_DataModule_Firma;
class TFrm_DataModule;
class TFrm_DataModule_Rapor;

// The data modules created at program start and kept until it ends, plus the database
// settings the sign-in read. Windows receive it; nothing reaches for it globally.
struct AppContext
{
    TFrm_DataModule_Firma *firma = nullptr;
    TFrm_DataModule *data = nullptr;
    TFrm_DataModule_Rapor *rapor = nullptr; // set once the report module exists
    DbSettings db;
};

} // namespace ks
