#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <chrono>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace app {

// The notice over the window while "Indexar" walks the list on the window's own thread. It appears only
// once the walk has run longer than `espera`, is modal, and offers no button: the walk cannot stop
// halfway. Between documents it lets the screen repaint, but neither the operator's input nor the
// window's timers run in the middle of the walk, which would move or reopen the list being walked.
class ProgressoIndexacao {
public:
    ProgressoIndexacao(QWidget* janela, std::chrono::milliseconds espera);
    ~ProgressoIndexacao();
    ProgressoIndexacao(const ProgressoIndexacao&) = delete;
    ProgressoIndexacao& operator=(const ProgressoIndexacao&) = delete;

    // Before document `atual` of `total`: "Indexando documento N de M".
    void avancar(int atual, int total);

    // The notice once it has appeared; null before.
    QDialog* dialogo() const { return dialogo_.get(); }

private:
    QPointer<QWidget> janela_;
    std::chrono::milliseconds espera_;
    QElapsedTimer relogio_;
    std::unique_ptr<QDialog> dialogo_;
    QLabel* texto_ = nullptr;
    QProgressBar* barra_ = nullptr;
};

}  // namespace app
