// The tab "Pedidos": the document search, its filters and the refresh.
#include "app/tfprincipal.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

#include "app/areastatus.h"
#include "app/chavesconfig.h"
#include "app/radiogroup.h"
#include "browser/comparacaotexto.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "mensagens/mensagensbanco.h"

namespace app {

void TfPrincipal::SpeedButton3Click() {
    browser::FiltrosDocumentos filtros;
    filtros.textoPesquisa = edtpesquisa->text();
    filtros.tipoPesquisa = RadioGroup1->itemIndex();
    filtros.tipoDocumento = rgtipo->itemIndex();
    filtros.filtroIndexado = RadioGroup2->itemIndex();
    filtros.datas = rgData->itemIndex();
    filtros.dataInicial = DateTimePicker1->date();
    filtros.dataFinal = DateTimePicker2->date();
    filtros.collationCliente = comparacaoTextos().collationCliente();
    const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(filtros);

    browser::prepararListaDocumentos(*qryNfSaidaGrade, consulta);
    mensagens::comResultado(
        QStringLiteral("A pesquisa não foi feita: a lista de documentos fica vazia até a próxima pesquisa."),
        [this] { qryNfSaidaGrade->open(); });
}

void TfPrincipal::SpeedButton4Click() {
    qryNfSaidaGrade->close();
    mensagens::comResultado(
        QStringLiteral("A lista de documentos não foi atualizada e fica vazia até a próxima pesquisa."),
        [this] { qryNfSaidaGrade->open(); });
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
    ini->writeInteger(kSecaoConfig, QStringLiteral("filtro_index"), RadioGroup2->itemIndex());
    SpeedButton3Click();
}

void TfPrincipal::atualizarBarraStatus() {
    mostrarNaBarra(statusBar(), QStringLiteral("lblLista"), browser::estadoListaDocumentos(*qryNfSaidaGrade));
    mostrarNaBarra(statusBar(), QStringLiteral("lblConexao"),
                   banco.isConnected() ? QStringLiteral("Conectado ao banco de dados")
                                       : QStringLiteral("Sem conexão com o banco de dados"),
                   LadoStatus::Direita);
}

// The filters and commands of the top bar act on the document list.
void TfPrincipal::TabSheet1Show() {
    p1->setEnabled(true);
}

}  // namespace app
