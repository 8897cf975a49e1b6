#pragma once

namespace ks {

struct AppContext;
class TFRMANAFORM;

// "Ayarlar" > "Firma Tanımları" (dxBarButton16) and "Kullanıcı Tanımları" (dxBarButton17):
// the company and user windows of the registry, each modal over the main window.
void connectAdminCommands(TFRMANAFORM &w, AppContext &ctx);

} // namespace ks
