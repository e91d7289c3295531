#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What decides where the settings file is: the program's folder, what the operator named on the
// command line or in the environment, and the user's and the system's configuration folders.
struct AmbienteConfig {
    QString pastaPrograma;
    QString opcao;         // --config; empty when not given
    QString variavel;      // VESTREL_CONFIG; empty when unset
    QString pastaUsuario;  // the user's configuration folder for the program: $XDG_CONFIG_HOME/vestrel
    QString pastaSistema;  // /etc/vestrel
};

struct LocalConfig {
    QString arquivo;         // the settings file the program uses (it may not exist)
    QStringList procurados;  // every path looked at, in order, the used one last when it was found
    bool encontrado = false;
};

// The file named by --config, else by VESTREL_CONFIG, used even when it is missing so that the error
// names it; else norvo.ini beside the binary when it is there (a program installed in Norvo's folder),
// then in the user's configuration folder, then in the system's. When no place holds one, the program's folder keeps it
// if that folder may be written (the first saved setting creates it there, as in Norvo's folder), else the user's
// configuration folder.
LocalConfig localizarConfig(const AmbienteConfig& ambiente);

// The environment this process runs in: $XDG_CONFIG_HOME (or ~/.config), /etc, VESTREL_CONFIG.
AmbienteConfig ambienteAtual(const QString& pastaPrograma, const QString& opcao);

// The report templates: "rel" beside the binary when it is there, else the installed data folder
// (<prefix>/share/vestrel/rel for <prefix>/bin/vestrel), else "rel" beside the binary all the same.
QString pastaModelos(const QString& pastaPrograma);

}  // namespace app
