/*
 * Shows a delayed, modal progress notice during indexing. The clock starts when the object is
 * built. Each avancar call checks it until espera has passed, then builds the dialog once. After
 * that, calls only update the text and the bar, then pump pending events.
 */
#include "app/progressoindexacao.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace app {

ProgressoIndexacao::ProgressoIndexacao(QWidget* janela, std::chrono::milliseconds espera)
    : janela_(janela), espera_(espera) {
    // Counted from construction, not from the first avancar, so setup work before the walk counts
    // toward espera.
    relogio_.start();
}

ProgressoIndexacao::~ProgressoIndexacao() = default;

void ProgressoIndexacao::avancar(int atual, int total) {
    if (!dialogo_) {
        // Until espera has passed a call costs only a clock read, so short walks never show a
        // dialog.
        if (relogio_.elapsed() < espera_.count()) return;
        // A title bar with no close button. If the window was deleted, janela_ is null and the
        // dialog opens without a parent.
        dialogo_ = std::make_unique<QDialog>(janela_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialogo_->setObjectName(QStringLiteral("ProgressoIndexacao"));
        dialogo_->setWindowTitle(QStringLiteral("Indexação"));
        dialogo_->setModal(true);
        // The label and the bar are children of the dialog and are deleted with it when dialogo_
        // is released.
        texto_ = new QLabel(dialogo_.get());
        barra_ = new QProgressBar(dialogo_.get());
        barra_->setTextVisible(false);
        auto* layout = new QVBoxLayout(dialogo_.get());
        layout->addWidget(texto_);
        layout->addWidget(barra_);
        dialogo_->setMinimumWidth(320);
    }
    texto_->setText(QStringLiteral("Indexando documento %1 de %2").arg(atual).arg(total));
    texto_->setAccessibleName(texto_->text());
    barra_->setRange(0, total);
    // The bar shows documents already done: before document 1 of 10 it is empty, and before
    // document 10 it is at 9.
    barra_->setValue(atual - 1);
    if (!dialogo_->isVisible()) dialogo_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

}  // namespace app
