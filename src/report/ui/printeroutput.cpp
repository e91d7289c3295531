/*
 * Sends prepared pages to a printer: one named by the template, the system default, or a QPrinter
 * already set up by the print dialog. When no printer is handed over, write picks one with
 * resolvePrinterName and builds a high-resolution printer for it. printTo then honours any page
 * range and paints each sheet at its own size.
 */
#include "report/ui/printeroutput.h"

#include "report/error.h"
#include "report/painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace report {
namespace {

void printTo(QPrinter& printer, const PreparedPages& pages) {
    auto layoutOf = [](const PreparedPage& p) {
        return QPageLayout(QPageSize(p.sizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                           QPageLayout::Portrait, QMarginsF());
    };
    // The print dialog may ask for a range of pages (numbered from 1).
    size_t from = 0, to = pages.size();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // Dialog pages count from 1: "from 3 to 5" of 10 pages gives indices 2 up to, but not
        // including, 5. A "to" below "from" prints only the "from" page, and a range past the end
        // prints nothing.
        from = std::min(pages.size(), size_t(printer.fromPage() - 1));
        to = std::clamp(size_t(std::max(printer.toPage(), printer.fromPage())), from, pages.size());
    }
    // Full page puts the painter's origin at the paper's corner rather than at the printable area.
    printer.setFullPage(true);
    // The first layout is set before the painter begins; later ones are set before each newPage,
    // so every sheet takes its own page's size.
    if (from < to) printer.setPageLayout(layoutOf(pages[from]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível imprimir na impressora \"%1\".").arg(printer.printerName()));
    // Page units are 1/96 inch: a 600-dpi printer paints 6.25 device pixels per unit.
    const double scale = printer.resolution() / 96.0;
    for (size_t i = from; i < to; ++i) {
        if (i > from) {
            printer.setPageLayout(layoutOf(pages[i]));
            printer.newPage();
        }
        paintPageScaled(painter, pages[i], scale);
    }
    painter.end();
}

}  // namespace

PrinterOutput::PrinterOutput(QString printerName) : printerName_(std::move(printerName)) {}

PrinterOutput::PrinterOutput(QPrinter* configured) : configured_(configured) {}

QString PrinterOutput::resolvePrinterName(const QString& templatePrinter) {
    // "Default", or a name not installed here, falls to the system default, then to the first
    // installed printer.
    if (!templatePrinter.isEmpty() && templatePrinter != QLatin1String("Default") &&
        QPrinterInfo::availablePrinterNames().contains(templatePrinter))
        return templatePrinter;
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) return def.printerName();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.front();
}

QString PrinterOutput::noPrinterMessage() {
    return QStringLiteral("Nenhuma impressora instalada: instale uma impressora ou defina a impressora padrão.");
}

void PrinterOutput::write(const PreparedPages& pages) {
    if (configured_) {
        printTo(*configured_, pages);
        return;
    }
    const QString name = resolvePrinterName(printerName_);
    if (name.isEmpty()) throw Error(noPrinterMessage());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (!documentName_.isEmpty()) printer.setDocName(documentName_);
    printTo(printer, pages);
}

}  // namespace report
