#pragma once

#include "report/preparedpages.h"

#include <QDialog>

class QLabel;
class QToolButton;
class QScrollArea;

namespace report {

class PageView;
class Report;

// The engine's preview: the prepared pages with zoom, fit to width, page navigation, "Imprimir" (through
// the print dialog) and "Salvar PDF". It shows and prints the pages prepared when it was opened; its status
// line lists what that preparation skipped or could not read.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(Report& report, QWidget* parent = nullptr);

    int currentPage() const { return current_; }
    int pageCount() const;
    double zoom() const;

public slots:
    void showPage(int index);
    void nextPage() { showPage(current_ + 1); }
    void previousPage() { showPage(current_ - 1); }
    void firstPage() { showPage(0); }
    void lastPage() { showPage(pageCount() - 1); }
    void zoomIn();
    void zoomOut();
    void setZoom(double zoom);
    void fitToWidth();
    void print();
    void saveAsPdf();
    // Writes the pages to `path`; errors go to a message box unless the report is silent.
    bool savePdfTo(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* addButton(const QString& text, const QString& tip);
    void updateControls();

    // Copies, all taken at opening: the report may be loaded and prepared again (a timer's print) while
    // this window is open, and what it shows and prints stays the document it was opened on.
    PreparedPages pages_;
    QString printer_;
    QString documentName_;
    QString fileTitle_;
    QString missingFile_;
    bool silent_ = false;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* notice_ = nullptr;  // why there is nothing to show
    QToolButton* print_ = nullptr;
    QToolButton* pdf_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    int current_ = 0;
    bool fitWidth_ = true;  // follows the window's width until the operator zooms
};

}  // namespace report
