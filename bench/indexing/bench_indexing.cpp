// "Indexar" on a large database (VESTREL_BENCH_DB; bench/run.sh generates one):
//  - the walk over 100 listed documents of 3 items each at "Sem Indexar", as the window runs it: one
//    transaction for the whole index, committed once; split into the parent row, the document queries,
//    the item inserts, the total recomputation, the indexed flags, the commit and the refresh of both
//    lists;
//  - beside it, the same walk with every statement committed on its own and the main transaction
//    committed retaining its context after each executor statement, as the program wrote an index
//    before; it lives here only to be measured against;
//  - its floor: the same rows and flags written by four set-based statements;
//  - the document query of one 3-item document in its original text and in the form the walk runs;
//  - reopening the program's own "Sem Indexar" list, which is what the refresh costs in the window when
//    the operator listed with the plain search.
// Each run indexes documents not indexed before, so runs never repeat work, and every index written is
// checked against the rows its documents' items give. The statement-by-statement walk, ours and the
// floor run in turn, three times each; the medians and their ratios are printed at the end.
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
#include "indexing/valoresitem.h"
#include "printing/querytexts.h"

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
    db::Transaction tr{banco, db::Transaction::Kind::ReadOnly};
    db::Transaction trFD{FDConnection1, db::Transaction::Kind::ReadOnly};
    db::DataSet lista{tr};
    db::DataSet FDQuery1{trFD};
    db::DataSet FDQuery2{trFD};
    db::DataSet FDQuery3{trFD};
    // The list as the walk of one statement at a time had it: in a read-write transaction that the
    // executor committed retaining its context.
    db::Transaction trUmPorUm{banco, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet listaUmPorUm{trUmPorUm};

    Ambiente() {
        const db::ConnectionParams p{benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
        banco.configure(p);
        FDConnection1.configure(p);
        browser::configurarListaDocumentos(lista);
        browser::configurarListaDocumentos(listaUmPorUm);
        indexing::configurarListasIndices(FDQuery1, FDQuery2, FDQuery3);
        FDQuery1.open();
        // A small database (CI's) shares what it has among every run of the three variants.
        db::DataSet d(tr);
        d.setSql(
            QStringLiteral("select count(*) from tb_nfvenda v where v.index_zr = 0 and (select count(*) from "
                           "tb_nfv_item i where i.id_nfvenda = v.id_nfvenda) = 3"));
        d.open();
        porVez = static_cast<int>(std::clamp<qint64>(d.asInteger(0, 0) / (3 * kRodadas), 1, kDocumentos));
    }

    int porVez = kDocumentos;

    // The newest documents of exactly three items that no index holds yet, `porVez` of them.
    QStringList proximosDocumentos() {
        db::DataSet d(tr);
        d.setSql(QStringLiteral("select first %1 v.id_nfvenda from tb_nfvenda v where v.index_zr = 0 and (select "
                                "count(*) from tb_nfv_item i where i.id_nfvenda = v.id_nfvenda) = 3 order by "
                                "v.id_nfvenda desc")
                     .arg(porVez));
        d.open();
        QStringList ids;
        for (int r = 0; r < d.rowCount(); ++r) ids.append(QString::number(d.asInteger(r, 0)));
        return ids;
    }

    // The list as "Sem Indexar" shows it, narrowed to these documents.
    static void listar(db::DataSet& l, const QStringList& ids) {
        l.close();
        l.setSql(QStringLiteral("select first 100 * from view_lista_nf_venda where 1=1 and index_zr = 0 and "
                                "id_nfvenda in (%1) order by id_Nfvenda desc")
                     .arg(ids.join(QLatin1Char(','))));
        l.open();
    }

    // The rows of a query, each as its values joined.
    QStringList linhas(const QString& sql) {
        db::Transaction t(FDConnection1, db::Transaction::Kind::ReadOnly);
        db::DataSet d(t);
        d.setSql(sql);
        d.setCommitAfterOpen(true);
        d.open();
        QStringList out;
        for (int r = 0; r < d.rowCount(); ++r) {
            QStringList valores;
            for (int col = 0; col < d.fieldCount(); ++col) valores.append(d.asString(r, col));
            out.append(valores.join(QLatin1Char('|')));
        }
        return out;
    }

    // Whether index `indice` holds exactly the rows that the items of these documents give (quantity and
    // unit price at the database's two places, the total their product) and flags them all.
    bool conferir(qint64 indice, const QStringList& ids) {
        const QString documentos = ids.join(QLatin1Char(','));
        const QStringList escritas = linhas(
            QStringLiteral("select id_identificador, qt, vlr_unit, totalprodutos from xx_tb_index_zr_filha where "
                           "id_pai = %1 order by 1, 2, 3, 4")
                .arg(indice));
        const QStringList esperadas = linhas(
            QStringLiteral("select id_identificador, q, u, cast(q * u as numeric(18,2)) from (select id_identificador, "
                           "cast(qtd_item as numeric(18,2)) q, cast((vlr_total + vlr_frete + vlr_seguro + vlr_despesa "
                           "- vlr_desc) / qtd_item as numeric(18,2)) u from tb_nfv_item where qtd_item <> 0 and "
                           "id_nfvenda in (%1)) order by 1, 2, 3, 4")
                .arg(documentos));
        const QStringList marcados =
            linhas(QStringLiteral("select count(*) from tb_nfvenda where index_zr = 1 and id_nfvenda in (%1)")
                       .arg(documentos));
        return !escritas.isEmpty() && escritas == esperadas && marcados == QStringList{QString::number(ids.size())};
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
std::vector<double> g_umPorUm;
std::vector<double> g_umPorUmSemAtualizacao;
std::vector<double> g_piso;
int g_conferidos = 0;
int g_divergentes = 0;

// The executor as it was: the statement in a transaction of its own, committed, then the main
// transaction committed retaining its context.
void scriptUmPorUm(db::Connection& segunda, db::Transaction& principal, const QString& sql) {
    {
        db::Transaction propria(segunda, db::Transaction::Kind::ReadCommittedNoWait);
        db::Statement s(propria);
        s.setSql(sql);
        s.execute();
        s.release();
        propria.commit();
    }
    principal.commitRetaining();
}

// The walk as the program ran it before one transaction held the whole index: every statement committed
// on its own. The same documents, rows, amounts and flags; the time of the refresh apart.
struct UmPorUm {
    qint64 indice = 0;
    int tomados = 0;
    double atualizacao = 0;
};

UmPorUm indexarUmPorUm(Ambiente& a, const QString& descricao) {
    db::DataSet& lista = a.listaUmPorUm;
    const int colId = lista.requireField(QStringLiteral("ID_NFVENDA"));
    const int colFim = lista.requireField(QStringLiteral("FIM"));
    const int colMarcado = lista.requireField(QStringLiteral("MARCADO"));
    db::Transaction trabalho(a.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::Statement insercao(trabalho);
    db::Transaction leitura(a.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::DataSet documento(leitura);
    documento.setSql(indexing::textoDocumento());
    documento.setCommitAfterOpen(true);
    UmPorUm res;
    for (int r = 0; r < lista.rowCount(); ++r) {
        lista.setCurrentRow(r);
        if (!indexing::linhaTomada(lista.asString(r, colFim), lista.asInteger(r, colMarcado),
                                   indexing::kFiltroSemIndexar))
            continue;
        ++res.tomados;
        const qint64 id = lista.asInteger(r, colId);
        if (res.indice == 0) {
            insercao.setSql(QString::fromLatin1(indexing::kSqlInsereIndice));
            insercao.setParam(QStringLiteral("descricao"), descricao);
            insercao.execute();
            trabalho.commit();
            res.indice = insercao.returned(QStringLiteral("ID")).toLongLong();
            insercao.setSql(QString::fromLatin1(indexing::kSqlInsereItem));
            insercao.clearParams();
            insercao.setParam(QStringLiteral("codigo"), res.indice);
        }
        documento.close();
        documento.setParam(QStringLiteral("codigo"), id);
        documento.open();
        const int produto = documento.requireField(QStringLiteral("ID_IDENTIFICADOR"));
        for (int i = 0; i < documento.rowCount(); ++i) {
            const auto money = [&](const char* campo) {
                return documento.asMoney(i, documento.requireField(QString::fromLatin1(campo)));
            };
            const std::optional<indexing::ValoresIndice> v =
                indexing::valoresIndice({money("QTD_ITEM"), money("VLR_TOTAL"), money("VLR_FRETE"), money("VLR_SEGURO"),
                                         money("VLR_DESPESA"), money("VLR_DESC")});
            if (!v) continue;
            insercao.setParam(QStringLiteral("ident"),
                              documento.isNull(i, produto) ? QVariant() : QVariant(documento.asInteger(i, produto)));
            insercao.setParam(QStringLiteral("qt"), v->qt);
            insercao.setParam(QStringLiteral("unit"), v->vlrUnit);
            insercao.setParam(QStringLiteral("totalprod"), v->total);
            insercao.execute();
            trabalho.commit();
            scriptUmPorUm(a.FDConnection1, a.trUmPorUm,
                          QLatin1String(indexing::kSqlRecalculaTotais) + QString::number(res.indice));
        }
        scriptUmPorUm(a.FDConnection1, a.trUmPorUm, QLatin1String(indexing::kSqlMarcaIndexado) + QString::number(id));
    }
    QElapsedTimer t;
    t.start();
    lista.close();
    lista.open();
    a.FDQuery1.close();
    a.FDQuery1.open();
    res.atualizacao = ms(t);
    return res;
}

void conferir(benchmark::State& state, Ambiente& a, qint64 indice, const QStringList& ids) {
    ++g_conferidos;
    if (a.conferir(indice, ids)) return;
    ++g_divergentes;
    state.SkipWithError("the index does not hold the rows its documents' items give");
}

void BM_IndexarUmPorUm(benchmark::State& state) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList ids = a.proximosDocumentos();
        if (ids.isEmpty()) {
            state.SkipWithError("no document left to index");
            break;
        }
        Ambiente::listar(a.listaUmPorUm, ids);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const UmPorUm r = indexarUmPorUm(a, QStringLiteral("Bench um por um"));
        const double total = ms(t);
        state.PauseTiming();
        if (r.tomados != ids.size()) state.SkipWithError("the list did not hold the documents to index");
        g_umPorUm.push_back(total);
        g_umPorUmSemAtualizacao.push_back(total - r.atualizacao);
        conferir(state, a, r.indice, ids);
        state.ResumeTiming();
    }
}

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
        Ambiente::listar(a.lista, ids);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const indexing::ResultadoIndexacao r = indexing::indexar({a.FDConnection1, a.lista, a.FDQuery1},
                                                                 QStringLiteral("Bench"), indexing::kFiltroSemIndexar);
        const double total = ms(t);
        state.PauseTiming();
        if (r.tomados != documentos || r.fim != indexing::FimIndexacao::Indexado)
            state.SkipWithError("the list did not hold the documents to index");
        conferir(state, a, r.indice, ids);
        g_nosso.push_back(total);
        g_nossoSemAtualizacao.push_back(total - r.tempos.atualizacao);
        soma.indice += r.tempos.indice;
        soma.documentos += r.tempos.documentos;
        soma.insercoes += r.tempos.insercoes;
        soma.recalculos += r.tempos.recalculos;
        soma.marcacoes += r.tempos.marcacoes;
        soma.confirmacao += r.tempos.confirmacao;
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
    state.counters["commit_ms"] = soma.confirmacao / n;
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
    q.setSql(state.range(0) ? indexing::textoDocumento() : QString::fromLatin1(printing::kSqlNfSaida));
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
    // The walk of one statement at a time, ours and the floor in turn, so a machine that slows down
    // meanwhile weighs on all three.
    for (int r = 1; r <= kRodadas; ++r) {
        benchmark::RegisterBenchmark(
            QStringLiteral("indexing/indexar_100_docs_statement_by_statement/round:%1").arg(r).toStdString().c_str(),
            BM_IndexarUmPorUm)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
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

    if (!g_nosso.empty() && !g_piso.empty() && !g_umPorUm.empty()) {
        const double nosso = mediana(g_nosso);
        const double semAtualizacao = mediana(g_nossoSemAtualizacao);
        const double umPorUm = mediana(g_umPorUm);
        const double umPorUmSemAtualizacao = mediana(g_umPorUmSemAtualizacao);
        const double piso = mediana(g_piso);
        printf(
            "Indexar over %d documents, medians: one transaction %.0f ms in all, %.0f ms without the refresh; "
            "statement by statement %.0f ms, %.0f ms without the refresh; set-based floor %.0f ms\n"
            "One transaction against statement by statement: %.2f in all, %.2f without the refresh (goal 0.3); "
            "against the floor: %.1fx without the refresh\n"
            "Indexes checked against their documents' items: %d, differing: %d\n",
            ambiente().porVez, nosso, semAtualizacao, umPorUm, umPorUmSemAtualizacao, piso,
            umPorUm > 0 ? nosso / umPorUm : 0.0,
            umPorUmSemAtualizacao > 0 ? semAtualizacao / umPorUmSemAtualizacao : 0.0,
            piso > 0 ? semAtualizacao / piso : 0.0, g_conferidos, g_divergentes);
    }
    return 0;
}
