#pragma once

#include "printing/saidarelatorio.h"

class QWidget;

// Reports of the main window: the engine's preview window, and printing through the print dialog or
// straight to the printer.
class SaidaJanela : public printing::SaidaRelatorio {
public:
    explicit SaidaJanela(QWidget* janela) : janela_(janela) {}
    void visualizar(report::Report& relatorio) override;
    printing::Envio imprimir(report::Report& relatorio) override;

private:
    QWidget* janela_;
};
