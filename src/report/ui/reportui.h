#pragma once

#include "report/preparedpages.h"

#include <QString>

class QWidget;

namespace report {

class Report;

// The print dialog for pages already prepared, starting on `printer` (a name or "Default"); the job
// carries `documentName` in the printer's queue. Returns false when cancelled; throws Error when the
// machine has no printer or the pages cannot be sent.
bool printPagesWithDialog(const PreparedPages& pages, const QString& printer, const QString& documentName,
                          QWidget* parent);

// Prepares the report and shows it in the preview window: modal unless the template says otherwise
// (a modeless preview keeps running after this returns and deletes itself when closed). Errors show
// in a message box of the engine's own, or, in silent mode, reach the caller.
void showPreview(Report& report, QWidget* parent);

// Prepares and prints. With the template's print dialog on and the report not silent, the operator
// chooses the printer first; returns false when the dialog was cancelled. Without the dialog the job
// goes to the printer the template names, else the system's default.
// A print that did not go out always throws Error, silent or not: the caller must not take it for
// printed, and shows the message itself.
bool printWithDialog(Report& report, QWidget* parent);

}  // namespace report
