#pragma once

namespace report {
class Report;
}

namespace printing {

// Where a loaded and filled report goes; both prepare it first. The window shows the engine's preview and prints
// through the printer (with the print dialog when the report asks for it and is not silent); tests record instead.
class SaidaRelatorio {
public:
    virtual ~SaidaRelatorio() = default;
    // The preview window, modal unless the template says otherwise.
    virtual void visualizar(report::Report& relatorio) = 0;
    // Prints the prepared pages: through the print dialog when the report shows it and is not
    // silent, otherwise straight to the printer the template names (the default printer unless named).
    // Returns normally when the job went out or the operator cancelled the dialog; throws when the
    // print did not go out.
    virtual void imprimir(report::Report& relatorio) = 0;
};

}  // namespace printing
