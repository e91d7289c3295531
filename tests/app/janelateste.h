#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/tfprincipal.h"
#include "scriptedprompts.h"

class QTableView;
class QTimer;
class QWidget;

namespace browser {
class DataSetModel;
}

namespace db {
class DataSet;
}

// The control of the window named `nome`, as every control of the main window has a name: what tests
// click, type into and look at. Fails the test, naming the control, when no object of that type goes by
// the name, or more than one does.
template <typename T>
T* controle(QObject& janela, const char* nome) {
    const QList<T*> achados = janela.findChildren<T*>(QString::fromLatin1(nome));
    if (achados.size() == 1) return achados.first();
    const std::string falha = achados.isEmpty() ? std::string("no control named ") + nome
                                                : std::string("more than one control named ") + nome;
    ADD_FAILURE() << falha;
    throw std::logic_error(falha);
}

// A grid's model, and the list it shows: DBGrid1 the documents, DBGrid2 the indexes, DBGrid3 the items of
// the current index, DBGrid4 the product look-up and DBGrid5 the client look-up.
browser::DataSetModel* modeloDaGrade(QObject& janela, const char* grade);
db::DataSet* listaDaGrade(QObject& janela, const char* grade);

// A timer's timeout, as when its time comes: the window runs the handler tied to it, also when the timer
// is stopped.
void esgotar(QTimer* timer);

// A running pause ends now (a look-up's second): the timer's own event, as if its time had passed.
// Nothing when the timer is stopped.
void disparar(QTimer* timer);

// One tick of the automatic pass, followed to its end: between two documents the pass lets the window's
// events run, so a click the operator queued meanwhile is handled there.
void passagemCompleta(app::TfPrincipal& janela);

// A program folder of its own with a fresh copy of the fixture database, and the main window opened on
// it with scripted prompts.
class JanelaTeste : public testing::Test {
protected:
    JanelaTeste();

    QString caminhoIni() const;
    // The usual settings: the fixture database with user and password.
    QByteArray iniPadrao() const;
    void escreverIni(const QByteArray& conteudo);
    QString lerIni(const QString& secao, const QString& chave) const;

    // Creates the window (running its start-up), shows it and waits until it is on screen.
    app::TfPrincipal& abrir();
    app::TfPrincipal& janela() { return *janela_; }
    // Where a key goes: the focused control, or the window when none has the focus.
    QWidget* alvoTeclado();
    // The ID_NFVENDA of every listed document, in list order.
    QList<qint64> idsListados();
    void mostrarAba(QWidget* aba);

    QString banco_;
    QTemporaryDir pasta_;
    app::ScriptedPrompts prompts_;
    // Where previews and prints go (null: the engine's own windows); templates come from the source tree.
    printing::SaidaRelatorio* saida_ = nullptr;
    // How long "Indexar" runs before its progress notice appears.
    std::chrono::milliseconds esperaProgresso_{500};
    // How long the window waits for a list's rows from its worker before it goes on without them: long
    // enough here that every command's rows are in when it returns, as they were before the workers,
    // while still coming through them. The tests of the waiting itself set it to nothing.
    std::chrono::milliseconds esperaListas_ = std::chrono::minutes(2);
    // Where the window keeps its place between openings; empty: nowhere.
    QString lugarJanela_;
    // The templates' folder: the source tree's.
    QString pastaRel_ = QStringLiteral(VESTREL_REL_DIR);
    // The settings file and where it was looked for (empty: norvo.ini in the test's program folder), and
    // how long a connection waits for a silent server.
    app::LocalConfig config_;
    int tempoConexao_ = app::TfPrincipal::kTempoConexaoPadrao;
    // Runs right after the window is made, before anything waits for its lists or shows it.
    std::function<void(app::TfPrincipal&)> aoCriar_;
    std::unique_ptr<app::TfPrincipal> janela_;
};
