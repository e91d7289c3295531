// "Indexar" on a large database (VESTREL_BENCH_DB; bench/run.sh generates one):
//  - the walk over 100 listed documents of 3 items each at "Sem Indexar", as the window runs it, split
//    into the parent row, the document queries, the item inserts, the total recomputations, the indexed
//    flags and the refresh of both lists;
//  - beside it, its floor: the same rows and flags written by four set-based statements;
//  - the document query of one 3-item document in its original text and in the form the walk runs;
//  - reopening the program's own "Sem Indexar" list, which is what the refresh costs in the window when
//    the operator listed with the plain search.
// Each run indexes documents not indexed before, so runs never repeat work. Ours and the floor run in
// turn, three times each; the medians and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "indexing/consultasindices.h"
#include "indexing/indexacao.h"

namespace {

constexpr int kDocumentos = 100;
constexpr int kRodadas = 3;

QString benchDatabase() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Ambiente {
    db::Connection banco;
    db::Connection FDConnection1;
    db::Transaction tr{banco, db::Transaction::Kind::ReadCommittedNoWait};
    db::Transaction trFD{FDConnection1, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista{tr};
    db::DataSet FDQuery1{trFD};
    db::DataSet FDQuery2{trFD};
    db::DataSet FDQuery3{trFD};

    Ambiente() {
        const db::ConnectionParams p{benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
        banco.configure(p);
        FDConnection1.configure(p);
        browser::configurarListaDocumentos(lista);
        indexing::configurarListasIndices(FDQuery1, FDQuery2, FDQuery3);
        FDQuery1.open();
    }

    // The newest documents of exactly three items that no index holds yet.
    QStringList proximosDocumentos() {
        db::DataSet d(tr);
        d.setSql(QStringLiteral("select first %1 v.id_nfvenda from tb_nfvenda v where v.index_zr = 0 and (select "
                                "count(*) from tb_nfv_item i where i.id_nfvenda = v.id_nfvenda) = 3 order by "
                                "v.id_nfvenda desc")
                     .arg(kDocumentos));
        d.open();
        QStringList ids;
        for (int r = 0; r < d.rowCount(); ++r) ids.append(QString::number(d.asInteger(r, 0)));
        return ids;
    }

    // The list as "Sem Indexar" shows it, narrowed to these documents.
    void listar(const QStringList& ids) {
        lista.close();
        lista.setSql(QStringLiteral("select first 100 * from view_lista_nf_venda where 1=1 and index_zr = 0 and "
                                    "id_nfvenda in (%1) order by id_Nfvenda desc")
                         .arg(ids.join(QLatin1Char(','))));
        lista.open();
    }

    void executar(const QString& sql) {
        db::Transaction t(FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
        db::Statement s(t);
        s.setSql(sql);
        s.execute();
        s.release();
        t.commit();
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

std::vector<double> g_nosso;
std::vector<double> g_nossoSemAtualizacao;
std::vector<double> g_piso;

void BM_Indexar(benchmark::State& state) {
    Ambiente& a = ambiente();
    indexing::TemposIndexacao soma;
    int itens = 0;
    qsizetype documentos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList ids = a.proximosDocumentos();
        state.ResumeTiming();
        if (ids.isEmpty()) {
            state.SkipWithError("no document left to index");
            break;
        }
        state.PauseTiming();
        documentos = ids.size();
        a.listar(ids);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const indexing::ResultadoIndexacao r = indexing::indexar({a.FDConnection1, a.tr, a.lista, a.FDQuery1},
                                                                 QStringLiteral("Bench"), indexing::kFiltroSemIndexar);
        const double total = ms(t);
        state.PauseTiming();
        if (r.tomados != documentos) state.SkipWithError("the list did not hold the documents to index");
        g_nosso.push_back(total);
        g_nossoSemAtualizacao.push_back(total - r.tempos.atualizacao);
        soma.indice += r.tempos.indice;
        soma.documentos += r.tempos.documentos;
        soma.insercoes += r.tempos.insercoes;
        soma.recalculos += r.tempos.recalculos;
        soma.marcacoes += r.tempos.marcacoes;
        soma.atualizacao += r.tempos.atualizacao;
        a.FDQuery1.first();
        itens = static_cast<int>(a.FDQuery1.asInteger(QStringLiteral("QT")));
        state.ResumeTiming();
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["documents"] = static_cast<double>(documentos);
    state.counters["items"] = itens;
    state.counters["parent_ms"] = soma.indice / n;
    state.counters["doc_queries_ms"] = soma.documentos / n;
    state.counters["inserts_ms"] = soma.insercoes / n;
    state.counters["recompute_ms"] = soma.recalculos / n;
    state.counters["flags_ms"] = soma.marcacoes / n;
    state.counters["refresh_ms"] = soma.atualizacao / n;
}

// The least the database must do for the same result: one parent row, every item row, the totals and
// the flags, each by one statement.
void BM_PisoEmLote(benchmark::State& state) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        state.PauseTiming();
        const QString ids = a.proximosDocumentos().join(QLatin1Char(','));
        state.ResumeTiming();
        if (ids.isEmpty()) {
            state.SkipWithError("no document left to index");
            break;
        }
        QElapsedTimer t;
        t.start();
        qint64 id = 0;
        {
            db::Transaction tra(a.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
            db::Statement s(tra);
            s.setSql(QString::fromLatin1(indexing::kSqlInsereIndice));
            s.setParam(QStringLiteral("descricao"), QStringLiteral("Piso"));
            s.execute();
            id = s.returned(QStringLiteral("ID")).toLongLong();
            s.release();
            tra.commit();
        }
        a.executar(QStringLiteral("insert into xx_tb_index_zr_filha (id_pai, id_identificador, qt, vlr_unit, "
                                  "totalprodutos) select %1, id_identificador, qtd_item, (vlr_total + vlr_frete + "
                                  "vlr_seguro + vlr_despesa - vlr_desc) / qtd_item, vlr_total + vlr_frete + "
                                  "vlr_seguro + vlr_despesa - vlr_desc from tb_nfv_item where qtd_item <> 0 and "
                                  "id_nfvenda in (%2)")
                       .arg(id)
                       .arg(ids));
        a.executar(QString::fromLatin1(indexing::kSqlRecalculaTotais) + QString::number(id));
        a.executar(QStringLiteral("update tb_nfvenda set index_zr = 1 where id_nfvenda in (%1)").arg(ids));
        g_piso.push_back(ms(t));
    }
}

// One 3-item document through the query text as written and as the walk runs it.
void BM_ConsultaDocumento(benchmark::State& state) {
    Ambiente& a = ambiente();
    db::Transaction t(a.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::DataSet q(t);
    q.setCommitAfterOpen(true);
    q.setSql(state.range(0) ? indexing::textoDocumento() : QString::fromLatin1(indexing::kSqlDocumento));
    q.setParam(QStringLiteral("codigo"), qint64(1001));
    for (auto _ : state) {
        q.reopen();
        benchmark::DoNotOptimize(q.rowCount());
    }
    state.SetLabel(state.range(0) ? "filtered by the document" : "original text");
}

// The refresh of the window's list when the operator listed with the plain "Sem Indexar" search.
void BM_ReabrirListaSemIndexar(benchmark::State& state) {
    Ambiente& a = ambiente();
    browser::FiltrosDocumentos f;
    f.filtroIndexado = indexing::kFiltroSemIndexar;
    a.lista.close();
    a.lista.setSql(browser::montarConsultaDocumentos(f).sql);
    for (auto _ : state) a.lista.reopen();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    // Ours and the floor in turn, so a machine that slows down meanwhile weighs on both.
    for (int r = 1; r <= kRodadas; ++r) {
        benchmark::RegisterBenchmark(QStringLiteral("indexing/indexar_100_docs/round:%1").arg(r).toStdString().c_str(),
                                     BM_Indexar)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            QStringLiteral("indexing/floor_set_based_100_docs/round:%1").arg(r).toStdString().c_str(), BM_PisoEmLote)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("indexing/document_query", BM_ConsultaDocumento)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("indexing/reopen_sem_indexar_list", BM_ReabrirListaSemIndexar)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!g_nosso.empty() && !g_piso.empty()) {
        const double nosso = mediana(g_nosso);
        const double semAtualizacao = mediana(g_nossoSemAtualizacao);
        const double piso = mediana(g_piso);
        printf(
            "Indexar over %d documents: median %.0f ms in all (goal 5000 ms), %.0f ms without the refresh; "
            "set-based floor %.0f ms; ratio %.1fx (without the refresh)\n",
            kDocumentos, nosso, semAtualizacao, piso, piso > 0 ? semAtualizacao / piso : 0.0);
    }
    return 0;
}
