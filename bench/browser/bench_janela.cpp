// How long the main window's event loop waits while the database works, on a copy of the large database
// (VESTREL_BENCH_DB) served over TCP by a Firebird server of the program's own on 127.0.0.1:
//   session/*   - an operator's session of VESTREL_BENCH_SESSAO_S seconds (60 by default): a search by
//                 client name with Enter, the full list again, the product look-up typed letter by
//                 letter, with automatic printing on while another workstation keeps issuing documents.
//                 Its time is the longest gap between two turns of the event loop (a 1 ms timer's
//                 ticks), the program as it is beside the same session with every list read on the
//                 window's thread (Opcoes::listasNaJanela, the old way).
//   typeahead/* - "cabo" typed on "Produtos", its pause ended, "s" typed while that look-up runs, then
//                 the pause of "cabos" ended: the time from that end to the grid's first paint of the
//                 rows of "cabos" (counter max_wait_ms: the loop's longest gap from the first key to then),
//                 beside the bare query of "cabos" on the window's own attachment.
// Prints go to a recorder that counts them and lays out no page: page layout is the engine's work, not
// a wait for the database, and would hide what these figures are about.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/prompts.h"
#include "app/radiogroup.h"
#include "app/tfprincipal.h"
#include "barequery.h"
#include "browser/comparacaotexto.h"
#include "browser/pesquisaconsulta.h"
#include "db/asyncopener.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "floors.h"
#include "printing/saidarelatorio.h"
#include "smoke.h"

namespace {

QString bancoOriginal() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The server and the copy it serves, for the whole run: the original file is never written.
struct Servidor {
    testsupport::FirebirdServer servidor;
    QString banco;  // the connection string

    Servidor() {
        const QString copia = QDir(servidor.folder()).filePath(QStringLiteral("norvo-bench.fdb"));
        if (!QFile::copy(bancoOriginal(), copia)) throw std::runtime_error("cannot copy the benchmark database");
        banco = servidor.connectionString(copia);
    }
    db::ConnectionParams parametros() const {
        return {banco, QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}};
    }
};

Servidor& servidor() {
    static Servidor s;
    return s;
}

// A session's waits, shortened in the smoke run.
int ms(int normal) {
    return benchsupport::smokeRun() ? std::max(1, normal / 10) : normal;
}

void esperar(int milissegundos) {
    QEventLoop laco;
    QTimer::singleShot(milissegundos, Qt::PreciseTimer, &laco, &QEventLoop::quit);
    laco.exec();
}

// The longest gap between two turns of the event loop, nested loops included: a 1 ms timer's ticks.
class Sonda : public QObject {
public:
    Sonda() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { marcar(); });
    }
    void iniciar() {
        maior_ = 0;
        ultimo_ = -1;
        relogio_.start();
        timer_.start();
    }
    // The longest gap so far, the stretch up to now included; in milliseconds.
    double maiorMs() {
        marcar();
        return static_cast<double>(maior_) / 1e6;
    }
    void parar() { timer_.stop(); }

private:
    void marcar() {
        const qint64 agora = relogio_.nsecsElapsed();
        if (ultimo_ >= 0) maior_ = std::max(maior_, agora - ultimo_);
        ultimo_ = agora;
    }
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = -1;
    qint64 maior_ = 0;
};

// Questions answered yes, messages counted: a modal box would stop the session.
class Respostas : public app::Prompts {
public:
    void message(app::Icon, const QString& text) override {
        ++mensagens;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool question(app::Icon, const QString&) override { return true; }
    std::optional<QString> input(const QString&, const QString&, const QString& value) override { return value; }
    int mensagens = 0;
};

class Gravador : public printing::SaidaRelatorio {
public:
    void visualizar(report::Report&) override {}
    printing::Envio imprimir(report::Report&) override {
        ++impressos;
        return {printing::Envio::Resultado::Enviado, QStringLiteral("PDF")};
    }
    int impressos = 0;
};

// Notes that a widget painted.
class Pintura : public QObject {
public:
    bool pintou = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) pintou = true;
        return false;
    }
};

struct Janela {
    QTemporaryDir pasta;
    Respostas prompts;
    Gravador saida;
    std::unique_ptr<app::TfPrincipal> w;

    explicit Janela(bool listasNaJanela) {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("norvo.ini")));
        if (ini.open(QIODevice::WriteOnly)) {
            const db::ConnectionParams p = servidor().parametros();
            ini.write("[FB]\r\nDatabase=" + p.database.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=" + p.password.toUtf8() +
                      "\r\n[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
        }
        ini.close();
        app::TfPrincipal::Opcoes o;
        o.pastaPrograma = pasta.path();
        o.prompts = &prompts;
        o.pastaRel = QStringLiteral(VESTREL_REL_DIR);
        o.saida = &saida;
        o.listasNaJanela = listasNaJanela;
        w = std::make_unique<app::TfPrincipal>(o);
        w->show();
        w->activateWindow();
        esperarTudo();
    }
    ~Janela() { w.reset(); }

    void esperarTudo() {
        for (int i = 0; i < 3; ++i) {
            w->esperarListas();
            QApplication::processEvents();
        }
    }

    void aba(QWidget* qual) {
        w->PageControl1->setCurrentWidget(qual);
        QApplication::processEvents();
    }

    // A key as the operator presses it: through the window's key preview to the focused control.
    void tecla(int key, const QString& texto) {
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QKeyEvent aperto(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(alvo, &aperto);
        QKeyEvent solta(QEvent::KeyRelease, key, Qt::NoModifier, texto);
        QApplication::sendEvent(alvo, &solta);
    }

    void digitar(const QString& texto, int intervalo) {
        for (const QChar c : texto) {
            tecla(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, QString(c));
            esperar(intervalo);
        }
    }

    // The end of the look-up's pause, as its timer delivers it.
    void fimDaPausa() {
        if (!w->TimerPesquisa->isActive()) return;
        QTimerEvent fim(w->TimerPesquisa->timerId());
        QApplication::sendEvent(w->TimerPesquisa, &fim);
    }
};

// Another workstation issuing documents: every few seconds the newest ones wait to be printed again.
class OutraEstacao {
public:
    explicit OutraEstacao(int intervaloMs) {
        thread_ = std::thread([this, intervaloMs] {
            try {
                db::Connection c;
                c.configure(servidor().parametros());
                while (!fim_) {
                    {
                        db::Transaction t(c, db::Transaction::Kind::Default);
                        db::Statement s(t);
                        s.setSql(QStringLiteral("update tb_nfvenda set statusimp = 0 where id_nfvenda > "
                                                "(select max(id_nfvenda) from tb_nfvenda) - 3"));
                        s.execute();
                        t.commit();
                    }
                    for (int i = 0; i < intervaloMs / 10 && !fim_; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "other workstation: %s\n", e.what());
            }
        });
    }
    ~OutraEstacao() {
        fim_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> fim_{false};
    std::thread thread_;
};

double segundosSessao() {
    if (benchsupport::smokeRun()) return 0.5;
    const char* s = std::getenv("VESTREL_BENCH_SESSAO_S");
    return s ? std::atof(s) : 60.0;
}

// Parts of the clients' names in the list as it opens: what the operator searches for.
QStringList nomesProcurados(app::TfPrincipal& w) {
    QStringList nomes;
    db::DataSet& lista = *w.qryNfSaidaGrade;
    const int coluna = lista.fieldIndex(QStringLiteral("CLIENTE"));
    for (int i = 0; i < lista.rowCount() && nomes.size() < 5; ++i) {
        const QString parte = lista.asString(i, coluna).section(QLatin1Char(' '), 0, 0).trimmed();
        if (parte.size() >= 3 && !nomes.contains(parte)) nomes << parte;
    }
    if (nomes.isEmpty()) nomes << QStringLiteral("SILVA");
    return nomes;
}

void BM_Sessao(benchmark::State& state) {
    const bool naJanela = state.range(0) != 0;
    const QStringList palavras = {QStringLiteral("cabo"), QStringLiteral("parafuso"), QStringLiteral("tinta")};
    for (auto _ : state) {
        Janela j(naJanela);
        const QStringList nomes = nomesProcurados(*j.w);
        j.w->CheckBox2->setChecked(true);
        j.w->CheckBox2Click();
        OutraEstacao outra(ms(3000));
        Sonda sonda;
        QElapsedTimer duracao;
        duracao.start();
        sonda.iniciar();
        int ciclos = 0;
        const auto limite = static_cast<qint64>(segundosSessao() * 1000);
        do {
            j.aba(j.w->TabSheet1);
            j.w->RadioGroup1->setItemIndex(1);
            j.w->edtpesquisa->setFocus();
            j.w->edtpesquisa->setText(nomes[ciclos % nomes.size()]);
            j.tecla(Qt::Key_Return, QStringLiteral("\r"));
            esperar(ms(2500));
            j.w->edtpesquisa->clear();
            j.tecla(Qt::Key_Return, QStringLiteral("\r"));
            esperar(ms(2500));
            j.aba(j.w->TabSheet3);
            j.w->DBGrid4->setFocus();
            j.w->DBGrid4CellClick({});
            j.digitar(palavras[ciclos % palavras.size()], ms(150));
            esperar(ms(1500));
            ++ciclos;
        } while (duracao.elapsed() < limite);
        const double maior = sonda.maiorMs();
        sonda.parar();
        j.aba(j.w->TabSheet1);
        j.esperarTudo();
        state.SetIterationTime(maior / 1e3);
        state.counters["max_gap_ms"] = maior;
        state.counters["session_s"] = static_cast<double>(duracao.elapsed()) / 1e3;
        state.counters["cycles"] = ciclos;
        state.counters["printed"] = j.saida.impressos;
        state.counters["messages"] = j.prompts.mensagens;
        if (j.prompts.mensagens > 0) state.SkipWithError("the window showed a message");
    }
}

// The type-ahead: rows of "cabos" on screen, from the end of its pause; the longest wait while typing.
void BM_Digitacao(benchmark::State& state) {
    const bool naJanela = state.range(0) != 0;
    Janela j(naJanela);
    j.aba(j.w->TabSheet3);
    Pintura pintura;
    j.w->DBGrid4->viewport()->installEventFilter(&pintura);
    bool chegaram = false;
    // Only a paint after the rows are in shows them.
    QObject::connect(j.w->abrePesqProd.get(), &db::AsyncOpener::swapped, [&] {
        chegaram = true;
        pintura.pintou = false;
    });
    Sonda sonda;
    double maiorEspera = 0;
    long linhas = 0;
    for (auto _ : state) {
        j.w->DBGrid4->setFocus();
        j.w->DBGrid4CellClick({});
        sonda.iniciar();
        j.digitar(QStringLiteral("cabo"), 120);
        j.fimDaPausa();
        // The look-up of "cabo" is under way: one turn of the loop later the operator goes on typing.
        esperar(1);
        j.digitar(QStringLiteral("s"), 120);
        chegaram = false;
        pintura.pintou = false;
        QElapsedTimer t;
        t.start();
        j.fimDaPausa();
        // Rows that were in before the pause ended (the old way opens on the spot) count as well.
        if (!j.w->abrePesqProd->worker()) chegaram = true;
        while (!(chegaram && !j.w->abrePesqProd->pending() && pintura.pintou)) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        maiorEspera = std::max(maiorEspera, sonda.maiorMs());
        sonda.parar();
        linhas = j.w->qryPesqProd->rowCount();
    }
    state.counters["max_wait_ms"] = maiorEspera;
    state.counters["rows"] = static_cast<double>(linhas);
}

void BM_DigitacaoPiso(benchmark::State& state) {
    Janela j(true);
    const QString tabela = browser::tabelaPesquisada(browser::Lista::Produtos);
    const browser::ConsultaPesquisa c =
        browser::montarConsultaPesquisa(browser::Lista::Produtos, QStringLiteral("cabos"), [&](const QString& coluna) {
            return j.w->comparacaoTextos().coluna(tabela, coluna);
        });
    benchsupport::BareQuery piso(j.w->banco, j.w->tr, c.sql, {{QStringLiteral("PESQ"), c.pesq}});
    long linhas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        linhas = piso.fetchAll();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = static_cast<double>(linhas);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bancoOriginal().isEmpty()) {
        std::fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    servidor();
    std::vector<char*> args = benchsupport::withDefaultFlags(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    using benchsupport::runs;
    // A session is long: three of each way, one iteration each.
    benchmark::RegisterBenchmark("session/vestrel", BM_Sessao)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)
        ->Apply(runs<1, 3>);
    benchmark::RegisterBenchmark("session/old_way", BM_Sessao)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
        ->Apply(runs<1, 3>);
    benchmark::RegisterBenchmark("typeahead/vestrel", BM_Digitacao)->Arg(0)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Apply(runs<5, 0>);
    benchmark::RegisterBenchmark("typeahead/old_way", BM_Digitacao)->Arg(1)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Apply(runs<5, 0>);
    benchmark::RegisterBenchmark("typeahead/bare", BM_DigitacaoPiso)->UseManualTime()->Unit(benchmark::kMillisecond)
        ->Apply(runs<5, 0>);
    benchmark::Initialize(&n, args.data());
    benchsupport::FloorReporter reporter;
    reporter.compare("session/vestrel/0", "session/old_way/1",
                     "longest wait of the loop < 100 ms (old way beside it)");
    reporter.compare("typeahead/vestrel/0", "typeahead/bare",
                     "rows on screen <= bare + 50 ms after the pause; max_wait_ms < 16");
    reporter.compare("typeahead/old_way/1", "typeahead/bare", "the old way, for comparison");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
