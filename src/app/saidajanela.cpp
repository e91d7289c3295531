#include "app/saidajanela.h"

#include "report/report.h"
#include "report/ui/reportui.h"

void SaidaJanela::visualizar(report::Report& relatorio) {
    report::showPreview(relatorio, janela_);
}

void SaidaJanela::imprimir(report::Report& relatorio) {
    // A cancelled print dialog prints nothing and is no failure: the caller goes on as after a print. A
    // print that did not go out throws, so it is shown once and never recorded as printed.
    report::printWithDialog(relatorio, janela_);
}
