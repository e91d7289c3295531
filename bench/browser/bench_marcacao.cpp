// "Marcar todos" from the pop-up menu over the 100 listed documents of a large database
// (VESTREL_BENCH_DB; bench/run.sh generates one), as the window runs it: the list shown in a grid,
// the grid's painting held during the walk, one committed statement per document through the
// executor, then the search again. Each iteration marks (or unmarks, alternately) every listed row
// and times, beside it, the same work done with bare OO API calls:
//   statements - the executor's statements (second connection, own transaction, commit, then the
//                main transaction committed keeping its context); floor: per row one execute on a
//                transaction of the same kind, its commit and the main commit, nothing else;
//   refresh    - the search that follows (close, new text, open, every row fetched); floor: the
//                statement that opening runs (bounded below as the list bounds it), prepared once,
//                opened and fetched into one buffer;
//   walk       - what is left: moving the list and the grid from row to row;
//   repaint    - the grid's one painting once the command has returned to the event loop.
// Counters are milliseconds per iteration, with each part's ratio to its floor. The whole command runs
// once per repetition on a large database (the search dominates); the statements and the search are
// also timed on their own, more often, so their ratios settle.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/marcacao.h"
#include "browser/pesquisadocumentos.h"
#include "browser/ui/datasetmodel.h"
#include "browser/ui/pinturasuspensa.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/executor.h"
#include "db/fbclient.h"
#include "db/namedparams.h"
#include "db/transaction.h"
#include "smoke.h"

namespace {

QString benchDatabase() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

struct Janela {
    db::Connection banco;
    db::Transaction tr{banco, db::Transaction::Kind::ReadOnly};  // the window's lists
    db::Connection segunda;
    browser::ListaDocumentos documentos{tr, nullptr};
    db::DataSet& lista = documentos.dados();
    browser::DataSetModel modelo{lista};
    QTableView grade;

    Janela() {
        banco.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        segunda.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        browser::bindGrid(grade, modelo);
        grade.resize(1100, 600);
        grade.show();
        pesquisar();
    }

    void pesquisar() {
        documentos.pesquisar(browser::montarConsultaDocumentos({}));
    }
};

// The floor of the statements: a transaction of the executor's kind per row, one execute, its commit,
// and the main transaction's commit keeping its context.
void comandosDiretos(Janela& j, const std::vector<QByteArray>& comandos) {
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    Firebird::ITransaction* principal = j.tr.handle();
    j.segunda.ensureConnected();
    j.segunda.call([&](Firebird::ThrowStatusWrapper& st) {
        for (const QByteArray& sql : comandos) {
            Firebird::ITransaction* t = j.segunda.attachment()->startTransaction(&st, sizeof tpb, tpb);
            j.segunda.attachment()->execute(&st, t, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            t->commit(&st);
            principal->commitRetaining(&st);
        }
    });
}

// The floor of the refresh: the statement the list's opening runs, prepared once, opened and fetched
// into one buffer. A list of the usual shape that came back full is run bounded below by its lowest
// identifier, as the list's own opening does when it reopens the same list; any other as it stands.
class PesquisaDireta {
public:
    explicit PesquisaDireta(Janela& j) : j_(j) {
        QString texto = j_.lista.sql();
        qint64 limite = 0;
        const browser::ConsultaDocumentos consulta = browser::montarConsultaDocumentos({});
        const bool limitada = j_.lista.rowCount() >= consulta.linhas;
        if (limitada) {
            texto = consulta.sqlLimitado;
            limite = j_.lista.asInteger(j_.lista.rowCount() - 1, j_.lista.fieldIndex(QStringLiteral("ID_NFVENDA")));
        }
        const QByteArray sql = db::parseNamedParameters(texto).sql.toUtf8();
        j_.banco.call([&](Firebird::ThrowStatusWrapper& st) {
            comando_ = j_.banco.attachment()->prepare(&st, j_.tr.handle(), 0, sql.constData(), 3,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            saida_ = comando_->getOutputMetadata(&st);
            buffer_.resize(saida_->getMessageLength(&st));
            if (!limitada) return;
            Firebird::IMessageMetadata* descrito = comando_->getInputMetadata(&st);
            Firebird::IMetadataBuilder* b = descrito->getBuilder(&st);
            descrito->release();
            b->setType(&st, 0, SQL_INT64 + 1);
            b->setScale(&st, 0, 0);
            b->setLength(&st, 0, sizeof(qint64));
            entrada_ = b->getMetadata(&st);
            b->release();
            parametros_.assign(entrada_->getMessageLength(&st), 0);
            std::memcpy(parametros_.data() + entrada_->getOffset(&st, 0), &limite, sizeof limite);
        });
    }
    ~PesquisaDireta() {
        j_.banco.call([&](Firebird::ThrowStatusWrapper& st) {
            if (entrada_) entrada_->release();
            saida_->release();
            comando_->free(&st);
        });
    }
    long executar() {
        long linhas = 0;
        j_.banco.call([&](Firebird::ThrowStatusWrapper& st) {
            Firebird::IResultSet* rs =
                comando_->openCursor(&st, j_.tr.handle(), entrada_, entrada_ ? parametros_.data() : nullptr, saida_, 0);
            while (rs->fetchNext(&st, buffer_.data()) == Firebird::IStatus::RESULT_OK) ++linhas;
            rs->close(&st);
        });
        return linhas;
    }

private:
    Janela& j_;
    Firebird::IStatement* comando_ = nullptr;
    Firebird::IMessageMetadata* entrada_ = nullptr;
    Firebird::IMessageMetadata* saida_ = nullptr;
    std::vector<unsigned char> parametros_;
    std::vector<unsigned char> buffer_;
};

// Made in main, after the application and gone before it.
Janela* janela = nullptr;

void BM_MarcarTodos(benchmark::State& state) {
    Janela& j = *janela;
    PesquisaDireta pesquisaDireta(j);
    double comandos = 0, pesquisa = 0, total = 0, pintura = 0, comandosPiso = 0, pesquisaPiso = 0;
    int escritos = 0;
    bool marcar = true;
    for (auto _ : state) {
        const browser::Marca marca = marcar ? browser::Marca::Marcar : browser::Marca::Desmarcar;
        marcar = !marcar;
        escritos = 0;
        std::vector<QByteArray> textos;
        QElapsedTimer t;
        const browser::AlvoMarcacao alvo{j.lista,
                                         [&](const QString& sql) {
                                             QElapsedTimer c;
                                             c.start();
                                             db::script(j.segunda, sql);
                                             comandos += ms(c);
                                             textos.push_back(sql.toUtf8());
                                             ++escritos;
                                         },
                                         [&](db::WhenDone depois) {
                                             QElapsedTimer p;
                                             p.start();
                                             j.pesquisar();
                                             pesquisa += ms(p);
                                             if (depois.ok) depois.ok();
                                         }};
        t.start();
        {
            const browser::PinturaSuspensa suspensa(j.grade);
            browser::marcarTodos(alvo, marca, browser::Origem::Menu);
        }
        total += ms(t);
        t.start();
        QApplication::processEvents();  // the one repaint
        pintura += ms(t);

        t.start();
        comandosDiretos(j, textos);
        comandosPiso += ms(t);
        t.start();
        benchmark::DoNotOptimize(pesquisaDireta.executar());
        pesquisaPiso += ms(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = j.lista.rowCount();
    state.counters["statements"] = escritos;
    state.counters["statements_ms"] = comandos / n;
    state.counters["statements_floor_ms"] = comandosPiso / n;
    state.counters["statements_ratio"] = comandosPiso > 0 ? comandos / comandosPiso : 0;
    state.counters["refresh_ms"] = pesquisa / n;
    state.counters["refresh_floor_ms"] = pesquisaPiso / n;
    state.counters["refresh_ratio"] = pesquisaPiso > 0 ? pesquisa / pesquisaPiso : 0;
    state.counters["walk_ms"] = (total - comandos - pesquisa) / n;
    state.counters["repaint_ms"] = pintura / n;
    state.counters["total_ms"] = total / n;
}

// The statements alone, many times over: the walk of the whole command with the search left out.
void BM_Comandos(benchmark::State& state) {
    Janela& j = *janela;
    double comandos = 0, comandosPiso = 0;
    bool marcar = true;
    for (auto _ : state) {
        std::vector<QByteArray> textos;
        const browser::AlvoMarcacao alvo{j.lista,
                                         [&](const QString& sql) {
                                             db::script(j.segunda, sql);
                                             textos.push_back(sql.toUtf8());
                                         },
                                         [](db::WhenDone depois) {
                                             if (depois.ok) depois.ok();
                                         }};
        QElapsedTimer t;
        t.start();
        {
            const browser::PinturaSuspensa suspensa(j.grade);
            browser::marcarTodos(alvo, marcar ? browser::Marca::Marcar : browser::Marca::Desmarcar,
                                 browser::Origem::Menu);
        }
        comandos += ms(t);
        marcar = !marcar;
        t.start();
        comandosDiretos(j, textos);
        comandosPiso += ms(t);
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["statements_ms"] = comandos / n;
    state.counters["statements_floor_ms"] = comandosPiso / n;
    state.counters["statements_ratio"] = comandosPiso > 0 ? comandos / comandosPiso : 0;
}

// The search alone, beside its floor.
void BM_Pesquisa(benchmark::State& state) {
    Janela& j = *janela;
    PesquisaDireta pesquisaDireta(j);
    double pesquisa = 0, pesquisaPiso = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        j.pesquisar();
        pesquisa += ms(t);
        t.start();
        benchmark::DoNotOptimize(pesquisaDireta.executar());
        pesquisaPiso += ms(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = pesquisa / n;
    state.counters["refresh_floor_ms"] = pesquisaPiso / n;
    state.counters["refresh_ratio"] = pesquisaPiso > 0 ? pesquisa / pesquisaPiso : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    Janela j;
    janela = &j;
    benchmark::RegisterBenchmark("marking/mark_all_100", BM_MarcarTodos)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::RegisterBenchmark("marking/statements_100", BM_Comandos)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::RegisterBenchmark("marking/refresh", BM_Pesquisa)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    janela = nullptr;
    return 0;
}
