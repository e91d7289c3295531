// The tabs "Indexados" and "Ítens Indexados", and "Indexar" on the tab "Pedidos".
#include "app/tfprincipal.h"

#include <QFrame>

namespace app {

void TfPrincipal::SpeedButton5Click() {
    // Filled in with the index creation.
}

void TfPrincipal::SpeedButton8Click() {
    // Filled in with the index printing.
}

void TfPrincipal::SpeedButton7Click() {
    // Filled in with the index deletion.
}

void TfPrincipal::TabSheet2Show() {
    p1->setEnabled(true);
}

void TfPrincipal::tabitensShow() {
    p1->setEnabled(true);
    // The items of the selected index are loaded here with the index tabs.
}

bool TfPrincipal::DBGrid2DrawColumnCell(QPainter*, QStyleOptionViewItem&, const QModelIndex&) {
    return false;
}

bool TfPrincipal::DBGrid3DrawColumnCell(QPainter*, QStyleOptionViewItem&, const QModelIndex&) {
    return false;
}

}  // namespace app
