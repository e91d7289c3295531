// Printing on a large database (VESTREL_BENCH_DB; bench/run.sh generates one), each figure beside its
// floor in the same run:
//  - start: the program, from its process starting to its window listing the newest documents, beside
//    a bare Qt window (Qt SQL, a query model and a table view) that attaches and lists the same 100
//    rows; separate processes, alternated, before anything else attaches the database; with the split of
//    the program's start (see partidaVestrel) and, in processes of their own, the two attachments
//    alone followed by bare fetches of the start-up lists, what the server itself costs;
//  - tick/idle: one automatic pass with nothing to print, what the timer takes from the interface
//    thread every five seconds; floor: the bare fetch of the text the list runs;
//  - print/document_to_pdf: "Imprimir"'s dispatcher on a 3-item document of the newest hundred, to a
//    PDF, split into the client list, the document query, the template and the PDF; floor: the bare
//    fetch of the same two queries;
//  - pass/100_new: the automatic pass over the hundred newest documents marked not printed, split into
//    list reopenings, the client list, document queries, printing, and status writes with the rest;
//    floor: the same hundred documents printed one after another by the dispatcher, without the pass.
// Repetitions run interleaved; the end of the report gives each median beside its floor's, with the
// ratio. Every benchmark leaves the database and its signal connections as it found them, so it can
// run again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/consoleprompts.h"
#include "app/tfprincipal.h"
#include "barequery.h"
#include "controles.h"
#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "floors.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "printing/querytexts.h"
#include "printing/saidarelatorio.h"
#include "report/pdfoutput.h"
#include "report/report.h"

// Qt's signal spy hook, exported by QtCore for its test library; its header is private.
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject* caller, int signalOrMethodIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

namespace {

QString benchDatabase() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

QString relDir() {
    return QStringLiteral(VESTREL_REL_DIR);
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The time since a data set closed, once: an opening that no closing preceded (a first opening) counts
// nothing.
double desdeQueFechou(QElapsedTimer& fechou) {
    const double gasto = fechou.isValid() ? ms(fechou) : 0;
    fechou.invalidate();
    return gasto;
}

// Prints into a PDF file and keeps the time it took.
class SaidaPdf : public printing::SaidaRelatorio {
public:
    explicit SaidaPdf(QString path) : path_(std::move(path)) {}
    void visualizar(report::Report& r) override { imprimir(r); }
    printing::Envio imprimir(report::Report& r) override {
        QElapsedTimer t;
        t.start();
        r.prepare();
        report::PdfOutput pdf(path_);
        r.print(pdf);
        gasto += ms(t);
        ++impressos;
        return {printing::Envio::Resultado::Enviado, path_};
    }
    double gasto = 0;
    int impressos = 0;

private:
    QString path_;
};

struct Ambiente {
    QTemporaryDir pasta;
    db::IniFile ini{pasta.filePath(QStringLiteral("norvo.ini"))};
    db::Connection banco;
    db::Transaction tr{banco, db::Transaction::Kind::ReadCommittedNoWait};
    browser::ListaDocumentos documentos{tr, nullptr};
    db::DataSet& lista = documentos.dados();
    printing::DadosRelatorio dados{tr};
    report::Report relatorio;
    SaidaPdf saida{pasta.filePath(QStringLiteral("doc.pdf"))};
    printing::Impressao impressao{{ini, lista, dados, relatorio, tr, saida, relDir(), [] { return false; }}};
    qint64 documento3Itens = -1;  // a sales document of the newest hundred with 3 items

    Ambiente() {
        banco.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        ini.writeString(QStringLiteral("Config"), QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
        ini.writeString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("NORMAL"));
        dados.registrar(relatorio);
        dados.qryConcatClientes.open();
        dados.qryProdutos.open();
        documentos.pesquisar(browser::montarConsultaDocumentos({}));
        db::DataSet tres(tr);
        tres.setSql(
            QStringLiteral("select first 1 n.id_nfvenda from tb_nfvenda n where n.id_nfvenda >= :menor and "
                           "(select count(*) from tb_nfv_item i where i.id_nfvenda = n.id_nfvenda) = 3 "
                           "order by n.id_nfvenda desc"));
        tres.setParam(QStringLiteral("menor"), lista.isEmpty() ? 0 : lista.value(lista.rowCount() - 1, 0));
        tres.open();
        if (!tres.isEmpty()) documento3Itens = tres.asInteger(0, 0);
    }

    // Marks the listed documents printed (or not) in the database, as Norvo's own flag.
    void marcarLista(int statusimp) {
        lista.reopen();
        db::Statement venda(tr);
        venda.setSql(QStringLiteral("update tb_nfvenda set statusimp = :s where id_nfvenda = :id"));
        db::Statement ordem(tr);
        ordem.setSql(QStringLiteral("update tb_pedido_venda set statusimp = :s where id_pedido = :id"));
        const int fim = lista.fieldIndex(QStringLiteral("FIM"));
        for (int r = 0; r < lista.rowCount(); ++r) {
            db::Statement& s = lista.asString(r, fim) == QLatin1String("OR") ? ordem : venda;
            s.setParam(QStringLiteral("s"), statusimp);
            s.setParam(QStringLiteral("id"), lista.value(r, 0));
            s.execute();
        }
        tr.commitRetaining();
        lista.reopen();
    }

    bool irPara(qint64 id) {
        return lista.locate({QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")}, {id, QStringLiteral("GR")}) ||
               lista.locate({QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")}, {id, QStringLiteral("NF")});
    }

    // The text the list runs and its parameters, as its last opening kept them: the floor's query.
    benchsupport::BareQuery* pisoDaLista() {
        const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos({});
        if (lista.rowCount() < consulta.linhas) return new benchsupport::BareQuery(banco, tr, lista.sql());
        return new benchsupport::BareQuery(banco, tr, consulta.sqlLimitado,
                                           {{QStringLiteral("LIMITELISTA"), lista.value(lista.rowCount() - 1, 0)}});
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

void BM_TickIdle(benchmark::State& state) {
    Ambiente& a = ambiente();
    a.marcarLista(1);
    const int antes = a.saida.impressos;
    for (auto _ : state) a.impressao.passagemAutomatica();
    state.counters["printed"] = a.saida.impressos - antes;
    state.counters["rows"] = a.lista.rowCount();
}

void BM_TickIdleFloor(benchmark::State& state) {
    Ambiente& a = ambiente();
    a.lista.reopen();
    std::unique_ptr<benchsupport::BareQuery> piso(a.pisoDaLista());
    long linhas = 0;
    for (auto _ : state) benchmark::DoNotOptimize(linhas = piso->fetchAll());
    state.counters["rows"] = static_cast<double>(linhas);
}

// The dispatcher as "Imprimir" runs it; the moments its lists finish opening give the split.
void BM_ImprimirDocumento(benchmark::State& state) {
    Ambiente& a = ambiente();
    if (a.documento3Itens < 0 || !a.irPara(a.documento3Itens)) {
        state.SkipWithError("no 3-item sales document among the newest hundred");
        return;
    }
    QElapsedTimer t;
    double clientesAbertos = 0, documentoAberto = 0;
    QObject contexto;  // the connections end with this benchmark
    QObject::connect(&a.dados.qryConcatClientes, &db::DataSet::opened, &contexto, [&] { clientesAbertos = ms(t); });
    QObject::connect(&a.dados.qryNfSaida, &db::DataSet::opened, &contexto, [&] { documentoAberto = ms(t); });
    double clientes = 0, documento = 0, modelo = 0, impressao = 0, total = 0;
    for (auto _ : state) {
        const double impresso = a.saida.gasto;
        t.start();
        a.impressao.imprimir = true;
        a.impressao.imprimirdocs();
        const double fim = ms(t);
        const double pdf = a.saida.gasto - impresso;
        clientes += clientesAbertos;
        documento += documentoAberto - clientesAbertos;
        impressao += pdf;
        modelo += fim - documentoAberto - pdf;
        total += fim;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["db_clients_ms"] = clientes / n;
    state.counters["db_document_ms"] = documento / n;
    state.counters["own_template_ms"] = modelo / n;
    state.counters["own_prepare_pdf_ms"] = impressao / n;
    state.counters["all_but_clients_ms"] = (total - clientes) / n;
    state.counters["rows"] = a.dados.qryNfSaida.rowCount();
}

void BM_ImprimirDocumentoFloor(benchmark::State& state) {
    Ambiente& a = ambiente();
    benchsupport::BareQuery clientes(a.banco, a.tr, QString::fromUtf8(printing::kSqlConcatClientes));
    benchsupport::BareQuery documento(a.banco, a.tr, printing::textoConsulta(printing::ConsultaDocumento::NfSaida),
                                      {{QStringLiteral("CODIGO"), a.documento3Itens}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(clientes.fetchAll());
        benchmark::DoNotOptimize(documento.fetchAll());
    }
}

void BM_PassagemAutomatica(benchmark::State& state) {
    Ambiente& a = ambiente();
    QElapsedTimer aberta;
    double reabrir = 0, consultas = 0;
    QObject contexto;  // the connections end with this benchmark, so it can run again
    QObject::connect(&a.lista, &db::DataSet::closed, &contexto, [&] { aberta.start(); });
    QObject::connect(&a.lista, &db::DataSet::opened, &contexto, [&] { reabrir += desdeQueFechou(aberta); });
    // The client list, reopened before every print, apart from the document's own query.
    QElapsedTimer consulta, listaClientes;
    double clientes = 0;
    QObject::connect(&a.dados.qryConcatClientes, &db::DataSet::closed, &contexto, [&] { listaClientes.start(); });
    QObject::connect(&a.dados.qryConcatClientes, &db::DataSet::opened, &contexto,
                     [&] { clientes += desdeQueFechou(listaClientes); });
    for (db::DataSet* q : {&a.dados.qryNfSaida, &a.dados.qryOrcamento}) {
        QObject::connect(q, &db::DataSet::closed, &contexto, [&] { consulta.start(); });
        QObject::connect(q, &db::DataSet::opened, &contexto, [&] { consultas += desdeQueFechou(consulta); });
    }
    double lista = 0, listasClientes = 0, documentos = 0, impressao = 0, total = 0;
    int impressos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.marcarLista(0);
        const double antes = a.saida.gasto;
        const int antesImpressos = a.saida.impressos;
        reabrir = consultas = clientes = 0;
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        a.impressao.passagemAutomatica();
        total += ms(t);
        lista += reabrir;
        listasClientes += clientes;
        documentos += consultas;
        impressao += a.saida.gasto - antes;
        impressos = a.saida.impressos - antesImpressos;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["printed"] = impressos;
    state.counters["list_reopen_ms"] = lista / n;
    state.counters["client_list_ms"] = listasClientes / n;
    state.counters["document_queries_ms"] = documentos / n;
    state.counters["print_ms"] = impressao / n;
    state.counters["status_and_rest_ms"] = (total - lista - listasClientes - documentos - impressao) / n;
}

void BM_PassagemFloor(benchmark::State& state) {
    Ambiente& a = ambiente();
    a.lista.reopen();
    for (auto _ : state) {
        for (int r = 0; r < a.lista.rowCount(); ++r) {
            a.lista.setCurrentRow(r);
            a.impressao.imprimir = true;
            a.impressao.imprimirdocs();
        }
    }
    state.counters["printed"] = a.lista.rowCount();
}

// Cold start: each side in a process of its own, started by this program with one of these options.
constexpr char kPartidaVestrel[] = "--start=vestrel";
constexpr char kPartidaJanela[] = "--start=bare";
constexpr char kPartidaLigacoes[] = "--start=attach";

bool esperarExposta(QWidget& janela) {
    QElapsedTimer t;
    t.start();
    while (!(janela.windowHandle() && janela.windowHandle()->isExposed()) && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return janela.windowHandle() && janela.windowHandle()->isExposed();
}

// The split of the program's start: every signal of every object passes through Qt's signal spy (the
// hook its test library uses), so the moment each data set ends its fetch (its "opened" begins) and
// the moment the window is done with it (the last of its signals ends: the grid bound to it has taken
// the rows) are known without touching the program. The first data set to end an opening is the
// list's bound query, right after the two attachments.
QElapsedTimer& relogioPartida() {
    static QElapsedTimer t;
    return t;
}

struct MarcasPartida {
    int sinalAberto = -1;  // the signal index of DataSet::opened
    double primeiroAberto = -1;
    bool gravando = true;
    std::map<QString, double> buscou;    // by object name, the end of its first fetch
    std::map<QString, double> entregou;  // by object name, the end of its last signal so far
};

MarcasPartida& marcas() {
    static MarcasPartida m;
    return m;
}

void aoSinal(QObject* emissor, int sinal, void**) {
    MarcasPartida& m = marcas();
    auto* set = qobject_cast<db::DataSet*>(emissor);
    if (!set || !m.gravando) return;
    if (m.sinalAberto < 0) {
        m.sinalAberto = sinal;  // the probe below emits it first
        return;
    }
    if (sinal != m.sinalAberto) return;
    const double t = ms(relogioPartida());
    if (m.primeiroAberto < 0) m.primeiroAberto = t;
    if (!set->objectName().isEmpty()) m.buscou.emplace(set->objectName(), t);
}

void aoFimDoSinal(QObject* emissor, int) {
    MarcasPartida& m = marcas();
    auto* set = qobject_cast<db::DataSet*>(emissor);
    if (!set || !m.gravando || set->objectName().isEmpty()) return;
    m.entregou[set->objectName()] = ms(relogioPartida());
}

void espiarAberturas() {
    static QSignalSpyCallbackSet espiao{aoSinal, nullptr, aoFimDoSinal, nullptr};
    qt_register_signal_spy_callbacks(&espiao);
    db::Connection semBanco;
    db::Transaction tr(semBanco, db::Transaction::Kind::Default);
    db::DataSet sonda(tr);
    emit sonda.opened();
}

int partidaVestrel(int argc, char** argv) {
    relogioPartida().start();
    QApplication aplicacao(argc, argv);
    espiarAberturas();
    QTemporaryDir pasta;
    db::IniFile ini(pasta.filePath(QStringLiteral("norvo.ini")));
    ini.writeString(QStringLiteral("FB"), QStringLiteral("Database"), benchDatabase());
    ini.writeString(QStringLiteral("FB"), QStringLiteral("User"), QStringLiteral("SYSDBA"));
    ini.writeString(QStringLiteral("FB"), QStringLiteral("Password"), QStringLiteral("masterkey"));
    app::ConsolePrompts prompts;
    app::TfPrincipal::Opcoes opcoes;
    opcoes.pastaPrograma = pasta.path();
    opcoes.prompts = &prompts;
    opcoes.pastaRel = relDir();
    const double antesDaJanela = ms(relogioPartida());
    app::TfPrincipal janela(opcoes);
    const double construida = ms(relogioPartida());
    janela.show();
    if (!esperarExposta(janela)) return 1;
    const double exposta = ms(relogioPartida());
    MarcasPartida& m = marcas();
    m.gravando = false;
    const auto marca = [&](const std::map<QString, double>& marcas, const char* nome) {
        const auto i = marcas.find(QString::fromLatin1(nome));
        return i == marcas.end() ? -1.0 : i->second;
    };
    // Milliseconds from main: the application; the window's widgets with both attachments; then for
    // each list in the order start-up opens them, its fetch done and the window done with it; the
    // window built; the window shown.
    std::printf("split %.1f %.1f", antesDaJanela, m.primeiroAberto);
    for (const char* nome : {"qryNfSaidaGrade", "qryConcatClientes", "qryProdutos", "FDQuery1"})
        std::printf(" %.1f %.1f", marca(m.buscou, nome), marca(m.entregou, nome));
    std::printf(" %.1f %.1f\n", construida, exposta);
    std::printf("listed %d\n", benchsupport::listaDaGrade(janela, "DBGrid1")->rowCount());
    std::fflush(stdout);
    return 0;
}

// The two attachments the program's start makes, alone in a fresh process, as the window makes them;
// then the bare fetches of the client and product lists in the order start-up opens them, so the split
// shows what the server itself costs for each in a process as cold as the program's.
int partidaLigacoes(int argc, char** argv) {
    QElapsedTimer relogio;
    relogio.start();
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const double antes = ms(relogio);
    db::Connection banco, outra;
    banco.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
    banco.connect();
    outra.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                     pasta.filePath(QStringLiteral("libfbclient.so"))});
    outra.connect();
    const double ligado = ms(relogio);
    db::Transaction tr(banco, db::Transaction::Kind::ReadCommittedNoWait);
    benchsupport::BareQuery clientes(banco, tr, QString::fromUtf8(printing::kSqlConcatClientes));
    clientes.fetchAll();
    const double comClientes = ms(relogio);
    benchsupport::BareQuery produtos(banco, tr, QString::fromUtf8(printing::kSqlProdutos));
    produtos.fetchAll();
    std::printf("attach %.1f %.1f %.1f\n", ligado - antes, comClientes - ligado, ms(relogio) - comClientes);
    std::printf("listed 0\n");
    std::fflush(stdout);
    return 0;
}

int partidaJanela(int argc, char** argv) {
    QApplication aplicacao(argc, argv);
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    banco.setDatabaseName(benchDatabase());
    banco.setUserName(QStringLiteral("SYSDBA"));
    banco.setPassword(QStringLiteral("masterkey"));
    banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!banco.open()) return 1;
    QSqlQuery limite(banco);
    limite.exec(QStringLiteral("select first 1 skip 99 id_nfvenda from tb_nfvenda order by id_nfvenda desc"));
    const qint64 menor = limite.next() ? limite.value(0).toLongLong() : 0;
    QSqlQueryModel modelo;
    modelo.setQuery(QStringLiteral("select first 100 * from view_lista_nf_venda where id_nfvenda >= %1 and (1=1) "
                                   "order by id_Nfvenda desc")
                        .arg(menor),
                    banco);
    while (modelo.canFetchMore()) modelo.fetchMore();
    QTableView janela;
    janela.setModel(&modelo);
    janela.resize(1268, 772);
    janela.show();
    if (!esperarExposta(janela)) return 1;
    std::printf("listed %d\n", modelo.rowCount());
    std::fflush(stdout);
    return 0;
}

// Milliseconds from the process starting to its "listed" line; negative when it failed. The numbers of
// a "split" or "attach" line it printed before go to `numeros`.
double medirPartida(const char* programa, const char* modo, std::vector<double>* numeros = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QString::fromLocal8Bit(programa), {QString::fromLatin1(modo)});
    double gasto = -1;
    while (p.waitForReadyRead(120000) || p.canReadLine()) {
        if (!p.canReadLine()) continue;
        const QByteArray linha = p.readLine().trimmed();
        if (linha.startsWith("listed")) {
            gasto = ms(t);
            break;
        }
        if (numeros && (linha.startsWith("split") || linha.startsWith("attach"))) {
            numeros->clear();
            for (const QByteArray& n : linha.split(' ').mid(1)) numeros->push_back(n.toDouble());
        }
    }
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? gasto : -1;
}

double mediana(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs the two sides in turn, alternating which goes first, and prints their medians with the ratio,
// then the split of the program's start and the two attachments alone.
void compararPartidas(const char* programa, int rodadas) {
    std::vector<double> vestrel, janela, ligacoes, clientesNus, produtosNus;
    std::vector<std::vector<double>> divisoes;
    for (int i = 0; i < rodadas; ++i) {
        const bool vestrelPrimeiro = i % 2 == 0;
        for (int lado = 0; lado < 2; ++lado) {
            const bool ehVestrel = (lado == 0) == vestrelPrimeiro;
            std::vector<double> numeros;
            const double gasto = medirPartida(programa, ehVestrel ? kPartidaVestrel : kPartidaJanela, &numeros);
            if (gasto < 0) continue;
            (ehVestrel ? vestrel : janela).push_back(gasto);
            if (ehVestrel && numeros.size() == 12) {
                numeros.push_back(gasto);
                divisoes.push_back(numeros);
            }
        }
        std::vector<double> numeros;
        if (medirPartida(programa, kPartidaLigacoes, &numeros) >= 0 && numeros.size() == 3) {
            ligacoes.push_back(numeros[0]);
            clientesNus.push_back(numeros[1]);
            produtosNus.push_back(numeros[2]);
        }
    }
    const double v = mediana(vestrel), j = mediana(janela);
    std::printf("Cold start to the listed window, %d alternated runs each (medians):\n", rodadas);
    std::printf("  start/Vestrel %10.1f ms | floor start/bare_Qt_window %10.1f ms | ratio %6.2f | goal: within 1.2x\n",
                v, j, j > 0 ? v / j : 0.0);
    // Each part as the difference of two marks of the same run, then the median over the runs.
    const auto parte = [&](std::size_t de, std::size_t ate) {
        std::vector<double> d;
        for (const auto& n : divisoes) d.push_back(de == SIZE_MAX ? n[ate] : n[ate] - n[de]);
        return mediana(d);
    };
    // Marks: 0 before the window, 1 first data set opened (the list's bound), 2/3 list fetched/taken by
    // its grid, 4/5 clients, 6/7 products, 8/9 index list, 10 window built, 11 window exposed, 12
    // "listed" seen by this process.
    std::printf("  split of start/Vestrel (medians of %zu runs, ms):\n", divisoes.size());
    std::printf("    process start to main, libraries, application      %8.1f\n", parte(SIZE_MAX, 0) + parte(11, 12));
    std::printf(
        "    widgets and both attachments                       %8.1f  (the attachments alone, in a process "
        "of their own: %.1f)\n",
        parte(0, 1), mediana(ligacoes));
    std::printf("    document list (its bound, then the bounded text)   %8.1f  (then its grid: %.1f)\n", parte(1, 2),
                parte(2, 3));
    std::printf("    client list (xx_concatena_clientes)                %8.1f  (bare fetch, cold process: %.1f)\n",
                parte(3, 4), mediana(clientesNus));
    std::printf("    product list (v_estoque, active)                   %8.1f  (bare fetch, cold process: %.1f)\n",
                parte(5, 6), mediana(produtosNus));
    std::printf("    index list                                         %8.1f  (then its grid: %.1f)\n", parte(7, 8),
                parte(8, 9));
    std::printf("    rest of the window's construction                  %8.1f\n", parte(9, 10));
    std::printf("    window shown and exposed                           %8.1f\n\n", parte(10, 11));
    std::fflush(stdout);
}

int repeticoes(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0) return std::max(1, std::atoi(argv[i] + 24));
    return 5;
}

}  // namespace

int main(int argc, char** argv) {
    // Preparation measures text, which needs a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], kPartidaVestrel) == 0) return partidaVestrel(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kPartidaJanela) == 0) return partidaJanela(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kPartidaLigacoes) == 0) return partidaLigacoes(argc, argv);
    QApplication app(argc, argv);
    // The embedded engine lets one process at a time open the database: the starts run before this
    // process attaches it.
    compararPartidas(argv[0], repeticoes(argc, argv));

    benchsupport::FloorReporter reporter;
    benchmark::RegisterBenchmark("tick/idle/Vestrel", BM_TickIdle)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tick/idle/Floor", BM_TickIdleFloor)->Unit(benchmark::kMillisecond);
    reporter.compare("tick/idle/Vestrel", "tick/idle/Floor", "under 20 ms of interface-thread time");
    benchmark::RegisterBenchmark("print/document_to_pdf/Vestrel", BM_ImprimirDocumento)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/document_to_pdf/Floor", BM_ImprimirDocumentoFloor)
        ->Unit(benchmark::kMillisecond);
    reporter.compare("print/document_to_pdf/Vestrel", "print/document_to_pdf/Floor",
                     "under 400 ms, all but the client list's own cost");
    benchmark::RegisterBenchmark("pass/100_new/Vestrel", BM_PassagemAutomatica)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pass/100_new/Floor", BM_PassagemFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
    reporter.compare("pass/100_new/Vestrel", "pass/100_new/Floor", "under 60 s");

    std::vector<char*> args = benchsupport::withDefaultFlags(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
