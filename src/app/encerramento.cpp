#include "app/encerramento.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <pthread.h>

#include "app/tfprincipal.h"

namespace app {

namespace {

sigset_t sinais() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

constexpr auto kPrazo = std::chrono::milliseconds(900);

}  // namespace

void reservarSinaisDeEncerramento() {
    const sigset_t s = sinais();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void encerrarAoReceberSinal(std::function<void()> fechar) {
    std::thread([fechar = std::move(fechar)]() mutable {
        const sigset_t s = sinais();
        int sinal = 0;
        while (sigwait(&s, &sinal) != 0) {
        }
        QCoreApplication* aplicacao = QCoreApplication::instance();
        if (aplicacao) {
            QMetaObject::invokeMethod(
                aplicacao,
                [fechar = std::move(fechar)] {
                    fechar();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        std::this_thread::sleep_for(kPrazo);
        // The interface thread never got to it: the connections are left to the server to drop.
        std::_Exit(0);
    }).detach();
}

void TfPrincipal::fecharConexoes() {
    for (QTimer* t : {Timer1, TimerPesquisa, TimerCliente}) t->stop();
    // Their statements cancelled at the server and their attachments let go.
    pararTrabalhadores();
    for (db::Transaction* t : {&tr, &trFD}) {
        try {
            if (t->isActive()) t->commit();
        } catch (const std::exception&) {
            // Nothing is left uncommitted by the program itself; a lost connection has nothing to end.
        }
    }
    banco.disconnect();
    FDConnection1.disconnect();
}

}  // namespace app
