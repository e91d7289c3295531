// Marking documents: the pop-up menu of the document grid, the "Seleção" buttons and the grid's colours.
#include <QStyleOptionViewItem>
#include <QTableView>

#include "app/prompts.h"
#include "app/tfprincipal.h"
#include "browser/coresgrade.h"
#include "browser/marcacao.h"
#include "browser/pinturasuspensa.h"
#include "db/executor.h"

namespace app {

namespace {

browser::AlvoMarcacao alvo(TfPrincipal& w) {
    return {*w.qryNfSaidaGrade, [&w](const QString& sql) { db::script(w.FDConnection1, w.tr, sql); },
            [&w] { w.SpeedButton3Click(); }};
}

void avisarSeRecusado(TfPrincipal& w, browser::Resultado resultado) {
    if (resultado == browser::Resultado::Recusado)
        w.prompts().message(Icon::Warning, QString::fromUtf8(browser::kSelecionePedidoValido));
}

void marcarAtual(TfPrincipal& w, browser::Marca marca, browser::Origem origem) {
    avisarSeRecusado(w, browser::marcarAtual(alvo(w), marca, origem));
}

void marcarTodos(TfPrincipal& w, browser::Marca marca, browser::Origem origem) {
    const browser::PinturaSuspensa suspensa(*w.DBGrid1);
    avisarSeRecusado(w, browser::marcarTodos(alvo(w), marca, origem));
}

}  // namespace

void TfPrincipal::SpeedButton12Click() {
    marcarAtual(*this, browser::Marca::Marcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton11Click() {
    marcarAtual(*this, browser::Marca::Desmarcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton9Click() {
    marcarTodos(*this, browser::Marca::Marcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton10Click() {
    marcarTodos(*this, browser::Marca::Desmarcar, browser::Origem::Botao);
}

void TfPrincipal::Marcar1Click() {
    marcarAtual(*this, browser::Marca::Marcar, browser::Origem::Menu);
}

void TfPrincipal::Desmarcar1Click() {
    marcarAtual(*this, browser::Marca::Desmarcar, browser::Origem::Menu);
}

void TfPrincipal::Marcartodos1Click() {
    marcarTodos(*this, browser::Marca::Marcar, browser::Origem::Menu);
}

void TfPrincipal::Desmarcartodos1Click() {
    marcarTodos(*this, browser::Marca::Desmarcar, browser::Origem::Menu);
}

bool TfPrincipal::DBGrid1DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1, browser::documentoMarcado(*qryNfSaidaGrade, index.row()));
    return false;
}

}  // namespace app
