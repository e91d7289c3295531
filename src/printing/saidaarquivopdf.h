#pragma once

#include <QString>
#include <stdexcept>

#include "printing/saidarelatorio.h"

namespace printing {

// The PDF file could not be written (no such folder, no rights, a full disk).
class FalhaArquivoPdf : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints into one PDF file, for a run with no window and no printer: a print writes the file, and so
// does a preview, there being no one to show it to.
class SaidaArquivoPdf : public SaidaRelatorio {
public:
    explicit SaidaArquivoPdf(QString arquivo) : arquivo_(std::move(arquivo)) {}
    void visualizar(report::Report& relatorio) override;
    // Throws FalhaArquivoPdf when the file cannot be written, report::Error when the report cannot be
    // prepared.
    Envio imprimir(report::Report& relatorio) override;

private:
    QString arquivo_;
};

}  // namespace printing
