// The tab "Pedidos": the document search, its filters and the refresh.
#include "app/tfprincipal.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

#include "app/areastatus.h"
#include "app/chavesconfig.h"
#include "app/filtroindexado.h"
#include "app/radiogroup.h"
#include "browser/comparacaotexto.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "db/worker.h"

namespace app {

void TfPrincipal::SpeedButton3Click() {
    pesquisarDocumentos({}, db::Reading::Fresh);
}

void TfPrincipal::pesquisarDocumentos(db::WhenDone depois, db::Reading como) {
    browser::FiltrosDocumentos filtros = filtrosDocumentos();
    filtros.collationCliente = comparacaoTextos().collationCliente();
    if (!depois.failed)
        depois.failed = falhaComResultado(
            QStringLiteral("A pesquisa não foi feita: a lista de documentos fica vazia até a próxima pesquisa."));
    // The rows shown stay until the search's own are in; the status bar says it is updating.
    listaDocumentos->pesquisar(browser::montarConsultaDocumentos(filtros), std::move(depois), como);
}

browser::FiltrosDocumentos TfPrincipal::filtrosDocumentos() const {
    browser::FiltrosDocumentos filtros;
    filtros.textoPesquisa = edtpesquisa->text();
    filtros.tipoPesquisa = RadioGroup1->itemIndex();
    filtros.tipoDocumento = rgtipo->itemIndex();
    filtros.filtroIndexado = RadioGroup2->itemIndex();
    filtros.datas = rgData->itemIndex();
    filtros.dataInicial = DateTimePicker1->date();
    filtros.dataFinal = DateTimePicker2->date();
    return filtros;
}

void TfPrincipal::anteciparPrimeiraPesquisa() {
    if (!trabalhadorListas || inicio_.falha || !ini) return;
    // The search start-up runs once its connections are in, with the indexing filter it reads then: the
    // list's worker starts it as soon as it is attached itself. Nothing is shown or written for it until
    // start-up asks for the same search, which then takes its rows; anything else lets them go.
    browser::FiltrosDocumentos filtros = filtrosDocumentos();
    try {
        filtros.filtroIndexado =
            itemFiltroIndexado(ini->readString(kSecaoConfig, QStringLiteral("filtro_index"), QString()));
    } catch (const std::exception&) {
        // Start-up says what is wrong with the setting, and searches nothing.
        return;
    }
    listaDocumentos->anteciparPesquisa(browser::montarConsultaDocumentos(filtros));
}

void TfPrincipal::SpeedButton4Click() {
    qryNfSaidaGrade->reopen(
        {{}, falhaComResultado(QStringLiteral("A lista de documentos não foi atualizada e fica vazia até a próxima "
                                              "pesquisa."))});
}

void TfPrincipal::RadioGroup1Click() {
    edtpesquisa->setFocus();
}

void TfPrincipal::rgtipoClick() {
    edtpesquisa->setFocus();
}

void TfPrincipal::rgDataClick() {
    gintervalo->setVisible(rgData->itemIndex() == 1);
}

void TfPrincipal::RadioGroup2Click() {
    mudarFiltroIndexado({});
}

void TfPrincipal::mudarFiltroIndexado(db::WhenDone depois) {
    ini->writeInteger(kSecaoConfig, QStringLiteral("filtro_index"), RadioGroup2->itemIndex());
    pesquisarDocumentos(std::move(depois), db::Reading::Fresh);
}

void TfPrincipal::atualizarBarraStatus() {
    mostrarNaBarra(statusBar(), QStringLiteral("lblLista"), browser::estadoListaDocumentos(*listaDocumentos));
    // The list reads on its worker's attachment: a loss it met counts as much as the window's own.
    const bool conectado = banco.isConnected() && !(trabalhadorListas && trabalhadorListas->connectionLost());
    mostrarNaBarra(statusBar(), QStringLiteral("lblConexao"),
                   conectado ? QStringLiteral("Conectado ao banco de dados")
                             : QStringLiteral("Sem conexão com o banco de dados"),
                   LadoStatus::Direita);
}

// The filters and commands of the top bar act on the document list.
void TfPrincipal::TabSheet1Show() {
    p1->setEnabled(true);
}

}  // namespace app
