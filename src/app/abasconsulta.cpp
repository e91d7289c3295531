// The look-up tabs "Produtos" and "Clientes": type-ahead, look-ups and their painting.
#include "app/tfprincipal.h"

#include <QFrame>
#include <QTimer>

namespace app {

void TfPrincipal::digitacaoPesquisa(QChar /*key*/) {
    // Filled in with the look-up tabs' type-ahead.
}

void TfPrincipal::TimerPesquisaTimer() {
    TimerPesquisa->stop();
    // Filled in with the product look-up.
}

void TfPrincipal::TimerClienteTimer() {
    TimerCliente->stop();
    // Filled in with the client look-up.
}

void TfPrincipal::DBGrid4CellClick(const QModelIndex& /*index*/) {
    // Filled in with the product type-ahead.
}

// The top bar acts on the document list, so it is greyed while a look-up tab shows.
void TfPrincipal::TabSheet3Show() {
    p1->setEnabled(false);
}

void TfPrincipal::TabSheet4Show() {
    p1->setEnabled(false);
}

bool TfPrincipal::DBGrid4DrawColumnCell(QPainter*, QStyleOptionViewItem&, const QModelIndex&) {
    return false;
}

bool TfPrincipal::DBGrid5DrawColumnCell(QPainter*, QStyleOptionViewItem&, const QModelIndex&) {
    return false;
}

}  // namespace app
