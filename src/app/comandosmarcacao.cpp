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

// Only a Recusado result speaks; any other result passes silently.
void avisarSeRecusado(Prompts& prompts, browser::Resultado resultado) {
    if (resultado == browser::Resultado::Recusado)
        prompts.message(Icon::Warning, QString::fromUtf8(browser::kSelecionePedidoValido));
}

// What a command stopped by the database recorded, in the operator's words.
QString resultadoFalha(browser::Marca marca, const browser::FalhaMarcacao& f) {
    const bool marcar = marca == browser::Marca::Marcar;
    if (f.gravados() == 0)
        return marcar ? QStringLiteral("Marcação cancelada: nada foi gravado.")
                      : QStringLiteral("Desmarcação cancelada: nada foi gravado.");
    QString quantos;
    // With gravados at 0 the command reads as cancelled. At 1 it reads in the singular. For
    // example, marking stopped after 3 writes reads "Marcação interrompida: 3 documentos foram
    // marcados; os demais não foram alterados."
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
void avisarReleitura(Prompts& prompts, browser::Marca marca, bool todos, std::exception_ptr erro) {
    const bool marcar = marca == browser::Marca::Marcar;
    // Rethrowing recovers the stored exception's type. A RefreshError is worded by marking or
    // unmarking, and by one document or all of them. Any other std::exception goes to the generic
    // error display.
    try {
        std::rethrow_exception(erro);
    } catch (const db::RefreshError& e) {
        const QString resultado =
            todos ? (marcar ? QStringLiteral("Os documentos foram marcados, mas a lista não pôde ser atualizada.")
                            : QStringLiteral("Os documentos foram desmarcados, mas a lista não pôde ser atualizada."))
                  : (marcar ? QStringLiteral("O documento foi marcado, mas a lista não pôde ser atualizada.")
                            : QStringLiteral("O documento foi desmarcado, mas a lista não pôde ser atualizada."));
        prompts.message(Icon::Error, mensagemFalhaBanco(e, resultado));
    } catch (const std::exception& e) {
        showError(prompts, e);
    }
}

// Runs a marking command; a database failure reaches the operator saying what was and was not recorded,
// when the write fails at once, or once the list read again after it failed.
void executar(Prompts& prompts, browser::Marca marca, bool todos,
              const std::function<browser::Resultado(db::WhenDone)>& comando) {
    // A failure arrives by one of two routes. FalhaMarcacao is thrown at once when a write fails.
    // A failed reread of the list after the writes comes later, through the WhenDone failure
    // handler. The returned Resultado is only checked for a refusal.
    try {
        avisarSeRecusado(prompts, comando({{}, [&prompts, marca, todos](std::exception_ptr erro) {
                                               avisarReleitura(prompts, marca, todos, std::move(erro));
                                           }}));
    } catch (const browser::FalhaMarcacao& f) {
        // Besides the count of what was recorded, the message names the document the writes
        // stopped at.
        prompts.message(Icon::Error, mensagemFalhaBanco(f, resultadoFalha(marca, f),
                                                        QStringLiteral("O documento %1").arg(f.documento())));
    }
}

void marcarAtual(Prompts& prompts, const browser::AlvoMarcacao& alvo, browser::Marca marca, browser::Origem origem) {
    executar(prompts, marca, false,
             [&](db::WhenDone depois) { return browser::marcarAtual(alvo, marca, origem, std::move(depois)); });
}

void marcarTodos(Prompts& prompts, const browser::AlvoMarcacao& alvo, QTableView& grade, browser::Marca marca,
                 browser::Origem origem) {
    // Lives until the function returns, so it spans every write and any message shown from inside
    // executar.
    const browser::PinturaSuspensa suspensa(grade);
    executar(prompts, marca, true,
             [&](db::WhenDone depois) { return browser::marcarTodos(alvo, marca, origem, std::move(depois)); });
}

}  // namespace

// Bundles what the marking commands need: the grid's query, SQL scripts run on FDConnection1, and
// a document search flagged AfterWrite. A failure of that search reaches the operator through the
// WhenDone handler.
browser::AlvoMarcacao TfPrincipal::alvoMarcacao() {
    return {*qryNfSaidaGrade, [this](const QString& sql) { db::script(FDConnection1, sql); },
            [this](db::WhenDone depois) { pesquisarDocumentos(std::move(depois), db::Reading::AfterWrite); }};
}

// The buttons and the pop-up menu run the same commands; only the Origem passed differs.
void TfPrincipal::SpeedButton12Click() {
    marcarAtual(prompts(), alvoMarcacao(), browser::Marca::Marcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton11Click() {
    marcarAtual(prompts(), alvoMarcacao(), browser::Marca::Desmarcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton9Click() {
    marcarTodos(prompts(), alvoMarcacao(), *DBGrid1, browser::Marca::Marcar, browser::Origem::Botao);
}

void TfPrincipal::SpeedButton10Click() {
    marcarTodos(prompts(), alvoMarcacao(), *DBGrid1, browser::Marca::Desmarcar, browser::Origem::Botao);
}

void TfPrincipal::Marcar1Click() {
    marcarAtual(prompts(), alvoMarcacao(), browser::Marca::Marcar, browser::Origem::Menu);
}

void TfPrincipal::Desmarcar1Click() {
    marcarAtual(prompts(), alvoMarcacao(), browser::Marca::Desmarcar, browser::Origem::Menu);
}

void TfPrincipal::Marcartodos1Click() {
    marcarTodos(prompts(), alvoMarcacao(), *DBGrid1, browser::Marca::Marcar, browser::Origem::Menu);
}

void TfPrincipal::Desmarcartodos1Click() {
    marcarTodos(prompts(), alvoMarcacao(), *DBGrid1, browser::Marca::Desmarcar, browser::Origem::Menu);
}

bool TfPrincipal::DBGrid1DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1, browser::documentoMarcado(*qryNfSaidaGrade, index.row()));
    return false;
}

}  // namespace app
