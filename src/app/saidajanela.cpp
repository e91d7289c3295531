#include "app/saidajanela.h"

#include "report/report.h"
#include "report/ui/reportui.h"

void SaidaJanela::visualizar(report::Report& relatorio) {
    report::showPreview(relatorio, janela_);
}

printing::Envio SaidaJanela::imprimir(report::Report& relatorio) {
    // A print that did not go out throws, so it is shown and never recorded as printed.
    const report::PrintResult r = report::printWithDialog(relatorio, janela_);
    switch (r.outcome) {
        case report::PrintResult::Outcome::Sent:
            break;
        case report::PrintResult::Outcome::Cancelled:
            return {printing::Envio::Resultado::Cancelado, QString()};
        case report::PrintResult::Outcome::NothingToPrint:
            return {printing::Envio::Resultado::NadaAEnviar, QString()};
    }
    return {printing::Envio::Resultado::Enviado, r.destination};
}
