#pragma once

#include <QString>

namespace report {
class Report;
}

namespace printing {

// What became of a print: only a print that went out may be recorded as printed.
struct Envio {
    enum class Resultado {
        Enviado,
        Cancelado,    // the operator closed the print dialog without printing
        NadaAEnviar,  // the report had no page
    };
    Resultado resultado = Resultado::Enviado;
    QString destino;  // sent: the printer's name, or the PDF file the print dialog wrote
};

// Where a loaded and filled report goes; both prepare it first. The window shows the engine's preview and prints
// through the printer (with the print dialog when the report asks for it and is not silent); tests record instead.
class SaidaRelatorio {
public:
    virtual ~SaidaRelatorio() = default;
    // The preview window, modal unless the template says otherwise.
    virtual void visualizar(report::Report& relatorio) = 0;
    // Prints the prepared pages: through the print dialog when the report shows it and is not
    // silent, otherwise straight to the printer the template names (the default printer unless named).
    // Throws when the print did not go out for any reason but the operator's cancel.
    virtual Envio imprimir(report::Report& relatorio) = 0;
};

}  // namespace printing
