/*
 * Builds the preview dialog around a PageView in a scroll area. A toolbar holds print, PDF, zoom
 * and page navigation, with a notice for a missing template and a status line of diagnostics. Each
 * state change goes through showPage, setZoom or fitToWidth, and each ends in updateControls,
 * which refreshes the labels and enables buttons from the current index and the page count.
 * Everything works on copies taken in the constructor. Fit-to-width holds from opening and is
 * redone on show and on each resize until the operator zooms.
 */
#include "report/ui/previewwindow.h"

#include "report/pdfoutput.h"
#include "report/report.h"
#include "report/ui/pageview.h"
#include "report/ui/pdfdialog.h"
#include "report/ui/reportui.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {
namespace {

// Each zoom step multiplies or divides by this: from 100%, two steps in give 125% then 156%.
constexpr double kZoomStep = 1.25;

}  // namespace

PreviewWindow::PreviewWindow(Report& report, QWidget* parent)
    : QDialog(parent),
      pages_(report.preparedPages()),
      printer_(report.printOptions().printer),
      documentName_(report.documentName()),
      fileTitle_(report.fileTitle()),
      missingFile_(report.missingFile()),
      silent_(report.silent()) {
    setWindowTitle(QStringLiteral("Visualização"));
    setAccessibleName(QStringLiteral("Visualização"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Every toolbar button is made by addButton, owned by the dialog, and placed in the bar in the
    // order of these calls.
    auto add = [&](const QString& text, const QString& tip) {
        QToolButton* b = addButton(text, tip);
        bar->addWidget(b);
        return b;
    };
    QToolButton* print = print_ = add(QStringLiteral("Imprimir"), QStringLiteral("Imprimir (Ctrl+P)"));
    QToolButton* pdf = pdf_ = add(QStringLiteral("Salvar PDF"), QStringLiteral("Salvar como PDF"));
    bar->addSpacing(12);
    QToolButton* zoomOut = add(QStringLiteral("−"), QStringLiteral("Reduzir"));
    zoomOut->setAccessibleName(QStringLiteral("Reduzir"));
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setAccessibleName(QStringLiteral("Zoom"));
    zoomLabel_->setMinimumWidth(48);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoomLabel_);
    QToolButton* zoomIn = add(QStringLiteral("+"), QStringLiteral("Ampliar"));
    zoomIn->setAccessibleName(QStringLiteral("Ampliar"));
    QToolButton* fit = add(QStringLiteral("Ajustar à largura"), QStringLiteral("Ajustar à largura"));
    bar->addSpacing(12);
    first_ = add(QStringLiteral("|<"), QStringLiteral("Primeira página"));
    first_->setAccessibleName(QStringLiteral("Primeira página"));
    previous_ = add(QStringLiteral("<"), QStringLiteral("Página anterior"));
    previous_->setAccessibleName(QStringLiteral("Página anterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setAccessibleName(QStringLiteral("Página"));
    pageLabel_->setMinimumWidth(110);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    next_ = add(QStringLiteral(">"), QStringLiteral("Próxima página"));
    next_->setAccessibleName(QStringLiteral("Próxima página"));
    last_ = add(QStringLiteral(">|"), QStringLiteral("Última página"));
    last_->setAccessibleName(QStringLiteral("Última página"));
    bar->addStretch(1);
    QToolButton* close = add(QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    view_ = new PageView;
    view_->setAccessibleName(QStringLiteral("Página do relatório"));
    scroll_ = new QScrollArea(this);
    scroll_->setAccessibleName(QStringLiteral("Páginas"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    // Not resizable: the view sets its own size from sizeHint, and the scroll area adds bars when
    // that exceeds the viewport.
    scroll_->setWidgetResizable(false);

    // Whoever looks after the template sees what the print left out; the operator's print goes on.
    status_ = new QLabel(this);
    status_->setAccessibleName(QStringLiteral("Avisos"));
    status_->setTextFormat(Qt::PlainText);
    // A long list must not widen the window: the tooltip holds it whole.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QStringList notes = report.diagnostics();
    status_->setText(QStringLiteral("Avisos: ") + notes.join(QStringLiteral("; ")));
    status_->setToolTip(notes.join(QLatin1Char('\n')));
    // Hidden when the preparation left no notes, so the scroll area takes that row.
    status_->setVisible(!notes.isEmpty());
    // A template that is not there leaves nothing to show: the operator learns which file, and where.
    notice_ = new QLabel(this);
    notice_->setAccessibleName(QStringLiteral("Aviso"));
    notice_->setWordWrap(true);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!missingFile_.isEmpty()) {
        const QFileInfo file(missingFile_);
        notice_->setText(QStringLiteral("O modelo \u201c%1\u201d não foi encontrado na pasta %2.")
                             .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
    }
    // Shown only when a missing file was reported; otherwise the label stays empty and hidden.
    notice_->setVisible(!notice_->text().isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(notice_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    connect(print, &QToolButton::clicked, this, &PreviewWindow::print);
    connect(pdf, &QToolButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(zoomOut, &QToolButton::clicked, this, &PreviewWindow::zoomOut);
    connect(zoomIn, &QToolButton::clicked, this, &PreviewWindow::zoomIn);
    connect(fit, &QToolButton::clicked, this, &PreviewWindow::fitToWidth);
    connect(first_, &QToolButton::clicked, this, &PreviewWindow::firstPage);
    connect(previous_, &QToolButton::clicked, this, &PreviewWindow::previousPage);
    connect(next_, &QToolButton::clicked, this, &PreviewWindow::nextPage);
    connect(last_, &QToolButton::clicked, this, &PreviewWindow::lastPage);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    // Shows the first page, or an empty view reading "Nenhuma página" when nothing was prepared.
    showPage(0);
}

QToolButton* PreviewWindow::addButton(const QString& text, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

int PreviewWindow::pageCount() const {
    return int(pages_.size());
}

double PreviewWindow::zoom() const {
    return view_->zoom();
}

void PreviewWindow::showPage(int index) {
    const int count = pageCount();
    // With no pages the index is forced to 0 and the view gets no page. Otherwise it is clamped:
    // nextPage on the last of 5 pages asks for 5 and stays on 4.
    current_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    view_->setPage(count == 0 ? nullptr : &pages_[size_t(current_)]);
    // Each page change starts at the top of the sheet.
    scroll_->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::setZoom(double zoom) {
    // An explicit zoom ends fit-to-width, so later resizes leave the chosen zoom alone.
    fitWidth_ = false;
    view_->setZoom(zoom);
    updateControls();
}

void PreviewWindow::zoomIn() {
    fitWidth_ = false;
    setZoom(view_->zoom() * kZoomStep);
}

void PreviewWindow::zoomOut() {
    fitWidth_ = false;
    setZoom(view_->zoom() / kZoomStep);
}

void PreviewWindow::fitToWidth() {
    fitWidth_ = true;
    if (pageCount() == 0) return;
    // Running the layout first makes the scroll area's size current before it is measured, which
    // matters when this runs from showEvent.
    if (layout()) layout()->activate();
    // Page width in screen pixels at zoom 1, the same scale PageView uses: an A4 page of about 794
    // px is about 992 screen pixels on a 120-dpi screen.
    const QSizeF page = pages_[size_t(current_)].sizePx() * (logicalDpiX() / 96.0);
    if (page.width() <= 0) return;
    // The room without scroll bars; a page taller than that brings the vertical bar, which takes width.
    const QSize room = scroll_->maximumViewportSize();
    const int chrome = PageView::chromeWidth() + 2;
    // For example, 880 px of room, chrome 26 and a 992 px page give a zoom of about 0.86.
    double zoom = (room.width() - chrome) / page.width();
    // If the page at that zoom is taller than the room, the vertical bar will appear and narrow
    // the viewport, so its width is taken off before dividing.
    if (page.height() * zoom + chrome > room.height())
        zoom = (room.width() - chrome - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / page.width();
    // Calls the view directly, not this class's setZoom, so fitWidth_ stays on.
    if (zoom > 0) view_->setZoom(zoom);
    updateControls();
}

void PreviewWindow::updateControls() {
    const int count = pageCount();
    pageLabel_->setText(count == 0 ? QStringLiteral("Nenhuma página")
                                   : QStringLiteral("Página %1 de %2").arg(current_ + 1).arg(count));
    // Zoom is shown as a rounded percent: 1.5625 reads 156%.
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(view_->zoom() * 100)));
    // The navigation buttons are disabled at the ends; with no pages all four are off, since 0 > 0
    // and 0 + 1 < 0 both fail.
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count);
    last_->setEnabled(current_ + 1 < count);
    print_->setEnabled(count > 0);
    pdf_->setEnabled(count > 0);
}

void PreviewWindow::print() {
    if (pageCount() == 0) return;
    // A print started here is the engine's own: always through the print dialog, errors in a message box.
    try {
        // The print result is not used here; a cancelled dialog just returns, with no message.
        printPagesWithDialog(pages_, printer_, documentName_, this);
    } catch (const Error& e) {
        QMessageBox::critical(this, QString(), e.text());
    }
}

void PreviewWindow::saveAsPdf() {
    if (pageCount() == 0) return;
    const QString path = askPdfPath(fileTitle_, this);
    // An empty path means the operator cancelled, and nothing is written.
    if (!path.isEmpty()) savePdfTo(path);
}

bool PreviewWindow::savePdfTo(const QString& path) {
    try {
        PdfOutput out(path);
        out.setTitle(documentName_);
        out.write(pages_);
        return true;
    } catch (const Error& e) {
        // In silent mode the error goes to whoever called savePdfTo, and no box is shown.
        if (silent_) throw;
        QMessageBox::critical(this, QString(), e.text());
        return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_PageUp:
            previousPage();
            return;
        case Qt::Key_Home:
            // Home and End act only with Ctrl; without it the key still ends here and does not
            // reach QDialog.
            if (event->modifiers() & Qt::ControlModifier) firstPage();
            return;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) lastPage();
            return;
        case Qt::Key_Plus:
            zoomIn();
            return;
        case Qt::Key_Minus:
            zoomOut();
            return;
        case Qt::Key_P:
            if (event->modifiers() & Qt::ControlModifier) {
                print();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs the fit once the viewport has its real size; the constructor does not fit.
    if (fitWidth_) fitToWidth();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // While fit-to-width is on, each resize recomputes the zoom.
    if (fitWidth_) fitToWidth();
}

}  // namespace report
