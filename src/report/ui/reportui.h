#pragma once

#include "report/preparedpages.h"

#include <QString>

class QWidget;

namespace report {

class Report;

// What became of a print: whether anything went out, and where.
struct PrintResult {
    enum class Outcome {
        Sent,
        Cancelled,       // the operator closed the print dialog without printing
        NothingToPrint,  // the report has no page (its template was not there)
    };
    Outcome outcome = Outcome::Sent;
    QString destination;  // sent: the printer's name, or the PDF file the print dialog wrote
};

// The print dialog for pages already prepared, starting on `printer` (a name or "Default"); the job
// carries `documentName` in the printer's queue. Throws Error when the machine has no printer or the
// pages cannot be sent.
PrintResult printPagesWithDialog(const PreparedPages& pages, const QString& printer, const QString& documentName,
                                 QWidget* parent);

// Prepares the report and shows it in the preview window: modal unless the template says otherwise
// (a modeless preview keeps running after this returns and deletes itself when closed). Errors show
// in a message box of the engine's own, or, in silent mode, reach the caller.
void showPreview(Report& report, QWidget* parent);

// Prepares and prints. With the template's print dialog on and the report not silent, the operator
// chooses the printer first, and may cancel. Without the dialog the job goes to the printer the
// template names, else the system's default.
// A print that did not go out always throws Error, silent or not: the caller must not take it for
// printed, and shows the message itself.
PrintResult printWithDialog(Report& report, QWidget* parent);

}  // namespace report
