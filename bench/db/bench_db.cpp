// The document search and the product list, fetched three ways in the same run:
//   Floor  - a bare OO API loop: prepare once, open a cursor, fetch every row into one buffer;
//   DataSet - Vestrel's data set (what the grids and reports read);
//   QtSql  - Qt SQL's Firebird driver, reading every value of every row.
// The database is VESTREL_BENCH_DB (bench/run.sh generates a large one).
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cstdlib>
#include <memory>
#include <vector>

#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/fbclient.h"
#include "db/fbstatus.h"
#include "db/namedparams.h"
#include "db/transaction.h"

namespace {

QString benchDatabase() {
    const char* path = std::getenv("VESTREL_BENCH_DB");
    return path ? QString::fromLocal8Bit(path) : QString();
}

struct Query {
    const char* name;
    QString sql;
    QVariant pFiltro;
};

std::vector<Query> queries() {
    std::vector<Query> out;
    auto add = [&](const char* name, const browser::FiltrosDocumentos& f) {
        const auto c = browser::montarConsultaDocumentos(f);
        out.push_back({name, c.sql, c.pFiltro});
    };
    browser::FiltrosDocumentos all;
    add("search/all", all);
    browser::FiltrosDocumentos cliente;
    cliente.tipoPesquisa = 1;
    cliente.textoPesquisa = QStringLiteral("maria");
    cliente.tipoDocumento = 2;
    cliente.filtroIndexado = 1;
    add("search/client_GR_unindexed", cliente);
    browser::FiltrosDocumentos numero;
    numero.textoPesquisa = QStringLiteral("1234");
    add("search/number", numero);
    browser::FiltrosDocumentos datas;
    datas.tipoDocumento = 3;
    datas.datas = 1;
    datas.dataInicial = QDate(2026, 3, 1);
    datas.dataFinal = QDate(2026, 3, 15);
    add("search/NF_dates", datas);
    out.push_back({"products/all_active", QStringLiteral("select * from v_estoque where status = 'A'"), {}});
    return out;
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

void BM_DataSet(benchmark::State& state, Query q) {
    db::DataSet set(session().transaction);
    set.setSql(q.sql);
    if (q.pFiltro.isValid()) set.setParam(QStringLiteral("pFiltro"), q.pFiltro);
    for (auto _ : state) {
        set.reopen();
        benchmark::DoNotOptimize(set.rowCount());
    }
    state.counters["rows"] = set.rowCount();
}

// The floor: the same statement, prepared once, its rows fetched into one buffer and dropped.
void BM_Floor(benchmark::State& state, Query q) {
    Session& s = session();
    db::ClientLibrary& lib = s.connection.client();
    const db::ParsedStatement parsed = db::parseNamedParameters(q.sql);
    const QByteArray text = parsed.sql.toUtf8();
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* out = nullptr;
    Firebird::IMessageMetadata* in = nullptr;
    std::vector<unsigned char> outBuf, inBuf;
    lib.call([&](Firebird::ThrowStatusWrapper& st) {
        stmt = s.connection.attachment()->prepare(&st, s.transaction.handle(), static_cast<unsigned>(text.size()),
                                                  text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        out = stmt->getOutputMetadata(&st);
        outBuf.resize(out->getMessageLength(&st));
        in = stmt->getInputMetadata(&st);
        if (in->getCount(&st) > 0) {
            // Bind pFiltro in the server's own type, as a bare client would.
            Firebird::IMetadataBuilder* b = in->getBuilder(&st);
            const bool isText = q.pFiltro.typeId() == QMetaType::QString;
            for (unsigned i = 0; i < in->getCount(&st); ++i) {
                b->setType(&st, i, isText ? SQL_VARYING + 1 : SQL_INT64 + 1);
                b->setLength(&st, i, isText ? 200 : 8);
                if (isText) b->setCharSet(&st, i, 4);
                b->setScale(&st, i, 0);
            }
            in->release();
            in = b->getMetadata(&st);
            b->release();
            inBuf.assign(in->getMessageLength(&st), 0);
            const QByteArray v = q.pFiltro.toString().toUtf8();
            for (unsigned i = 0; i < in->getCount(&st); ++i) {
                unsigned char* p = inBuf.data() + in->getOffset(&st, i);
                if (isText) {
                    const auto len = static_cast<unsigned short>(v.size());
                    std::memcpy(p, &len, 2);
                    std::memcpy(p + 2, v.constData(), len);
                } else {
                    const qint64 n = q.pFiltro.toLongLong();
                    std::memcpy(p, &n, 8);
                }
            }
        }
    });
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        lib.call([&](Firebird::ThrowStatusWrapper& st) {
            Firebird::IResultSet* rs = stmt->openCursor(&st, s.transaction.handle(), in, inBuf.empty() ? nullptr : inBuf.data(), out, 0);
            while (rs->fetchNext(&st, outBuf.data()) == Firebird::IStatus::RESULT_OK) ++rows;
            rs->close(&st);
        });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    lib.call([&](Firebird::ThrowStatusWrapper& st) {
        out->release();
        in->release();
        stmt->free(&st);
    });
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
    QSqlQuery query(dbc);
    query.setForwardOnly(true);
    query.prepare(q.sql);
    if (q.pFiltro.isValid()) query.bindValue(QStringLiteral(":pFiltro"), q.pFiltro);
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        if (!query.exec()) {
            state.SkipWithError("query failed");
            return;
        }
        const int cols = query.record().count();
        while (query.next()) {
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    for (const Query& q : queries()) {
        benchmark::RegisterBenchmark((std::string(q.name) + "/Floor").c_str(), BM_Floor, q)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(q.name) + "/DataSet").c_str(), BM_DataSet, q)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(q.name) + "/QtSql").c_str(), BM_QtSql, q)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
