// The menu item "Configurações".
#include "app/tfprincipal.h"

namespace app {

void TfPrincipal::Configuraes1Click() {
    // Filled in with the settings dialog.
}

}  // namespace app
