// The tabs "Indexados" and "Ítens Indexados", and "Indexar" on the tab "Pedidos".
#include <QFrame>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "mensagens/mensagensbanco.h"
#include "app/progressoindexacao.h"
#include "app/prompts.h"
#include "app/radiogroup.h"
#include "app/registroindices.h"
#include "app/tfprincipal.h"
#include "browser/ui/coresgrade.h"
#include "browser/ui/pinturasuspensa.h"
#include "db/dataset.h"
#include "db/error.h"
#include "indexing/indexacao.h"
#include "indexing/indices.h"
#include "printing/saidarelatorio.h"

namespace app {

using mensagens::mensagemFalhaBanco;

namespace {

// The lists could not be read again after the command: the operator learns it below the command's own
// outcome, which stands.
QString comReleitura(const QString& texto, const std::optional<db::Error>& releitura) {
    // With no re-read failure the command's own text comes back unchanged; otherwise the
    // database's message about the lists follows after a blank line, so the command's outcome
    // stays on top.
    if (!releitura) return texto;
    return texto + QStringLiteral("\n\n") +
           mensagemFalhaBanco(*releitura, QStringLiteral("As listas não puderam ser atualizadas."));
}

}  // namespace

// Indexes the listed documents under the filter chosen in RadioGroup2. It counts them, asks for
// confirmation and a description, runs the walk through criarIndiceRegistrado and reports how it
// ended. An empty list, a declined question or an absent or empty description each return before
// indexar is called.
void TfPrincipal::SpeedButton5Click() {
    if (qryNfSaidaGrade->isEmpty()) return;
    const int filtro = RadioGroup2->itemIndex();
    // The same filtro is passed to indexar below, so the question's count and the walk use one
    // filter value.
    const indexing::ContagemIndexacao contagem = indexing::contarDocumentos(*qryNfSaidaGrade, filtro);
    if (!prompts_->question(Icon::Warning, indexing::perguntaIndexar(contagem))) return;
    const std::optional<QString> descricao =
        prompts_->input(QStringLiteral("Indexação"), QStringLiteral("Informe uma descrição:"), QString());
    if (!descricao || descricao->isEmpty()) return;

    const QString cancelada = QStringLiteral("Indexação cancelada: nada foi gravado.");
    indexing::ResultadoIndexacao resultado;
    try {
        // The grid follows the walk but paints once, after the list is reopened.
        const browser::PinturaSuspensa suspensa(*DBGrid1);
        ProgressoIndexacao progresso(this, esperaProgresso_);
        // criarIndiceRegistrado receives the walk as a callable and hands back its result; the
        // callable captures descricao, filtro and progresso from this frame by reference.
        resultado = criarIndiceRegistrado(*descricao, [&] {
            // Each step reports (atual, total) to the progress window, for example 3 of 10.
            return indexing::indexar({FDConnection1, *qryNfSaidaGrade, *FDQuery1}, *descricao, filtro,
                                     [&progresso](int atual, int total) { progresso.avancar(atual, total); });
        });
    } catch (const indexing::FalhaIndexacao& f) {
        // The detail names the document only when f.documento() is nonzero; otherwise it is empty.
        prompts_->message(
            Icon::Error,
            mensagemFalhaBanco(f, cancelada,
                               f.documento() ? QStringLiteral("O documento %1").arg(f.documento()) : QString()));
        // Returning here keeps the switch below from reading a resultado that the walk never
        // assigned.
        return;
    }
    // Every outcome passes its text through comReleitura, so a failed re-read is reported with any
    // of them.
    switch (resultado.fim) {
        case indexing::FimIndexacao::Indexado:
            // An index made but followed by a failed re-read is shown as a warning, not as
            // information.
            prompts_->message(resultado.releitura ? Icon::Warning : Icon::Information,
                              comReleitura(QStringLiteral("Produtos indexados com sucesso."), resultado.releitura));
            break;
        case indexing::FimIndexacao::NadaMarcado:
            // At "Sem Indexar" every listed document is taken but the orders.
            prompts_->message(
                Icon::Error,
                comReleitura(filtro == indexing::kFiltroSemIndexar
                                 ? QStringLiteral("Nenhum documento a indexar: a lista só tem condicionais.")
                                 : QStringLiteral("Nenhum ítem marcado para indexar."),
                             resultado.releitura));
            break;
        case indexing::FimIndexacao::SemItens:
            prompts_->message(Icon::Error,
                              comReleitura(cancelada + QStringLiteral(" Os documentos escolhidos não têm ítens, e um "
                                                                      "índice sem ítens não é criado."),
                                           resultado.releitura));
            break;
        case indexing::FimIndexacao::DocumentoAusente:
            prompts_->message(Icon::Error,
                              comReleitura(cancelada + QStringLiteral(" O documento %1 não existe mais no banco de "
                                                                      "dados.")
                                                           .arg(resultado.documento),
                                           resultado.releitura));
            break;
    }
}

// Does nothing with no index listed; otherwise it loads the current index's printout into
// fRelPadrao and previews it.
void TfPrincipal::SpeedButton8Click() {
    if (FDQuery1->isEmpty()) return;
    indexing::carregarImpressaoIndice(*FDQuery3, *FDQuery1, *fRelPadrao, pastaRel_);
    saidaRelatorio_->visualizar(*fRelPadrao);
}

void TfPrincipal::SpeedButton7Click() {
    if (FDQuery1->isEmpty()) return;
    if (!prompts_->question(Icon::Warning, QStringLiteral("Remover pedido indexado?"))) return;
    // Read before the deletion, while FDQuery1 still holds the row, so both messages below can
    // name the index.
    const qint64 indice = indexing::indiceAtual(*FDQuery1);
    try {
        apagarIndiceRegistrado(*FDQuery1, [this] { indexing::apagarIndice(FDConnection1, *FDQuery1, *FDQuery2); });
    } catch (const db::RefreshError& e) {
        prompts_->message(Icon::Error,
                          mensagemFalhaBanco(e, QStringLiteral("O índice %1 foi apagado, mas as listas não puderam "
                                                               "ser atualizadas.")
                                                    .arg(indice)));
    } catch (const db::Error& e) {
        prompts_->message(Icon::Error, mensagemFalhaBanco(e, QStringLiteral("Exclusão cancelada: nada foi apagado."),
                                                          QStringLiteral("O índice %1").arg(indice)));
    }
}

void TfPrincipal::TabSheet2Show() {
    p1->setEnabled(true);
}

// Besides enabling the top bar, opens the items list through abrirItens with FDQuery2 and
// FDQuery1.
void TfPrincipal::tabitensShow() {
    p1->setEnabled(true);
    indexing::abrirItens(*FDQuery2, *FDQuery1);
}

// The index grids take the document grid's colours without the mark; they select whole rows, so the
// current row reads red on white across.
bool TfPrincipal::DBGrid2DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    // aplicarCoresGrade counts rows from one, so the model's row 0 is passed as 1.
    browser::aplicarCoresGrade(option, index.row() + 1);
    return false;
}

bool TfPrincipal::DBGrid3DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1);
    return false;
}

}  // namespace app
