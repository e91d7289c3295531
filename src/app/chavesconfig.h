#pragma once

#include <QString>

namespace app {

// The sections of norvo.ini: Norvo's own database keys, and the program's settings.
inline const QString kSecaoBanco = QStringLiteral("FB");
inline const QString kSecaoConfig = QStringLiteral("Config");

}  // namespace app
