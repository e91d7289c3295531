#include "app/avisoconexao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

// The attach that follows holds the user-interface thread, so the window must be on screen and painted
// before it starts; a window system that is slow to map it gets a moment, no more.
void mostrarAgora(QWidget& janela) {
    janela.show();
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        if (janela.windowHandle() && janela.windowHandle()->isExposed()) break;
    }
    janela.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

AvisoConexao::AvisoConexao(const QString& texto) {
    janela_ = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    janela_->setObjectName(QStringLiteral("AvisoConexao"));
    janela_->setWindowTitle(QStringLiteral("Vestrel"));
    janela_->setAccessibleName(texto);
    auto* legenda = new QLabel(texto, janela_.get());
    legenda->setObjectName(QStringLiteral("lblConectando"));
    auto* layout = new QHBoxLayout(janela_.get());
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(legenda);
    janela_->setMinimumWidth(320);
    mostrarAgora(*janela_);
}

AvisoConexao::~AvisoConexao() {
    janela_->hide();
}

}  // namespace app
