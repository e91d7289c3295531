#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <functional>

class QDialog;
class QLabel;
class QListWidget;
class QMainWindow;
class QToolButton;

namespace printing {
struct FalhaPassagem;
}

namespace app {

// Printing news in the window's status bar: one line says what the last print did, or how far the
// automatic pass has come; a button beside it appears when the pass fails and opens a notice with its
// failures. Nothing here is modal and nothing opens by itself: a failing pass must neither hold the
// next passes back nor interrupt the operator every five seconds.
// It lives as a child of the window.
class AvisoImpressao : public QObject {
public:
    // `tentarNovamente` runs when the operator asks, in the notice, for the failed documents to be
    // tried again.
    AvisoImpressao(QMainWindow* janela, std::function<void()> tentarNovamente);

    void situacao(const QString& texto);
    void falha(const printing::FalhaPassagem& falha);
    // The failure of `documento` (empty: of the pass itself) is over.
    void superada(const QString& documento);
    // Forgets the failures shown: the passes try those documents again.
    void limparFalhas();
    // Opens the notice of failures, without blocking the window.
    void mostrarFalhas();

private:
    struct Registro {
        QTime hora;
        QString documento;
        QString texto;
    };
    void atualizarLista();
    void atualizarBotao();

    QPointer<QMainWindow> janela_;
    std::function<void()> tentarNovamente_;
    QPointer<QLabel> linha_;
    QPointer<QToolButton> botao_;
    QPointer<QDialog> aviso_;
    QPointer<QListWidget> lista_;
    QList<Registro> falhas_;  // the latest failure of each document, newest first
};

}  // namespace app
