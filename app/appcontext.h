#pragma once

namespace ks {

struct Session;
class TFrm_DataModule_Rapor;

// What the composition root hands the command wiring: the signed-in session (the two database
// modules, the settings and the services) and the report module. Only app/ knows both.
struct AppContext
{
    Session &session;
    TFrm_DataModule_Rapor &rapor;
};

} // namespace ks
