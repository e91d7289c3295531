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
//                 beside the bare query of "cabos" on an attachment made as the window makes its own.
//   window/*    - from nothing to the window on screen with its document list painted, beside a bare Qt
//                 window that attaches and fetches the same 100 rows through the same statement (the
//                 id bound included) and shows a grid of that size, in a window of the program's window's
//                 size (window/bare: the same screen to paint) and, for comparison, of Qt's default size
//                 for a window with a grid (window/bare/default_size).
//   memory      - after the benchmarks: the peak resident memory of a process that opens the window
//                 and waits for its start-up lists, beside one that fetches the same lists through the
//                 bare client, keeps their rows as they came and shows a bare window; each in a process
//                 of its own (this program again), the two kinds alternating.
// Prints go to a recorder that counts them and lays out no page: page layout is the engine's work, not
// a wait for the database, and would hide what these figures are about.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QDataStream>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryFile>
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
#include <cstring>
#include <memory>
#include <thread>

#include "app/prompts.h"
#include "app/radiogroup.h"
#include "app/tfprincipal.h"
#include "barequery.h"
#include "controles.h"
#include "pintura.h"
#include "browser/comparacaotexto.h"
#include "browser/pesquisadocumentos.h"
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

using benchsupport::controle;
using benchsupport::listaDaGrade;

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
        // Norvo stays attached all day in a shop, so the server never closes the database between two of
        // the program's windows (the database's first attachment would otherwise count in a figure).
        norvo.configure(parametros());
        norvoTr = std::make_unique<db::Transaction>(norvo, db::Transaction::Kind::ReadOnly);
        norvoTr->handle();
    }
    ~Servidor() { norvoTr.reset(); }
    db::Connection norvo;
    std::unique_ptr<db::Transaction> norvoTr;
    db::ConnectionParams parametros() const {
        return {banco, QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}};
    }
};

Servidor& servidor() {
    static Servidor s;
    return s;
}

// The memory figure's processes attach to the server of the process that started them.
db::ConnectionParams parametrosBanco() {
    const QString dada = qEnvironmentVariable("VESTREL_BENCH_CONEXAO");
    if (dada.isEmpty()) return servidor().parametros();
    return {dada, QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}};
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

using benchsupport::Pintura;

struct Janela {
    QTemporaryDir pasta;
    Respostas prompts;
    Gravador saida;
    std::unique_ptr<app::TfPrincipal> w;

    app::TfPrincipal::Opcoes o;

    // `abrir` false: the caller creates and shows the window itself (criar, mostrar).
    explicit Janela(bool listasNaJanela, bool abrir = true) {
        QFile ini(QDir(pasta.path()).filePath(QStringLiteral("norvo.ini")));
        if (ini.open(QIODevice::WriteOnly)) {
            const db::ConnectionParams p = parametrosBanco();
            ini.write("[FB]\r\nDatabase=" + p.database.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=" + p.password.toUtf8() +
                      "\r\n[Config]\r\nZR_MOD_Pedido=Grande\r\nmodorc=NORMAL\r\n");
        }
        ini.close();
        o.pastaPrograma = pasta.path();
        o.prompts = &prompts;
        o.pastaRel = QStringLiteral(VESTREL_REL_DIR);
        o.saida = &saida;
        o.listasNaJanela = listasNaJanela;
        if (!abrir) return;
        criar();
        mostrar();
        esperarTudo();
    }
    void criar() { w = std::make_unique<app::TfPrincipal>(o); }
    void mostrar() {
        w->show();
        w->activateWindow();
    }
    ~Janela() { w.reset(); }

    void esperarTudo() {
        for (int i = 0; i < 3; ++i) {
            w->esperarListas();
            QApplication::processEvents();
        }
    }

    void aba(QWidget* qual) {
        controle<QTabWidget>(*w, "PageControl1")->setCurrentWidget(qual);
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
        if (!controle<QTimer>(*w, "TimerPesquisa")->isActive()) return;
        QTimerEvent fim(controle<QTimer>(*w, "TimerPesquisa")->timerId());
        QApplication::sendEvent(controle<QTimer>(*w, "TimerPesquisa"), &fim);
    }
};

// Another workstation issuing documents: every few seconds the newest ones wait to be printed again.
class OutraEstacao {
public:
    explicit OutraEstacao(int intervaloMs) {
        thread_ = std::thread([this, intervaloMs] {
            try {
                db::Connection c;
                c.configure(parametrosBanco());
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
    db::DataSet& lista = *listaDaGrade(w, "DBGrid1");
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
        // "Impressão Automática" ticked, as the operator ticks it.
        QCheckBox* automatica = controle<QCheckBox>(*j.w, "CheckBox2");
        automatica->setChecked(false);
        automatica->click();
        const quint64 listasAntes = listaDaGrade(*j.w, "DBGrid1")->openCount();
        const quint64 pesquisasAntes = listaDaGrade(*j.w, "DBGrid4")->openCount();
        OutraEstacao outra(ms(3000));
        Sonda sonda;
        QElapsedTimer duracao;
        duracao.start();
        sonda.iniciar();
        int ciclos = 0;
        const auto limite = static_cast<qint64>(segundosSessao() * 1000);
        do {
            j.aba(controle<QWidget>(*j.w, "TabSheet1"));
            controle<app::RadioGroup>(*j.w, "RadioGroup1")->setItemIndex(1);
            controle<QLineEdit>(*j.w, "edtpesquisa")->setFocus();
            controle<QLineEdit>(*j.w, "edtpesquisa")->setText(nomes[ciclos % nomes.size()]);
            j.tecla(Qt::Key_Return, QStringLiteral("\r"));
            esperar(ms(2500));
            controle<QLineEdit>(*j.w, "edtpesquisa")->clear();
            j.tecla(Qt::Key_Return, QStringLiteral("\r"));
            esperar(ms(2500));
            j.aba(controle<QWidget>(*j.w, "TabSheet3"));
            controle<QTableView>(*j.w, "DBGrid4")->setFocus();
            emit controle<QTableView>(*j.w, "DBGrid4")->clicked(QModelIndex());
            j.digitar(palavras[ciclos % palavras.size()], ms(150));
            esperar(ms(1500));
            ++ciclos;
        } while (duracao.elapsed() < limite);
        const double maior = sonda.maiorMs();
        sonda.parar();
        j.aba(controle<QWidget>(*j.w, "TabSheet1"));
        j.esperarTudo();
        state.SetIterationTime(maior / 1e3);
        state.counters["max_gap_ms"] = maior;
        state.counters["session_s"] = static_cast<double>(duracao.elapsed()) / 1e3;
        state.counters["cycles"] = ciclos;
        state.counters["printed"] = j.saida.impressos;
        // What the session did: the document list's openings (searches, passes, prints) and the look-ups.
        state.counters["list_opens"] = static_cast<double>(listaDaGrade(*j.w, "DBGrid1")->openCount() - listasAntes);
        state.counters["lookups"] = static_cast<double>(listaDaGrade(*j.w, "DBGrid4")->openCount() - pesquisasAntes);
        state.counters["messages"] = j.prompts.mensagens;
        if (j.prompts.mensagens > 0) state.SkipWithError("the window showed a message");
    }
}

// The type-ahead: rows of "cabos" on screen, from the end of its pause; the longest wait while typing.
void BM_Digitacao(benchmark::State& state) {
    const bool naJanela = state.range(0) != 0;
    Janela j(naJanela);
    j.aba(controle<QWidget>(*j.w, "TabSheet3"));
    Pintura pintura;
    controle<QTableView>(*j.w, "DBGrid4")->viewport()->installEventFilter(&pintura);
    bool chegaram = false;
    // Only a paint after the rows are in shows them.
    QObject::connect(&j.w->abridorPesquisaProdutos(), &db::AsyncOpener::swapped, [&] {
        chegaram = true;
        pintura.pintou = false;
    });
    Sonda sonda;
    double maiorEspera = 0;
    long linhas = 0;
    for (auto _ : state) {
        controle<QTableView>(*j.w, "DBGrid4")->setFocus();
        emit controle<QTableView>(*j.w, "DBGrid4")->clicked(QModelIndex());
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
        if (!j.w->abridorPesquisaProdutos().worker()) chegaram = true;
        while (!(chegaram && !j.w->abridorPesquisaProdutos().pending() && pintura.pintou)) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        maiorEspera = std::max(maiorEspera, sonda.maiorMs());
        sonda.parar();
        linhas = listaDaGrade(*j.w, "DBGrid4")->rowCount();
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
    db::Connection conexao;
    conexao.configure(j.w->parametrosBanco());
    conexao.connect();
    db::Transaction leitura(conexao, db::Transaction::Kind::ReadOnly);
    benchsupport::BareQuery piso(conexao, leitura, c.sql, {{QStringLiteral("PESQ"), c.pesq}});
    long linhas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        linhas = piso.fetchAll();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = static_cast<double>(linhas);
}


// Notes the first paint of a grid whose list has rows.
class PinturaComLinhas : public QObject {
public:
    PinturaComLinhas(const db::DataSet& lista, const QAbstractItemModel* modelo) : lista_(&lista), modelo_(modelo) {}
    explicit PinturaComLinhas(const QAbstractItemModel* modelo) : modelo_(modelo) {}
    bool pronto = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && (lista_ ? lista_->rowCount() : modelo_->rowCount()) > 0) pronto = true;
        return false;
    }

private:
    const db::DataSet* lista_ = nullptr;
    const QAbstractItemModel* modelo_ = nullptr;
};

// A statement the window runs at start-up, with what it was given.
struct Consulta {
    QString sql;
    QVariantHash params;
    int colunas = 0;
};

QVariantHash valores(const db::Params& params) {
    QVariantHash h;
    for (auto i = params.cbegin(); i != params.cend(); ++i) h.insert(i.key(), i.value().value);
    return h;
}

// The size of the program's window, as it opened on this screen (noted by consultasIniciais).
QSize& tamanhoJanela() {
    static QSize tamanho;
    return tamanho;
}

// The start-up lists as the window opened them: the document list first.
const QList<Consulta>& consultasIniciais() {
    static const QList<Consulta> consultas = [] {
        Janela j(true);
        tamanhoJanela() = j.w->size();
        QList<Consulta> c;
        for (const db::DataSet* d :
             std::initializer_list<const db::DataSet*>{listaDaGrade(*j.w, "DBGrid1"), &j.w->listaClientesRelatorio(),
                                                       &j.w->listaProdutosRelatorio(), listaDaGrade(*j.w, "DBGrid2")})
            if (d && d->isOpen()) c.append({d->sql(), valores(d->params()), d->fieldCount()});
        // The document list through its bound on ID_NFVENDA: the one that gives exactly the listed rows.
        browser::FiltrosDocumentos filtros;
        filtros.tipoPesquisa = controle<app::RadioGroup>(*j.w, "RadioGroup1")->itemIndex();
        filtros.tipoDocumento = controle<app::RadioGroup>(*j.w, "rgtipo")->itemIndex();
        filtros.filtroIndexado = controle<app::RadioGroup>(*j.w, "RadioGroup2")->itemIndex();
        filtros.datas = controle<app::RadioGroup>(*j.w, "rgData")->itemIndex();
        const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos(filtros);
        db::DataSet& lista = *listaDaGrade(*j.w, "DBGrid1");
        if (!c.isEmpty() && consulta.sql == lista.sql() && !consulta.sqlLimitado.isEmpty() && lista.rowCount() > 0) {
            const int id = lista.fieldIndex(QStringLiteral("ID_NFVENDA"));
            qint64 limite = lista.asInteger(0, id);
            for (int r = 1; r < lista.rowCount(); ++r) limite = std::min(limite, lista.asInteger(r, id));
            c[0].sql = consulta.sqlLimitado;
            c[0].params.insert(QStringLiteral("LIMITELISTA"), limite);
        }
        return c;
    }();
    return consultas;
}

// The bare window: one attachment, the statements fetched through the bare client and kept as they
// came, a grid of the document list's size on screen.
struct JanelaCrua {
    db::Connection conexao;
    std::unique_ptr<db::Transaction> tr;
    std::vector<std::vector<unsigned char>> linhas;
    QMainWindow janela;
    QTableView* grade = nullptr;
    QStandardItemModel modelo;

    // `tamanho` empty: the size Qt gives a window with a grid.
    void abrir(const QList<Consulta>& consultas, const QSize& tamanho) {
        conexao.configure(parametrosBanco());
        tr = std::make_unique<db::Transaction>(conexao, db::Transaction::Kind::ReadOnly);
        tr->handle();  // attaches
        for (const Consulta& c : consultas) {
            benchsupport::BareQuery q(conexao, *tr, c.sql, c.params);
            linhas.emplace_back();
            const long n = q.fetchInto(linhas.back());
            if (modelo.rowCount() == 0) {
                modelo.setColumnCount(c.colunas);
                modelo.setRowCount(static_cast<int>(n));
                for (int r = 0; r < modelo.rowCount(); ++r)
                    for (int k = 0; k < c.colunas; ++k) modelo.setItem(r, k, new QStandardItem(QString::number(r * k)));
            }
        }
        grade = new QTableView(&janela);
        grade->setModel(&modelo);
        janela.setCentralWidget(grade);
        if (tamanho.isValid()) janela.resize(tamanho);
    }
};

void BM_JanelaPrimeiro(benchmark::State& state) {
    const bool naJanela = state.range(0) != 0;
    for (auto _ : state) {
        Janela j(naJanela, false);
        QElapsedTimer t;
        t.start();
        j.criar();
        PinturaComLinhas pronta(*listaDaGrade(*j.w, "DBGrid1"), nullptr);
        controle<QTableView>(*j.w, "DBGrid1")->viewport()->installEventFilter(&pronta);
        const qint64 criada = t.nsecsElapsed();
        j.mostrar();
        qint64 linhas = -1;
        while (!pronta.pronto) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (linhas < 0 && listaDaGrade(*j.w, "DBGrid1")->rowCount() > 0) linhas = t.nsecsElapsed();
        }
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        state.counters["created_ms"] = static_cast<double>(criada) / 1e6;
        state.counters["rows_in_ms"] = static_cast<double>(linhas) / 1e6;
        state.counters["rows"] = listaDaGrade(*j.w, "DBGrid1")->rowCount();
        controle<QTableView>(*j.w, "DBGrid1")->viewport()->removeEventFilter(&pronta);
        j.esperarTudo();
    }
}

void BM_JanelaPiso(benchmark::State& state) {
    const QList<Consulta> lista = consultasIniciais().mid(0, 1);
    const QSize tamanho = state.range(0) != 0 ? QSize() : tamanhoJanela();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        JanelaCrua j;
        j.abrir(lista, tamanho);
        PinturaComLinhas pronta(&j.modelo);
        j.grade->viewport()->installEventFilter(&pronta);
        j.janela.show();
        while (!pronta.pronto) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        state.counters["rows"] = j.modelo.rowCount();
        j.grade->viewport()->removeEventFilter(&pronta);
    }
}

long picoMemoriaKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// One process of the memory figure: prints its peak resident memory in kB once its lists are in.
int processoMemoria(const QString& qual) {
    if (qual == QLatin1String("vestrel")) {
        Janela j(false);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        std::printf("%ld\n", picoMemoriaKb());
        return 0;
    }
    QList<Consulta> consultas;
    QFile f(qEnvironmentVariable("VESTREL_BENCH_CONSULTAS"));
    if (!f.open(QIODevice::ReadOnly)) return 3;
    QDataStream in(&f);
    while (!in.atEnd()) {
        Consulta c;
        in >> c.sql >> c.params >> c.colunas;
        consultas.append(c);
    }
    JanelaCrua j;
    const QStringList tamanho = qEnvironmentVariable("VESTREL_BENCH_TAMANHO").split(u'x');
    j.abrir(consultas, QSize(tamanho.value(0).toInt(), tamanho.value(1).toInt()));
    j.janela.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    std::printf("%ld\n", picoMemoriaKb());
    return 0;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The memory figure: each kind in processes of its own, alternating; medians and their ratio.
bool medirMemoria(const char* programa, int repeticoes) {
    QTemporaryFile arquivo;
    if (!arquivo.open()) return false;
    {
        QDataStream out(&arquivo);
        for (const Consulta& c : consultasIniciais()) out << c.sql << c.params << c.colunas;
    }
    arquivo.flush();
    std::vector<double> nossa, crua;
    for (int r = 0; r < repeticoes; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool vestrel = (k == 0) == (r % 2 == 0);
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VESTREL_BENCH_CONEXAO"), servidor().banco);
            env.insert(QStringLiteral("VESTREL_BENCH_CONSULTAS"), arquivo.fileName());
            env.insert(QStringLiteral("VESTREL_BENCH_TAMANHO"),
                       QStringLiteral("%1x%2").arg(tamanhoJanela().width()).arg(tamanhoJanela().height()));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QString::fromLocal8Bit(programa),
                    {vestrel ? QStringLiteral("--memoria=vestrel") : QStringLiteral("--memoria=crua")});
            if (!p.waitForFinished(120000) || p.exitCode() != 0) {
                std::fprintf(stderr, "the memory process failed\n");
                return false;
            }
            const double kb = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
            if (kb <= 0) return false;
            (vestrel ? nossa : crua).push_back(kb / 1024);
        }
    }
    const double a = mediana(nossa), b = mediana(crua);
    std::printf("\nPeak resident memory, start-up lists in (%d processes of each, alternating):\n", repeticoes);
    std::printf("  %-44s %10.1f MB | floor %-36s %10.1f MB | ratio %7.3g | goal: <= 1.3\n", "memory/vestrel", a,
                "memory/bare_window", b, a / b);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--memoria=", 10) == 0) return processoMemoria(QString::fromLatin1(argv[i] + 10));
    if (bancoOriginal().isEmpty()) {
        std::fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    servidor();
    // What the first window of a process pays once (the client library, fonts, styles) is paid here,
    // outside every figure, while the start-up statements are noted.
    consultasIniciais();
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
    benchmark::RegisterBenchmark("window/vestrel", BM_JanelaPrimeiro)->Arg(0)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Apply(runs<1, 0>);
    benchmark::RegisterBenchmark("window/bare", BM_JanelaPiso)->Arg(0)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Apply(runs<1, 0>);
    benchmark::RegisterBenchmark("window/bare/default_size", BM_JanelaPiso)->Arg(1)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Apply(runs<1, 0>);
    benchmark::Initialize(&n, args.data());
    benchsupport::FloorReporter reporter;
    reporter.compare("session/vestrel/0", "session/old_way/1",
                     "longest wait of the loop < 100 ms (old way beside it)");
    reporter.compare("typeahead/vestrel/0", "typeahead/bare",
                     "rows on screen <= bare + 50 ms after the pause; max_wait_ms < 16");
    reporter.compare("typeahead/old_way/1", "typeahead/bare", "the old way, for comparison");
    reporter.compare("window/vestrel/0", "window/bare/0", "<= 1.3");
    reporter.compare("window/vestrel/0", "window/bare/default_size/1", "a smaller screen to paint, for comparison");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool memoria = medirMemoria(QCoreApplication::applicationFilePath().toLocal8Bit().constData(), benchsupport::smokeRun() ? 1 : 5);
    return memoria ? 0 : 1;
}
