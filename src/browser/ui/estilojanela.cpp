#include "browser/ui/estilojanela.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace browser {

void aplicarEstiloJanela(QWidget& janela) {
    // The substitute only applies when the family itself is absent.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    janela.setFont(fonte);
    // The button-face colour behind every control, as the window's own background.
    QPalette paleta = janela.palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
    janela.setPalette(paleta);
}

}  // namespace browser
