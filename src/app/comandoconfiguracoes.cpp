// The menu item "Configurações".
#include <QScopeGuard>

#include "app/errorguard.h"
#include "app/tfprincipal.h"
#include "db/inifile.h"
#include "settings/ufrmconfig.h"

namespace app {

void TfPrincipal::Configuraes1Click() {
    // A fresh dialog each time, released when it closes, also when showing it fails. Nothing is read back:
    // the dispatcher reads the saved keys at the next print.
    const auto liberar = qScopeGuard([this] { frmConfig.reset(); });
    frmConfig = std::make_unique<settings::TfrmConfig>(
        *ini, [this](const std::function<void()>& manipulador) { guard(*prompts_, manipulador); }, this);
    frmConfig->exec();
}

}  // namespace app
