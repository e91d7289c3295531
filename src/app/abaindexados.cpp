// The tabs "Indexados" and "Ítens Indexados", and "Indexar" on the tab "Pedidos".
#include <QFrame>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "app/progressoindexacao.h"
#include "app/prompts.h"
#include "app/radiogroup.h"
#include "app/registroindices.h"
#include "app/tfprincipal.h"
#include "browser/coresgrade.h"
#include "browser/pinturasuspensa.h"
#include "db/dataset.h"
#include "indexing/indexacao.h"
#include "indexing/indices.h"
#include "printing/saidarelatorio.h"

namespace app {

void TfPrincipal::SpeedButton5Click() {
    if (qryNfSaidaGrade->isEmpty()) return;
    if (!prompts_->question(Icon::Warning, QStringLiteral("Indexar pedidos?"))) return;
    const std::optional<QString> descricao =
        prompts_->input(QStringLiteral("Indexação"), QStringLiteral("Informe uma descrição:"), QString());
    if (!descricao || descricao->isEmpty()) return;

    indexing::ResultadoIndexacao resultado;
    {
        // The grid follows the walk but paints once, after the list is reopened.
        const browser::PinturaSuspensa suspensa(*DBGrid1);
        ProgressoIndexacao progresso(this, esperaProgresso_);
        resultado = criarIndiceRegistrado(*descricao, [&] {
            return indexing::indexar({FDConnection1, tr, *qryNfSaidaGrade, *FDQuery1}, *descricao,
                                     RadioGroup2->itemIndex(),
                                     [&progresso](int atual, int total) { progresso.avancar(atual, total); });
        });
    }
    if (resultado.fim == indexing::FimIndexacao::NadaMarcado) {
        prompts_->message(Icon::Error, QStringLiteral("Nenhum ítem marcado para indexar."));
    } else if (resultado.fim == indexing::FimIndexacao::Indexado) {
        prompts_->message(Icon::Information, QStringLiteral("Produtos indexados com sucesso."));
    }
}

void TfPrincipal::SpeedButton8Click() {
    if (FDQuery1->isEmpty()) return;
    indexing::carregarImpressaoIndice(*FDQuery3, *FDQuery1, *fRelPadrao, pastaRel_);
    saidaRelatorio_->visualizar(*fRelPadrao);
}

void TfPrincipal::SpeedButton7Click() {
    if (FDQuery1->isEmpty()) return;
    if (!prompts_->question(Icon::Warning, QStringLiteral("Remover pedido indexado?"))) return;
    apagarIndiceRegistrado(*FDQuery1, [this] { indexing::apagarIndice(FDConnection1, tr, *FDQuery1, *FDQuery2); });
}

void TfPrincipal::TabSheet2Show() {
    p1->setEnabled(true);
}

void TfPrincipal::tabitensShow() {
    p1->setEnabled(true);
    indexing::abrirItens(*FDQuery2, *FDQuery1);
}

// The index grids take the document grid's colours without the mark; they select whole rows, so the
// current row reads red on white across.
bool TfPrincipal::DBGrid2DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1);
    return false;
}

bool TfPrincipal::DBGrid3DrawColumnCell(QPainter*, QStyleOptionViewItem& option, const QModelIndex& index) {
    browser::aplicarCoresGrade(option, index.row() + 1);
    return false;
}

}  // namespace app
