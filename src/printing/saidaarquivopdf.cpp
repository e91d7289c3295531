/*
 * Writes a report to the PDF file in arquivo_; a preview writes that file as well, since it only
 * calls imprimir.
 */
#include "printing/saidaarquivopdf.h"

#include "report/error.h"
#include "report/pdfoutput.h"
#include "report/report.h"

namespace printing {

void SaidaArquivoPdf::visualizar(report::Report& relatorio) {
    imprimir(relatorio);
}

Envio SaidaArquivoPdf::imprimir(report::Report& relatorio) {
    relatorio.prepare();
    // With no prepared pages no file is opened and the result carries no destination.
    if (relatorio.preparedPages().empty()) return {Envio::Resultado::NadaAEnviar, QString()};
    report::PdfOutput pdf(arquivo_);
    pdf.setTitle(relatorio.fileTitle());
    try {
        relatorio.print(pdf);
    } catch (const report::Error& e) {
        // Preparation is over: what fails now is the file.
        throw FalhaArquivoPdf(e.what());
    }
    return {Envio::Resultado::Enviado, arquivo_};
}

}  // namespace printing
