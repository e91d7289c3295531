#pragma once

#include "report/output.h"

#include <QString>

class QPrinter;

namespace report {

// Sends the pages to a printer: the one the template names, else the system's default. A printer
// chosen in the print dialog may be handed over instead.
class PrinterOutput : public Output {
public:
    explicit PrinterOutput(QString printerName = QStringLiteral("Default"));
    explicit PrinterOutput(QPrinter* configured);
    void write(const PreparedPages& pages) override;

    void setDocumentName(const QString& name) { documentName_ = name; }
    // The printer a job would go to, or an empty text when the machine has none.
    static QString resolvePrinterName(const QString& templatePrinter);
    static QString noPrinterMessage();

private:
    QString printerName_;
    QPrinter* configured_ = nullptr;
    QString documentName_;
};

}  // namespace report
