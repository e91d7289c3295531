/*
 * Helpers for the main window's tests: they find a grid's model and data set by control name, fire
 * or expire timers by hand, and run one automatic pass to its end. JanelaTeste gives each test its
 * own program folder, where it writes and reads the settings file, and a fresh fixture database.
 * Its fields are copied into the window's options only when abrir makes the window, so a test sets
 * them, and writes the settings file, before calling it.
 */
#include "janelateste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QMetaObject>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "browser/ui/datasetmodel.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "printing/impressao.h"
#include "testdatabase.h"

// The throw after the recorded failure ends the test at the call, so a caller never goes on with a
// null model.
browser::DataSetModel* modeloDaGrade(QObject& janela, const char* grade) {
    auto* modelo = qobject_cast<browser::DataSetModel*>(controle<QTableView>(janela, grade)->model());
    if (!modelo) {
        ADD_FAILURE() << grade << " shows no list";
        throw std::logic_error(std::string(grade) + " shows no list");
    }
    return modelo;
}

db::DataSet* listaDaGrade(QObject& janela, const char* grade) {
    return &modeloDaGrade(janela, grade)->dataSet();
}

void disparar(QTimer* timer) {
    // A stopped QTimer has no live timer id to send an event for, so nothing happens.
    if (!timer->isActive()) return;
    QTimerEvent fim(timer->timerId());
    QCoreApplication::sendEvent(timer, &fim);
}

void esgotar(QTimer* timer) {
    // Emitting timeout directly runs the connected handlers now, even on a stopped timer, and
    // leaves the timer's own schedule as it was.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

void passagemCompleta(app::TfPrincipal& janela) {
    esgotar(controle<QTimer>(janela, "Timer1"));
    while (janela.impressao().passando()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

JanelaTeste::JanelaTeste() : banco_(testsupport::freshNorvoDatabase()) {}

QString JanelaTeste::caminhoIni() const {
    return QDir(pasta_.path()).filePath(QStringLiteral("norvo.ini"));
}

QByteArray JanelaTeste::iniPadrao() const {
    return "[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n";
}

void JanelaTeste::escreverIni(const QByteArray& conteudo) {
    QFile f(caminhoIni());
    // A failed ASSERT returns only from this helper, and the test carries on after the call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

QString JanelaTeste::lerIni(const QString& secao, const QString& chave) const {
    // A missing key reads as "<missing>", so a test can tell it from an empty value.
    return db::IniFile(caminhoIni()).readString(secao, chave, QStringLiteral("<missing>"));
}

app::TfPrincipal& JanelaTeste::abrir() {
    app::TfPrincipal::Opcoes opcoes;
    opcoes.pastaPrograma = pasta_.path();
    opcoes.prompts = &prompts_;
    opcoes.pastaRel = pastaRel_;
    opcoes.saida = saida_;
    opcoes.esperaProgresso = esperaProgresso_;
    opcoes.esperaListas = esperaListas_;
    opcoes.lugarJanela = lugarJanela_;
    opcoes.config = config_;
    opcoes.tempoConexao = tempoConexao_;
    janela_ = std::make_unique<app::TfPrincipal>(opcoes);
    if (aoCriar_) aoCriar_(*janela_);
    // The lists start-up loads off screen (the index list, the reports' look-ups) come in behind the
    // window; a test that waits for its lists sees them all in from the start.
    if (esperaListas_.count() > 0) janela_->esperarListas();
    janela_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(janela_.get()));
    janela_->activateWindow();
    // Focus follows activation; a platform without it still gets the keys sent to the focus widget.
    (void)QTest::qWaitForWindowActive(janela_.get(), 1000);
    return *janela_;
}

QWidget* JanelaTeste::alvoTeclado() {
    QWidget* foco = janela_->focusWidget();
    return foco ? foco : janela_.get();
}

QList<qint64> JanelaTeste::idsListados() {
    db::DataSet& lista = *listaDaGrade(*janela_, "DBGrid1");
    QList<qint64> ids;
    // A closed list yields no ids rather than failing on its fields.
    if (!lista.isOpen()) return ids;
    const int col = lista.requireField(QStringLiteral("ID_NFVENDA"));
    for (int r = 0; r < lista.rowCount(); ++r) ids.append(lista.asInteger(r, col));
    return ids;
}

void JanelaTeste::mostrarAba(QWidget* aba) {
    QTabWidget* abas = controle<QTabWidget>(*janela_, "PageControl1");
    const int i = abas->indexOf(aba);
    ASSERT_GE(i, 0);
    // The click lands on the tab's centre, so the page changes the way an operator's mouse would
    // change it.
    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
    ASSERT_EQ(abas->currentWidget(), aba);
}
