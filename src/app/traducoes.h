#pragma once

class QCoreApplication;

namespace app {

// Installs Qt's own translations for the workstation's language, so the standard buttons of message
// boxes read "Sim" and "Não" under Portuguese settings. Without a translation the texts stay English.
void carregarTraducoes(QCoreApplication& application);

}  // namespace app
