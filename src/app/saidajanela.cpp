#include "app/saidajanela.h"

#include "report/report.h"
#include "report/ui/reportui.h"

void SaidaJanela::visualizar(report::Report& relatorio) { report::showPreview(relatorio, janela_); }

void SaidaJanela::imprimir(report::Report& relatorio) {
    // A cancelled print dialog prints nothing; the caller goes on as after a print.
    report::printWithDialog(relatorio, janela_);
}
