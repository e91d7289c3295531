// The document list and the product list, fetched three ways in the same run:
//   Floor   - a bare OO API loop: prepare once, open a cursor, fetch every row into one buffer;
//   Vestrel - the program's data set (what the grids and reports read), every value read;
//   QtSql   - Qt SQL's Firebird driver on the same text, every value read; its record() (catalogue
//             queries in that driver) is taken once, outside the timed loop.
// The document list is the program's own: its openings run through the bound on ID_NFVENDA, so the
// floor and the peer run the text that the list ends up running. "Unbounded" is the search's text as
// it stands, what every reopening cost before the bound. Two more cases: the "Sem Indexar" list
// refreshed after "Indexar" marked its newest documents, and the first opening of a search that leaves
// fewer than a hundred rows (every bound fails before the text runs as it stands).
// Repetitions run interleaved; the end of the report gives each median beside its floor's, with the
// ratio. The database is VESTREL_BENCH_DB (bench/run.sh generates a large one).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "barequery.h"
#include "browser/listadocumentos.h"
#include "browser/listalimitada.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/namedparams.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "floors.h"
#include "printing/querytexts.h"

namespace {

QString benchDatabase() {
    const char* path = std::getenv("VESTREL_BENCH_DB");
    return path ? QString::fromLocal8Bit(path) : QString();
}

struct Session {
    db::Connection connection;
    db::Transaction transaction{connection, db::Transaction::Kind::ReadCommittedNoWait};
    explicit Session(const QString& path) {
        connection.configure({path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
        connection.connect();
    }
};

Session& session() {
    static Session s(benchDatabase());
    return s;
}

// A text with its parameter values (upper-case names), as a statement runs it.
struct Query {
    QString sql;
    QVariantHash params;
};

// What the program's list runs for a search: it opens the list once and reads back the text it kept
// and the bound, so the floor and the peer run exactly that.
struct Search {
    const char* name;
    browser::ConsultaDocumentos consulta;
    Query listRuns;  // the bounded text when the bound filled the list, else the text as it stands
};

Search search(const char* name, const browser::FiltrosDocumentos& f) {
    Search s{name, browser::montarConsultaDocumentos(f), {}};
    QVariantHash params;
    if (s.consulta.usaFiltro) params.insert(QStringLiteral("PFILTRO"), s.consulta.pFiltro);
    db::DataSet list(session().transaction);
    browser::configurarListaDocumentos(list);
    list.setSql(s.consulta.sql);
    if (s.consulta.usaFiltro) list.setParam(QStringLiteral("pFiltro"), s.consulta.pFiltro);
    list.open();
    if (!s.consulta.sqlLimitado.isEmpty() && list.rowCount() >= s.consulta.linhas) {
        QVariantHash withBound = params;
        withBound.insert(QStringLiteral("LIMITELISTA"), list.value(list.rowCount() - 1, 0));
        s.listRuns = {s.consulta.sqlLimitado, withBound};
    } else {
        s.listRuns = {s.consulta.sql, params};
    }
    return s;
}

std::vector<Search> searches() {
    std::vector<Search> out;
    out.push_back(search("list/unfiltered", {}));
    browser::FiltrosDocumentos cliente;
    cliente.tipoPesquisa = 1;
    cliente.textoPesquisa = QStringLiteral("maria");
    cliente.tipoDocumento = 2;
    cliente.filtroIndexado = 1;
    out.push_back(search("list/client_GR_unindexed", cliente));
    browser::FiltrosDocumentos numero;
    numero.textoPesquisa = QStringLiteral("1234");
    out.push_back(search("list/number", numero));
    browser::FiltrosDocumentos semIndexar;
    semIndexar.filtroIndexado = 1;
    out.push_back(search("list/unindexed", semIndexar));
    return out;
}

void readEveryValue(const db::DataSet& set) {
    for (int r = 0; r < set.rowCount(); ++r)
        for (int c = 0; c < set.fieldCount(); ++c) benchmark::DoNotOptimize(set.value(r, c));
}

// The program's document list after its search, reopened as F5, the timer and the status writes do.
void BM_List(benchmark::State& state, const Search* s) {
    db::DataSet list(session().transaction);
    browser::configurarListaDocumentos(list);
    list.setSql(s->consulta.sql);
    if (s->consulta.usaFiltro) list.setParam(QStringLiteral("pFiltro"), s->consulta.pFiltro);
    list.open();  // the search itself
    for (auto _ : state) {
        list.reopen();
        readEveryValue(list);
    }
    state.counters["rows"] = list.rowCount();
}

void BM_DataSet(benchmark::State& state, Query q) {
    db::DataSet set(session().transaction);
    set.setSql(q.sql);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) set.setParam(it.key(), it.value());
    for (auto _ : state) {
        set.reopen();
        readEveryValue(set);
    }
    state.counters["rows"] = set.rowCount();
}

// The same without reading the values: what opening the set costs, as at start-up, where a grid
// reads only the rows it shows.
void BM_DataSetOpen(benchmark::State& state, Query q) {
    db::DataSet set(session().transaction);
    set.setSql(q.sql);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) set.setParam(it.key(), it.value());
    for (auto _ : state) set.reopen();
    state.counters["rows"] = set.rowCount();
}

// A data set opened for the first time, as start-up opens the look-up lists: its buffers grow from
// nothing. Its end (freeing them) is left out of the time.
void BM_DataSetFirstOpen(benchmark::State& state, Query q) {
    int rows = 0;
    for (auto _ : state) {
        auto set = std::make_unique<db::DataSet>(session().transaction);
        set->setSql(q.sql);
        for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) set->setParam(it.key(), it.value());
        set->open();
        rows = set->rowCount();
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The floor: the same statement, prepared once, its rows fetched into one buffer and dropped.
void BM_Floor(benchmark::State& state, Query q) {
    benchsupport::BareQuery bare(session().connection, session().transaction, q.sql, q.params);
    long rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rows = bare.fetchAll());
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_QtSql(benchmark::State& state, Query q) {
    QSqlDatabase dbc = QSqlDatabase::database(QStringLiteral("bench"));
    if (!dbc.isValid()) {
        dbc = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench"));
        dbc.setDatabaseName(benchDatabase());
        dbc.setUserName(QStringLiteral("SYSDBA"));
        dbc.setPassword(QStringLiteral("masterkey"));
        dbc.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    if (!dbc.isOpen() && !dbc.open()) {
        state.SkipWithError("Qt SQL's Firebird driver could not open the database");
        return;
    }
    const db::ParsedStatement parsed = db::parseNamedParameters(q.sql);
    QSqlQuery query(dbc);
    query.setForwardOnly(true);
    query.prepare(parsed.sql);
    for (const QString& name : parsed.names) query.addBindValue(q.params.value(name));
    if (!query.exec()) {
        state.SkipWithError("query failed");
        return;
    }
    const int cols = query.record().count();
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        if (!query.exec()) {
            state.SkipWithError("query failed");
            return;
        }
        while (query.next()) {
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// "Indexar" at "Sem Indexar" marks the hundred newest unindexed sales documents, and the list is
// refreshed: its rows now lie below the bound that filled it. Every variant runs with them marked, and
// they are unmarked after each timed run, so each iteration starts from the same database.
class NewestIndexed {
public:
    NewestIndexed() : mark_(session().transaction) {
        db::DataSet newest(session().transaction);
        newest.setSql(
            QStringLiteral("select first 100 id_nfvenda from tb_nfvenda where index_zr = 0 order by id_nfvenda desc"));
        newest.open();
        for (int r = 0; r < newest.rowCount(); ++r) ids_.push_back(newest.value(r, 0));
        mark_.setSql(QStringLiteral("update tb_nfvenda set index_zr = :indexed where id_nfvenda = :id"));
    }
    void set(int indexed) {
        mark_.setParam(QStringLiteral("indexed"), indexed);
        for (const QVariant& id : ids_) {
            mark_.setParam(QStringLiteral("id"), id);
            mark_.execute();
        }
        session().transaction.commitRetaining();
    }

private:
    std::vector<QVariant> ids_;
    db::Statement mark_;
};

browser::FiltrosDocumentos unindexedFilter() {
    browser::FiltrosDocumentos f;
    f.filtroIndexado = 1;
    return f;
}

// The program's "Sem Indexar" list, full before each "Indexar" (as the operator saw it), refreshed after.
void BM_ListAfterIndexing(benchmark::State& state) {
    NewestIndexed newest;
    db::DataSet list(session().transaction);
    browser::configurarListaDocumentos(list);
    list.setSql(browser::montarConsultaDocumentos(unindexedFilter()).sql);
    for (auto _ : state) {
        state.PauseTiming();
        list.reopen();
        newest.set(1);
        state.ResumeTiming();
        list.reopen();
        readEveryValue(list);
        state.PauseTiming();
        newest.set(0);
        state.ResumeTiming();
    }
    state.counters["rows"] = list.rowCount();
}

// A bare fetch of `q` in the same state of the database.
void BM_FloorAfterIndexing(benchmark::State& state, Query q) {
    NewestIndexed newest;
    benchsupport::BareQuery bare(session().connection, session().transaction, q.sql, q.params);
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newest.set(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rows = bare.fetchAll());
        state.PauseTiming();
        newest.set(0);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The bound the refresh ends up with: the sales document ten lists below the newest.
Query afterIndexingRuns() {
    db::DataSet deeper(session().transaction);
    deeper.setSql(QStringLiteral("select first 1 skip 999 id_nfvenda from tb_nfvenda order by id_nfvenda desc"));
    deeper.open();
    return {browser::montarConsultaDocumentos(unindexedFilter()).sqlLimitado, {{QStringLiteral("LIMITELISTA"), deeper.value(0, 0)}}};
}

// Searches whose text leaves fewer than a hundred rows, opened for the first time: every bound is tried
// and fails before the text runs as it stands. "NF" issued on the newest day (a date the server finds
// through its index) and the client of the newest sales document (a name it must compare row by row).
browser::FiltrosDocumentos newestDayNF() {
    browser::FiltrosDocumentos f;
    f.tipoDocumento = 3;
    f.datas = 1;
    db::DataSet newest(session().transaction);
    newest.setSql(QStringLiteral("select max(dt_emissao) from tb_nfvenda"));
    newest.open();
    f.dataInicial = f.dataFinal = newest.value(0, 0).toDate();
    return f;
}

browser::FiltrosDocumentos newestClient() {
    browser::FiltrosDocumentos f;
    f.tipoPesquisa = 1;
    db::DataSet newest(session().transaction);
    newest.setSql(
        QStringLiteral("select first 1 f.nome from tb_nfvenda n join tb_fornecedor f on f.id_fornec = n.id_cliente "
                       "order by n.id_nfvenda desc"));
    newest.open();
    f.textoPesquisa = newest.value(0, 0).toString();
    return f;
}

void BM_ListFirstOpening(benchmark::State& state, browser::ConsultaDocumentos c) {
    int rows = 0;
    for (auto _ : state) {
        db::DataSet list(session().transaction);
        browser::configurarListaDocumentos(list);
        list.setSql(c.sql);
        if (c.usaFiltro) list.setParam(QStringLiteral("pFiltro"), c.pFiltro);
        list.open();
        readEveryValue(list);
        rows = list.rowCount();
    }
    state.counters["rows"] = rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    benchsupport::FloorReporter reporter;
    static const std::vector<Search> lists = searches();
    for (const Search& s : lists) {
        const std::string n = s.name;
        const Query asItStands{s.consulta.sql, s.consulta.usaFiltro
                                                   ? QVariantHash{{QStringLiteral("PFILTRO"), s.consulta.pFiltro}}
                                                   : QVariantHash{}};
        benchmark::RegisterBenchmark((n + "/Floor").c_str(), BM_Floor, s.listRuns)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/Vestrel").c_str(), BM_List, &s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/QtSql").c_str(), BM_QtSql, s.listRuns)->Unit(benchmark::kMillisecond);
        reporter.compare(n + "/Vestrel", n + "/Floor", n == "list/unfiltered" ? "within 1.2x and under 10 ms" : "-");
        reporter.compare(n + "/QtSql", n + "/Floor", "peer");
        if (s.listRuns.sql != s.consulta.sql) {
            benchmark::RegisterBenchmark((n + "/Unbounded").c_str(), BM_Floor, asItStands)
                ->Unit(benchmark::kMillisecond);
            reporter.compare(n + "/Vestrel", n + "/Unbounded", "the text as it stands, bare");
        }
    }
    const Query afterIndexing = afterIndexingRuns();
    const Query unindexedAsItStands{browser::montarConsultaDocumentos(unindexedFilter()).sql, {}};
    benchmark::RegisterBenchmark("list/unindexed_after_indexing/Floor", BM_FloorAfterIndexing, afterIndexing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/unindexed_after_indexing/Vestrel", BM_ListAfterIndexing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/unindexed_after_indexing/Unbounded", BM_FloorAfterIndexing, unindexedAsItStands)
        ->Unit(benchmark::kMillisecond);
    reporter.compare("list/unindexed_after_indexing/Vestrel", "list/unindexed_after_indexing/Floor", "-");
    reporter.compare("list/unindexed_after_indexing/Vestrel", "list/unindexed_after_indexing/Unbounded",
                     "the text as it stands, bare");
    for (const auto& [name, filter] :
         {std::pair{"newest_day_NF", newestDayNF()}, std::pair{"one_client", newestClient()}}) {
        const browser::ConsultaDocumentos c = browser::montarConsultaDocumentos(filter);
        const Query asItStands{c.sql,
                               c.usaFiltro ? QVariantHash{{QStringLiteral("PFILTRO"), c.pFiltro}} : QVariantHash{}};
        const std::string n = std::string("list/fewer_than_100_first_opening/") + name;
        benchmark::RegisterBenchmark((n + "/Floor").c_str(), BM_Floor, asItStands)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/Vestrel").c_str(), BM_ListFirstOpening, c)->Unit(benchmark::kMillisecond);
        reporter.compare(n + "/Vestrel", n + "/Floor", "the text as it stands, bare");
    }

    // The two look-up lists start-up opens before the window shows, in the program's own texts; the
    // client list is also reopened at every print.
    for (const auto& [name, text] : {std::pair{"lists/clients_startup", printing::kSqlConcatClientes},
                                     std::pair{"lists/products_startup", printing::kSqlProdutos}}) {
        const Query q{QString::fromUtf8(text), {}};
        const std::string n = name;
        benchmark::RegisterBenchmark((n + "/Floor").c_str(), BM_Floor, q)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/VestrelFirstOpen").c_str(), BM_DataSetFirstOpen, q)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/VestrelReopen").c_str(), BM_DataSetOpen, q)->Unit(benchmark::kMillisecond);
        reporter.compare(n + "/VestrelFirstOpen", n + "/Floor", "as at start-up");
        reporter.compare(n + "/VestrelReopen", n + "/Floor", "as at each print");
    }

    const Query products{QStringLiteral("select * from v_estoque where status = 'A'"), {}};
    benchmark::RegisterBenchmark("products/all_active/Floor", BM_Floor, products)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("products/all_active/Vestrel", BM_DataSet, products)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("products/all_active/QtSql", BM_QtSql, products)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("products/all_active/VestrelOpen", BM_DataSetOpen, products)
        ->Unit(benchmark::kMillisecond);
    reporter.compare("products/all_active/VestrelOpen", "products/all_active/Floor", "opened, no value read");
    benchmark::RegisterBenchmark("products/all_active/VestrelFirstOpen", BM_DataSetFirstOpen, products)
        ->Unit(benchmark::kMillisecond);
    reporter.compare("products/all_active/VestrelFirstOpen", "products/all_active/Floor",
                     "a new set opened, no value read");
    reporter.compare("products/all_active/Vestrel", "products/all_active/Floor", "-");
    reporter.compare("products/all_active/QtSql", "products/all_active/Floor", "peer");

    std::vector<char*> args = benchsupport::withDefaultFlags(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
