// Reads on a thread of their own: the worker's jobs in order on an attachment of its own, taken back
// before, while and after they run, a running statement stopped at the server (embedded and over TCP),
// and a data set opened through it, the rows shown staying until the newest opening's are in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>

#include "apoiobanco.h"
#include "db/asyncopener.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statementcache.h"
#include "db/transaction.h"
#include "db/worker.h"
#include "firebirdserver.h"
#include "testdatabase.h"
#include "watchdog.h"

namespace {

// Deliveries come back as queued calls, which need an application to be posted to.
class Aplicacao : public testing::Environment {
public:
    // Creates an application only if none exists. argc and argv are static because
    // QCoreApplication keeps using them for as long as it lives.
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char nome[] = "test_db";
        static char* argv[] = {nome, nullptr};
        new QCoreApplication(argc, argv);  // kept for the whole run
    }
};
// Registering during static initialization makes gtest run SetUp before any test. gtest owns the
// environment, and the constant exists only to run the registration.
[[maybe_unused]] testing::Environment* const kAplicacao = testing::AddGlobalTestEnvironment(new Aplicacao);

// Long enough that only a cancel ends it: every combination of four system tables' rows.
const QString kSemFim = QStringLiteral("select count(*) from rdb$fields a, rdb$fields b, rdb$fields c, rdb$fields d");

// Runs `sql` without parameters through the context's statement cache and returns the first column
// of the first row as an integer. It queries on the worker's own attachment.
qint64 umValor(db::Worker::Context& c, const QString& sql) {
    db::Rows rows;
    c.statements().fetch(sql, {}, rows);
    return rows.value(0, 0).toLongLong();
}

// A job that holds the worker until the test lets it go, so the jobs behind it wait.
class Trava {
public:
    // Every job it returns waits on a shared future of the same promise, so one soltar releases
    // them all. soltar may be called only once, because a std::promise's value can be set once.
    db::Worker::Work trabalho() {
        return [f = solta_.get_future().share()](db::Worker::Context&) { f.wait(); };
    }
    void soltar() { solta_.set_value(); }

private:
    std::promise<void> solta_;
};

class WorkerTest : public testing::Test {
protected:
    // Each test gets a new database file. NoServidor's TCP cases replace these parameters with the
    // suite server's.
    db::ConnectionParams params_{testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
};

TEST_F(WorkerTest, RunsJobsInOrderOnItsOwnAttachmentAndDeliversOnTheAskingThread) {
    db::Connection janela;
    janela.configure(params_);
    db::Transaction tr(janela, db::Transaction::Kind::ReadOnly);
    db::DataSet propria(tr);
    // The window's own attachment id, compared below with the ids the worker's jobs see.
    propria.setSql(QStringLiteral("select current_connection from rdb$database"));
    propria.open();

    db::Worker worker(params_);
    // The slots live in shared storage that the jobs capture by copy. Each job writes only its own
    // slot, on the worker's thread.
    auto anexos = std::make_shared<std::vector<qint64>>(3);
    QList<int> entregues;
    QList<QThread*> threads;
    for (int i = 0; i < 3; ++i) {
        worker.post([anexos, i](db::Worker::Context& c) {
            (*anexos)[static_cast<std::size_t>(i)] = umValor(c, QStringLiteral("select current_connection from rdb$database"));
        },
                    {[&entregues, &threads, i] {
                         // Deliveries run on the asking thread, so these lists are written without
                         // locks, as the check on `threads` confirms.
                         entregues << i;
                         threads << QThread::currentThread();
                     },
                     {}});
    }
    // waitForAll must also run the pending deliveries, since `entregues` is checked right after it
    // without an event loop.
    worker.waitForAll();
    EXPECT_EQ(entregues, (QList<int>{0, 1, 2}));
    for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
    // The first and last jobs saw the same attachment id, so all jobs share one attachment, and it
    // is not the window's.
    EXPECT_EQ((*anexos)[0], (*anexos)[2]);
    EXPECT_NE((*anexos)[0], propria.asInteger(0, 0));
    EXPECT_FALSE(worker.busy());
}

TEST_F(WorkerTest, AJobTakenBackNeverDeliversWhetherItWaitedOrHadEnded) {
    db::Worker worker(params_);
    Trava trava;
    // Holds the worker so that the three jobs behind it are still waiting when they are taken
    // back.
    worker.post(trava.trabalho(), {});
    bool esperouRodou = false;
    bool esperouEntregue = false;
    const auto esperou = worker.post([&esperouRodou](db::Worker::Context&) { esperouRodou = true; },
                                     {[&esperouEntregue] { esperouEntregue = true; }, {}});
    bool terminouEntregue = false;
    const auto terminou = worker.post([](db::Worker::Context&) {}, {[&terminouEntregue] { terminouEntregue = true; }, {}});
    std::promise<void> depois;
    bool ultimoEntregue = false;
    worker.post([&depois](db::Worker::Context&) { depois.set_value(); }, {[&ultimoEntregue] { ultimoEntregue = true; }, {}});

    // Taken back while still queued: it must neither run nor deliver.
    worker.cancel(esperou);
    trava.soltar();
    // The last job has run, so `terminou` has run too, but no delivery has happened because no
    // events have been processed.
    depois.get_future().wait();  // `terminou` has ended, and nothing has been delivered yet
    EXPECT_FALSE(terminouEntregue);
    // Taken back after it ran but before its delivery, which must then never happen.
    worker.cancel(terminou);
    worker.waitForAll();
    EXPECT_FALSE(esperouRodou);
    EXPECT_FALSE(esperouEntregue);
    EXPECT_FALSE(terminouEntregue);
    // A job that was not taken back still gets its delivery from waitForAll.
    EXPECT_TRUE(ultimoEntregue);
}

TEST_F(WorkerTest, APatienceOfNothingDeliversOnlyWhatHasEndedAndTheRestComesAsAQueuedCall) {
    db::Worker worker(params_);
    Trava trava;
    worker.post(trava.trabalho(), {});
    bool entregue = false;
    const auto job = worker.post([](db::Worker::Context&) {}, {[&entregue] { entregue = true; }, {}});
    // With no patience, wait returns false for a job that has not ended and delivers nothing. The
    // job has not even started, because the Trava still holds the worker.
    EXPECT_FALSE(worker.wait(job, std::chrono::milliseconds(0)));
    EXPECT_FALSE(entregue);
    EXPECT_TRUE(job->started() == false);
    trava.soltar();
    while (!entregue) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(worker.busy());
}

struct Ligacao {
    const char* nome;
    bool tcp;
};

void PrintTo(const Ligacao& l, std::ostream* os) {
    *os << l.nome;
}

class NoServidor : public WorkerTest, public testing::WithParamInterface<Ligacao> {
protected:
    // One server is shared by every TCP case and dropped at the end of the suite.
    static void TearDownTestSuite() { servidor_.reset(); }

    // The embedded case keeps the fixture's parameters. The TCP case starts the server on first
    // use and gives each test its own copy.
    void SetUp() override {
        if (!GetParam().tcp) return;
        if (!servidor_) servidor_ = std::make_unique<testsupport::FirebirdServer>();
        // copias_ numbers the copies: the first TCP test uses "1/norvo.fdb", the next
        // "2/norvo.fdb", and so on.
        const QString copia = QStringLiteral("%1/norvo.fdb").arg(++copias_);
        params_ = {servidor_->connectionString(servidor_->copyNorvoDatabase(copia)), QStringLiteral("SYSDBA"),
                   testsupport::FirebirdServer::sysdbaPassword(), {}};
    }

    // Waits until the server runs `texto` for some attachment; reads through one of its own.
    void esperarExecutando(const QString& texto) {
        // `olho` is a separate attachment. A new transaction on each pass lets the monitoring
        // tables be read again instead of showing the first pass's state. The loop polls every 20
        // ms and has no limit of its own.
        db::Connection olho;
        olho.configure(params_);
        for (;;) {
            db::Transaction t(olho, db::Transaction::Kind::ReadOnly);
            db::DataSet s(t);
            s.setSql(
                QStringLiteral("select count(*) from mon$statements where mon$state = 1 and mon$sql_text = :texto"));
            s.setParam(QStringLiteral("texto"), texto);
            s.open();
            if (s.asInteger(0, 0) > 0) return;
            QThread::msleep(20);
        }
    }

    // Attachments of users other than the server's own, `olho`'s left out.
    qint64 anexosDeUsuarios() {
        return testsupport::inteiro(
            params_, QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0 and "
                                    "mon$attachment_id <> current_connection"));
    }

    static std::unique_ptr<testsupport::FirebirdServer> servidor_;
    static int copias_;
};

std::unique_ptr<testsupport::FirebirdServer> NoServidor::servidor_;
int NoServidor::copias_ = 0;

TEST_P(NoServidor, ARunningStatementTakenBackStopsAtTheServerAndTheNextJobRuns) {
    db::Worker worker(params_);
    bool longoEntregue = false;
    // Both the success and the failure handler set the flag, so the check below catches any
    // delivery for the taken-back job, including an error caused by the cancel.
    const auto longo = worker.post([](db::Worker::Context& c) { umValor(c, kSemFim); },
                                   {[&longoEntregue] { longoEntregue = true; },
                                    [&longoEntregue](std::exception_ptr) { longoEntregue = true; }});
    // The job is taken back only once the server is running it, so the cancel has to stop the
    // statement at the server, not just drop a queued job.
    esperarExecutando(kSemFim);
    qint64 depois = 0;
    const auto seguinte =
        worker.post([&depois](db::Worker::Context& c) { depois = umValor(c, QStringLiteral("select 7 from rdb$database")); },
                    {});
    // `seguinte` is already queued behind it. Getting 7 with connectionLost false shows the
    // attachment survived the cancel.
    worker.cancel(longo);
    worker.waitForAll();
    EXPECT_FALSE(longoEntregue);
    EXPECT_EQ(depois, 7);
    EXPECT_FALSE(worker.connectionLost());
}

TEST_P(NoServidor, StoppingDuringAStatementCancelsItAndDetaches) {
    auto worker = std::make_unique<db::Worker>(params_);
    bool entregue = false;
    worker->post([](db::Worker::Context& c) { umValor(c, kSemFim); },
                 {[&entregue] { entregue = true; }, [&entregue](std::exception_ptr) { entregue = true; }});
    worker->post([](db::Worker::Context&) {}, {[&entregue] { entregue = true; }, {}});
    esperarExecutando(kSemFim);
    // Exactly one user attachment, the worker's. `olho` was closed when esperarExecutando
    // returned.
    EXPECT_EQ(anexosDeUsuarios(), 1);
    // Destroying the worker mid-statement must stop the statement, skip the queued job, deliver
    // neither, and detach. That leaves 0 attachments.
    worker.reset();
    EXPECT_FALSE(entregue);
    EXPECT_EQ(anexosDeUsuarios(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ligacoes, NoServidor, testing::Values(Ligacao{"Embutida", false}, Ligacao{"Tcp", true}),
                         [](const testing::TestParamInfo<Ligacao>& l) { return std::string(l.param.nome); });

// A data set of the asking thread opened through a worker.
class Abertura : public WorkerTest {
protected:
    // Members are built in declaration order, so tr_ and lista_ are built on banco_ before this
    // body configures it. worker_ uses params_ from the base class, which already exists.
    Abertura() {
        banco_.configure(params_);
        lista_.setSql(QStringLiteral("select id_fornec, nome from tb_fornecedor where id_fornec <= :ate order by 1"));
        lista_.setParam(QStringLiteral("ate"), 3);
    }

    // The first column of each row the list shows now.
    QList<qint64> ids() const {
        QList<qint64> out;
        for (int r = 0; r < lista_.rowCount(); ++r) out << lista_.asInteger(r, 0);
        return out;
    }

    db::Connection banco_;
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadOnly};
    db::DataSet lista_{tr_};
    db::Worker worker_{params_};
};

TEST_F(Abertura, TheRowsShownStayUntilTheNewestOpeningsAreInAndItTakesOverWhatWasToRunAfter) {
    // With an opener attached, open() still waits for the rows.
    db::AsyncOpener abridor(lista_, &worker_);
    lista_.open();  // waits for its rows
    ASSERT_EQ(ids(), (QList<qint64>{1, 2, 3}));
    // Remembered so that later openings whose rows were shown can be counted.
    const quint64 aberturas = lista_.openCount();

    // With no patience, reopen returns at once and the rows stay as they were until the newest
    // opening's arrive.
    worker_.setPatience(std::chrono::milliseconds(0));
    QList<bool> esperando;
    // Records every change of the pending state. Three queued reopens give one true, and one false
    // once all are done.
    QObject::connect(&abridor, &db::AsyncOpener::pendingChanged, [&esperando](bool e) { esperando << e; });
    Trava trava;
    worker_.post(trava.trabalho(), {});
    QStringList depois;
    lista_.setParam(QStringLiteral("ate"), 5);
    // Asks for ate=5, then ate=2 before anything runs. Every handler sees the newest rows, so the
    // first reports "primeira2", not 5 rows.
    lista_.reopen({[&] { depois << QStringLiteral("primeira") + QString::number(lista_.rowCount()); }, {}});
    lista_.setParam(QStringLiteral("ate"), 2);
    lista_.reopen({[&] { depois << QStringLiteral("segunda") + QString::number(lista_.rowCount()); }, {}});
    // The Shared reopen's handler runs after both others and counts as no further shown opening.
    lista_.reopen({[&] { depois << QStringLiteral("junto"); }, {}}, db::Reading::Shared);
    EXPECT_TRUE(lista_.isOpen());
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(esperando, QList<bool>{true});

    trava.soltar();
    worker_.waitForAll();
    // ate=2 gives ids 1 and 2.
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
    EXPECT_EQ(lista_.openCount(), aberturas + 1);  // the first opening's rows never came
    EXPECT_EQ(depois, (QStringList{QStringLiteral("primeira2"), QStringLiteral("segunda2"), QStringLiteral("junto")}));
    EXPECT_EQ(esperando, (QList<bool>{true, false}));
}

TEST_F(Abertura, AFailureClosesTheSetAndGoesWhereTheRequestSaidOrElseToTheReport) {
    db::AsyncOpener abridor(lista_, &worker_);
    QStringList relatados;
    // The report receives failures whose reopen gave no failure handler of its own.
    abridor.setReport([&relatados](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const db::Error& erro) {
            relatados << erro.text();
        }
    });
    lista_.open();
    lista_.setSql(QStringLiteral("select * from tabela_que_nao_existe"));
    QString proprio;
    // The failure goes to the request's own handler, and the report stays empty. The failed
    // opening leaves the set closed.
    lista_.reopen({{}, [&proprio](std::exception_ptr e) {
                       try {
                           std::rethrow_exception(e);
                       } catch (const db::Error& erro) {
                           proprio = erro.text();
                       }
                   }});
    EXPECT_FALSE(lista_.isOpen());
    EXPECT_TRUE(proprio.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << proprio.toStdString();
    EXPECT_TRUE(relatados.isEmpty());
    // Without its own handler, the same failure goes to the report with the same text.
    lista_.reopen({});
    ASSERT_EQ(relatados.size(), 1);
    EXPECT_EQ(relatados.first(), proprio);
    EXPECT_THROW(lista_.open(), db::Error);  // open() waits and throws, as it always did
}

// A look-up field of a set opened on the worker finds its rows in a list opened the same way, and a
// list opened again gives it its new rows.
TEST_F(Abertura, LookupsResolveAcrossSetsOpenedOnTheWorker) {
    db::DataSet clientes(tr_);
    clientes.setSql(QStringLiteral("select id_fornec as id, nome from tb_fornecedor"));
    lista_.setSql(QStringLiteral("select id_nfvenda, id_cliente from tb_nfvenda where id_nfvenda = 130"));
    // Fills nomeCli from clientes' NOME in the row whose ID equals this row's ID_CLIENTE.
    lista_.addLookupField({QStringLiteral("nomeCli"), QStringLiteral("ID_CLIENTE"), &clientes, QStringLiteral("ID"),
                           QStringLiteral("NOME"), 0});
    db::AsyncOpener abreClientes(clientes, &worker_);
    db::AsyncOpener abreLista(lista_, &worker_);
    // Both open() calls wait for their rows, so the look-up can be read right after.
    clientes.open();
    lista_.open();
    const QString nome = lista_.value(QStringLiteral("nomeCli")).toString();
    EXPECT_FALSE(nome.isEmpty());

    // Every NOME becomes 'outro'. Reopening only clientes must change what lista_'s look-up
    // returns.
    clientes.setSql(QStringLiteral("select id_fornec as id, 'outro' as nome from tb_fornecedor"));
    clientes.reopen({});
    worker_.waitForAll();
    EXPECT_EQ(lista_.value(QStringLiteral("nomeCli")).toString(), QStringLiteral("outro"));
}

// An opening started ahead of its request: the request for the same text and values takes its rows
// (whether they are in already or still on their way) and runs nothing again; a request for anything
// else lets them go unseen, and the rows shown are that request's own.
struct CasoAntecipada {
    const char* nome;
    int ateAntecipada;      // the value the opening was started ahead with
    int ateSegura;          // 0: nothing holds the worker; else it is held until the request is made
    int ateRequisitada;     // the value the request asks for
    QList<qint64> linhas;   // what the list shows afterwards
    int leiturasAntecipada; // how many times the opening started ahead ran its statement
};

class Antecipada : public Abertura, public testing::WithParamInterface<CasoAntecipada> {};

TEST_P(Antecipada, TheSameRequestTakesItsRowsAndAnyOtherLetsThemGo) {
    const CasoAntecipada& caso = GetParam();
    db::AsyncOpener abridor(lista_, &worker_);
    // The counter is shared and atomic because contada runs on the worker's thread. Only openings
    // started ahead go through it, not the request's own read.
    auto leituras = std::make_shared<std::atomic<int>>(0);
    const db::AsyncOpener::Fetch contada = [leituras](db::StatementCache& consultas, const QString& sql,
                                                      const db::Params& valores, db::Rows& linhas) {
        ++*leituras;
        consultas.fetch(sql, valores, linhas);
        return QVariant();
    };
    Trava trava;
    // While the worker is held, the opening started ahead is still queued when the request comes.
    if (caso.ateSegura) worker_.post(trava.trabalho(), {});
    lista_.setParam(QStringLiteral("ate"), caso.ateAntecipada);
    abridor.prefetch(lista_.sql(), lista_.params(), contada);
    // Without a hold, the opening is waited for, so its rows are already in when the request
    // comes.
    if (!caso.ateSegura) worker_.waitForAll();
    EXPECT_FALSE(lista_.isOpen());  // nothing shown for it on its own

    lista_.setParam(QStringLiteral("ate"), caso.ateRequisitada);
    int depois = 0;
    // Whatever the case, the request's handler runs exactly once.
    lista_.reopen({[&depois] { ++depois; }, {}});
    if (caso.ateSegura) trava.soltar();
    worker_.waitForAll();
    EXPECT_EQ(ids(), caso.linhas);
    EXPECT_EQ(depois, 1);
    EXPECT_EQ(leituras->load(), caso.leiturasAntecipada);
    EXPECT_FALSE(abridor.pending());
}

// OtherAndOnItsWay: the opening with ate=3 is still queued when ate=2 is asked for, so it is
// dropped before it runs and counts 0. In OtherAndIn it has already run once and its rows are
// thrown away.
INSTANTIATE_TEST_SUITE_P(
    Casos, Antecipada,
    testing::Values(CasoAntecipada{"SameAndIn", 3, 0, 3, {1, 2, 3}, 1},
                    CasoAntecipada{"SameAndOnItsWay", 3, 1, 3, {1, 2, 3}, 1},
                    CasoAntecipada{"OtherAndIn", 3, 0, 2, {1, 2}, 1},
                    CasoAntecipada{"OtherAndOnItsWay", 3, 1, 2, {1, 2}, 0}),
    [](const testing::TestParamInfo<CasoAntecipada>& c) { return std::string(c.param.nome); });

TEST_F(Abertura, AFailureOfAnOpeningStartedAheadIsToldOnlyToTheRequestThatTakesIt) {
    db::AsyncOpener abridor(lista_, &worker_);
    int relatadas = 0;
    abridor.setReport([&relatadas](std::exception_ptr) { ++relatadas; });
    const QString errada = QStringLiteral("select * from tabela_que_nao_existe");
    // Fails on the worker, but nothing is told yet, because no request has taken it.
    abridor.prefetch(errada, {}, {});
    worker_.waitForAll();
    EXPECT_EQ(relatadas, 0);

    lista_.setSql(errada);
    QString propria;
    // The request for the same text takes the earlier failure into its own handler, and the report
    // still gets nothing.
    lista_.reopen({{}, [&propria](std::exception_ptr e) {
                       try {
                           std::rethrow_exception(e);
                       } catch (const db::Error& erro) {
                           propria = erro.text();
                       }
                   }});
    EXPECT_TRUE(propria.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << propria.toStdString();
    EXPECT_EQ(relatadas, 0);
    EXPECT_FALSE(lista_.isOpen());
}

TEST_F(Abertura, AnOpeningStartedAheadAndNeverAskedForEndsWithItsOpener) {
    auto rodou = std::make_shared<std::atomic<bool>>(false);
    Trava trava;
    worker_.post(trava.trabalho(), {});
    {
        // The opener is destroyed while its opening waits behind the Trava, so its fetch never
        // runs and nothing is shown.
        db::AsyncOpener abridor(lista_, &worker_);
        abridor.prefetch(lista_.sql(), lista_.params(),
                         [rodou](db::StatementCache&, const QString&, const db::Params&, db::Rows&) {
                             *rodou = true;
                             return QVariant();
                         });
    }
    trava.soltar();
    worker_.waitForAll();
    EXPECT_FALSE(rodou->load());
    EXPECT_FALSE(lista_.isOpen());
}

TEST_F(Abertura, WithoutAWorkerItOpensOnTheSpotOnTheSetsOwnTransaction) {
    // With no worker, reopen opens at once on tr_. Its handler has already run when it returns,
    // and tr_ stays active.
    db::AsyncOpener abridor(lista_, nullptr);
    bool depois = false;
    lista_.reopen({[&depois] { depois = true; }, {}});
    EXPECT_TRUE(depois);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3}));
    EXPECT_TRUE(tr_.isActive());
}

}  // namespace
