/*
 * Draws prepared pages into a PDF file through QPdfWriter and a QPainter. write first checks that
 * the path can be opened, then sets a fine resolution and the first sheet's paper size. For each
 * later page it switches the layout before starting the page, so every sheet keeps its own size.
 */
#include "report/pdfoutput.h"

#include "report/error.h"
#include "report/painter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {
namespace {

// Fine enough that text placed by preparation lands where it was measured.
constexpr int kPdfResolution = 1200;

QPageSize pageSizeOf(const PreparedPage& page) {
    return QPageSize(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

void PdfOutput::write(const PreparedPages& pages) {
    // Opening with WriteOnly truncates any existing file; this gives a readable reason before the
    // writer is created.
    QFile probe(path_);
    if (!probe.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path_, probe.errorString()));
    probe.close();

    QPdfWriter writer(path_);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Vestrel"));
    if (!title_.isEmpty()) writer.setTitle(title_);
    // With no pages the writer still gets an A4 layout, so begin has something to open.
    const QPageSize first = pages.empty() ? QPageSize(QPageSize::A4) : pageSizeOf(pages.front());
    writer.setPageLayout(QPageLayout(first, QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) throw Error(QStringLiteral("Cannot write %1").arg(path_));
    // 1200 / 96 = 12.5, so an item 96 pixels wide covers 1200 writer units, one inch.
    const double scale = kPdfResolution / 96.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // The layout must change before newPage, or the new sheet would take the previous
            // page's size.
            writer.setPageLayout(QPageLayout(pageSizeOf(pages[i]), QPageLayout::Portrait, QMarginsF()));
            writer.newPage();
        }
        paintPageScaled(painter, pages[i], scale);
    }
    painter.end();
}

}  // namespace report
