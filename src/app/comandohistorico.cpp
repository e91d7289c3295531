// "Histórico de impressão" and the reprint of a document it lists.
#include "app/avisoimpressao.h"
#include "app/errorguard.h"
#include "app/historicoimpressao.h"
#include "app/tfprincipal.h"
#include "db/error.h"
#include "mensagens/mensagensbanco.h"
#include "printing/impressao.h"
#include "registro/registro.h"

namespace app {

// Opens the history dialog modally. Each Visualizar or Reimprimir click comes back through this
// callback, which runs the reprint under guard so a failure shows a message and leaves the dialog
// open. The status bar is refreshed afterwards whether or not the reprint failed.
void TfPrincipal::Historico1Click() {
    HistoricoImpressao historico(
        registro::pasta(),
        [this](const printing::ImpressaoRegistrada& i, bool imprimir) {
            guard(*prompts_, [&] { reimprimir({QVariant(i.id), i.fim}, imprimir); });
            atualizarBarraStatus();
        },
        this);
    historico.exec();
}

void TfPrincipal::reimprimir(const printing::DocumentoLista& documento, bool imprimir) {
    printing::Impressao& i = impressao();
    // A preview records nothing: only the dispatcher runs, and a failure is worded as nothing
    // having been previewed.
    if (!imprimir) {
        mensagens::comResultado(QStringLiteral("Nada foi visualizado."), [&] { i.imprimirdocs(documento); });
        return;
    }
    // The print dialog as "Selecionar Impressora" says, and the status as "Imprimir" records it: only a
    // print that went out.
    i.imprimir = true;
    const printing::ResultadoImpressao resultado =
        mensagens::comResultado(QStringLiteral("Nada foi impresso, e o documento não foi registrado como impresso."),
                                [&] { return i.imprimirdocs(documento); });
    avisoImpressao().situacao(printing::textoResultado(resultado));
    // A cancelled dialog or nothing sent stops here, so the document is neither cleared as given
    // up nor recorded as printed.
    if (!resultado.saiu()) return;
    avisoImpressao().superada(resultado.documento);
    // The catches sort failures by what stood. RefreshError is caught first: the status was
    // written but the list could not be reread. Any other db::Error means the status was not
    // recorded, and the document's name also goes to FalhaBanco.
    try {
        i.imprimirstatus(documento);
    } catch (const db::RefreshError& e) {
        throw mensagens::FalhaBanco(
            e, QStringLiteral("%1 foi impresso e registrado como impresso, mas a lista de documentos não pôde ser "
                              "atualizada.")
                   .arg(resultado.documento));
    } catch (const db::Error& e) {
        throw mensagens::FalhaBanco(
            e, QStringLiteral("%1 foi impresso, mas não ficou registrado como impresso.").arg(resultado.documento),
            resultado.documento);
    }
}

}  // namespace app
