#pragma once

namespace ks {

struct AppContext;
struct Session;
class TFRMANAFORM;

// "Ayarlar" > "Firma Tanımları" and "Kullanıcı Tanımları": the company and user windows of the
// registry, each modal over the main window.
void connectAdminCommands(TFRMANAFORM &w, AppContext &ctx);

// "Genel Tanımlar", and "Senet Ayarları" with its tab in the main window.
void connectDefinitionsCommands(TFRMANAFORM &w, Session &session);

} // namespace ks
