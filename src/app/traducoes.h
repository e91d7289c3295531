#pragma once

class QCoreApplication;
class QTranslator;

namespace app {

// Installs Qt's own translations for the workstation's language, so the standard buttons of message
// boxes read "Sim" and "Não" under Portuguese settings. Without a translation the texts stay English.
// Returns the installed translator (owned by the application), or null when there was none to load.
QTranslator* carregarTraducoes(QCoreApplication& application);

}  // namespace app
