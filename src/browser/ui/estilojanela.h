#pragma once

#include <QString>

class QWidget;

namespace browser {

// The look that every window of the program shares: Tahoma at 8 points (its nearest metric kin where
// Tahoma is missing, so captions stay inside their buttons) on the button-face colour.
void aplicarEstiloJanela(QWidget& janela);

// Names a control for the code (its object name) and for screen readers (its caption, or the name
// where it has none).
template <typename W>
W* nomear(W* widget, const QString& nome, const QString& legenda = {}) {
    widget->setObjectName(nome);
    widget->setAccessibleName(legenda.isEmpty() ? nome : legenda);
    return widget;
}

}  // namespace browser
