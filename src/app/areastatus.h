#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace app {

// Where an area of the status bar stands: from the left, after the areas before it, or at the right end.
enum class LadoStatus { Esquerda, Direita };

// A named area of the status bar: a label of its own, made on first use, whose text stays until the
// next call. A status message would not serve: the first menu item the pointer passes over takes the
// bar for its tip and leaves it empty. Several parts of the window keep their areas side by side.
// `esticar` > 0 lets the area take the room the others leave; a long text is then cut at the window's
// edge instead of widening the window. The text goes on one line; its whole, in the tip.
QLabel* mostrarNaBarra(QStatusBar* barra, const QString& nome, const QString& texto,
                       LadoStatus lado = LadoStatus::Esquerda, int esticar = 0);

// What an area shows; empty when there is no such area or it is hidden.
QString textoNaBarra(const QStatusBar* barra, const QString& nome);

}  // namespace app
