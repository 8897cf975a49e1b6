#pragma once

#include "data/dbsettings.h"

namespace ks {

class TFrm_DataModule_Firma;
class TFrm_DataModule;
class Services;

// The two database modules created at program start and kept until it ends, plus the
// database settings the sign-in read. Windows receive it; nothing reaches for it globally.
struct Session
{
    TFrm_DataModule_Firma *firma = nullptr;
    TFrm_DataModule *data = nullptr;
    DbSettings db = {};
    // Handed to every window of the session; the desktop's own when null.
    Services *services = nullptr;
};

} // namespace ks
