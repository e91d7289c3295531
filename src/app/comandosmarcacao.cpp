// Marking documents: the pop-up menu of the document grid, the "Seleção" buttons and the grid's colours.
#include "app/tfprincipal.h"

#include <QStyleOptionViewItem>

#include "browser/coresgrade.h"
#include "browser/marcacao.h"

namespace app {

void TfPrincipal::SpeedButton12Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::SpeedButton11Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::SpeedButton9Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::SpeedButton10Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::Marcar1Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::Desmarcar1Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::Marcartodos1Click() {
    // Filled in with the marking of documents.
}

void TfPrincipal::Desmarcartodos1Click() {
    // Filled in with the marking of documents.
}

bool TfPrincipal::DBGrid1DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1, browser::documentoMarcado(*qryNfSaidaGrade, index.row()));
    return false;
}

}  // namespace app
