// Marking documents: the pop-up menu of the document grid, the "Seleção" buttons and the grid's colours.
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>

#include "app/errorguard.h"
#include "app/prompts.h"
#include "app/tfprincipal.h"
#include "browser/marcacao.h"
#include "browser/ui/coresgrade.h"
#include "browser/ui/pinturasuspensa.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/executor.h"
#include "mensagens/mensagensbanco.h"

namespace app {

using mensagens::mensagemFalhaBanco;

namespace {

browser::AlvoMarcacao alvo(TfPrincipal& w) {
    return {*w.qryNfSaidaGrade, [&w](const QString& sql) { db::script(w.FDConnection1, sql); },
            [&w](db::WhenDone depois) { w.pesquisarDocumentos(std::move(depois), db::Reading::AfterWrite); }};
}

void avisarSeRecusado(TfPrincipal& w, browser::Resultado resultado) {
    if (resultado == browser::Resultado::Recusado)
        w.prompts().message(Icon::Warning, QString::fromUtf8(browser::kSelecionePedidoValido));
}

// What a command stopped by the database recorded, in the operator's words.
QString resultadoFalha(browser::Marca marca, const browser::FalhaMarcacao& f) {
    const bool marcar = marca == browser::Marca::Marcar;
    if (f.gravados() == 0)
        return marcar ? QStringLiteral("Marcação cancelada: nada foi gravado.")
                      : QStringLiteral("Desmarcação cancelada: nada foi gravado.");
    QString quantos;
    if (f.gravados() == 1)
        quantos = marcar ? QStringLiteral("1 documento foi marcado") : QStringLiteral("1 documento foi desmarcado");
    else
        quantos = QStringLiteral("%1 documentos foram %2")
                      .arg(f.gravados())
                      .arg(marcar ? QStringLiteral("marcados") : QStringLiteral("desmarcados"));
    return (marcar ? QStringLiteral("Marcação interrompida: ") : QStringLiteral("Desmarcação interrompida: ")) +
           quantos + QStringLiteral("; os demais não foram alterados.");
}

// A list that could not be read again after the command's writes: they stand, and the operator is told.
void avisarReleitura(TfPrincipal& w, browser::Marca marca, bool todos, std::exception_ptr erro) {
    const bool marcar = marca == browser::Marca::Marcar;
    try {
        std::rethrow_exception(erro);
    } catch (const db::RefreshError& e) {
        const QString resultado =
            todos ? (marcar ? QStringLiteral("Os documentos foram marcados, mas a lista não pôde ser atualizada.")
                            : QStringLiteral("Os documentos foram desmarcados, mas a lista não pôde ser atualizada."))
                  : (marcar ? QStringLiteral("O documento foi marcado, mas a lista não pôde ser atualizada.")
                            : QStringLiteral("O documento foi desmarcado, mas a lista não pôde ser atualizada."));
        w.prompts().message(Icon::Error, mensagemFalhaBanco(e, resultado));
    } catch (const std::exception& e) {
        showError(w.prompts(), e);
    }
}

// Runs a marking command; a database failure reaches the operator saying what was and was not recorded,
// when the write fails at once, or once the list read again after it failed.
void executar(TfPrincipal& w, browser::Marca marca, bool todos,
              const std::function<browser::Resultado(db::WhenDone)>& comando) {
    try {
        avisarSeRecusado(w, comando({{}, [&w, marca, todos](std::exception_ptr erro) {
                                         avisarReleitura(w, marca, todos, std::move(erro));
                                     }}));
    } catch (const browser::FalhaMarcacao& f) {
        w.prompts().message(Icon::Error, mensagemFalhaBanco(f, resultadoFalha(marca, f),
                                                            QStringLiteral("O documento %1").arg(f.documento())));
    }
}

void marcarAtual(TfPrincipal& w, browser::Marca marca, browser::Origem origem) {
    executar(w, marca, false, [&](db::WhenDone depois) {
        return browser::marcarAtual(alvo(w), marca, origem, std::move(depois));
    });
}

void marcarTodos(TfPrincipal& w, browser::Marca marca, browser::Origem origem) {
    const browser::PinturaSuspensa suspensa(*w.DBGrid1);
    executar(w, marca, true, [&](db::WhenDone depois) {
        return browser::marcarTodos(alvo(w), marca, origem, std::move(depois));
    });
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
