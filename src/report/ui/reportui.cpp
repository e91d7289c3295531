#include "report/ui/reportui.h"

#include "report/report.h"
#include "report/ui/previewwindow.h"
#include "report/ui/printeroutput.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {
namespace {

// Outside silent mode a preview's error is the engine's to show; in silent mode it is the caller's.
template <typename F>
void guarded(Report& report, QWidget* parent, F&& f) {
    try {
        f();
    } catch (const Error& e) {
        if (report.silent()) throw;
        QMessageBox::critical(parent, QString(), e.text());
    }
}

}  // namespace

PrintResult printPagesWithDialog(const PreparedPages& pages, const QString& printerName, const QString& documentName,
                                 QWidget* parent) {
    const QString name = PrinterOutput::resolvePrinterName(printerName);
    if (name.isEmpty()) throw Error(PrinterOutput::noPrinterMessage());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(documentName);
    printer.setFromTo(1, int(pages.size()));
    QPrintDialog dialog(&printer, parent);
    dialog.setAccessibleName(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, std::max(1, int(pages.size())));
    if (dialog.exec() != QDialog::Accepted) return {PrintResult::Outcome::Cancelled, QString()};
    PrinterOutput out(&printer);
    out.write(pages);
    // The dialog may have sent the job to a file instead of a printer.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    return {PrintResult::Outcome::Sent, toFile ? printer.outputFileName() : printer.printerName()};
}

void showPreview(Report& report, QWidget* parent) {
    guarded(report, parent, [&] {
        report.prepare();
        if (report.previewModal()) {
            PreviewWindow window(report, parent);
            window.exec();
        } else {
            auto* window = new PreviewWindow(report, parent);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
    });
}

PrintResult printWithDialog(Report& report, QWidget* parent) {
    report.prepare();
    if (report.preparedPages().empty()) return {PrintResult::Outcome::NothingToPrint, QString()};
    if (!report.showPrintDialog() || report.silent()) {
        const QString name = PrinterOutput::resolvePrinterName(report.printOptions().printer);
        if (name.isEmpty()) throw Error(PrinterOutput::noPrinterMessage());
        PrinterOutput out(name);
        out.setDocumentName(report.documentName());
        report.print(out);
        return {PrintResult::Outcome::Sent, name};
    }
    // The dialog waits with the event loop running, and a timer may load and prepare other documents
    // in this same report meanwhile: what the operator accepts is this run's own copy.
    const PreparedPages pages = report.preparedPages();
    return printPagesWithDialog(pages, report.printOptions().printer, report.documentName(), parent);
}

}  // namespace report
