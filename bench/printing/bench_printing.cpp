// Printing on a large database (VESTREL_BENCH_DB; bench/run.sh generates one):
//  - one document of 3 items and one of 200 items printed to PDF, split into the time of each query
//    and Vestrel's own time (template load, preparation, PDF);
//  - the automatic pass over the 100 newest documents, printing to PDF, split into list reopening,
//    status writes and printing.
// Times are reported as counters in milliseconds per iteration.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "printing/querytexts.h"
#include "printing/saidarelatorio.h"
#include "report/pdfoutput.h"
#include "report/report.h"

namespace {

QString benchDatabase() {
    const char* p = std::getenv("VESTREL_BENCH_DB");
    return p ? QString::fromLocal8Bit(p) : QString();
}

QString relDir() { return QStringLiteral(VESTREL_REL_DIR); }

double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Prints into a PDF file and keeps the time it took.
class SaidaPdf : public printing::SaidaRelatorio {
public:
    explicit SaidaPdf(QString path) : path_(std::move(path)) {}
    void visualizar(report::Report& r) override { imprimir(r); }
    void imprimir(report::Report& r) override {
        QElapsedTimer t;
        t.start();
        r.prepare();
        report::PdfOutput pdf(path_);
        r.print(pdf);
        gasto += ms(t);
        ++paginas;
    }
    double gasto = 0;
    int paginas = 0;

private:
    QString path_;
};

struct Ambiente {
    QTemporaryDir pasta;
    db::IniFile ini{pasta.filePath(QStringLiteral("norvo.ini"))};
    db::Connection banco;
    db::Transaction tr{banco, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista{tr};
    printing::DadosRelatorio dados{tr};
    report::Report relatorio;
    SaidaPdf saida{pasta.filePath(QStringLiteral("doc.pdf"))};
    printing::Impressao impressao{{ini, lista, dados, relatorio, tr, saida, relDir(), [] { return false; }}};

    Ambiente() {
        banco.configure({benchDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}});
        ini.writeString(QStringLiteral("Config"), QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
        ini.writeString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("NORMAL"));
        dados.registrar(relatorio);
        dados.qryConcatClientes.open();
        dados.qryProdutos.open();
        lista.setSql(QString::fromLatin1(browser::kBaseListaDocumentos));
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

// The dispatcher's steps for one sales document, each timed: what the database costs and what is ours.
void BM_ImprimirDocumento(benchmark::State& state) {
    Ambiente& a = ambiente();
    const qint64 id = static_cast<qint64>(state.range(0));
    double clientes = 0, documento = 0, pagamentos = 0, carga = 0, preparo = 0, pdf = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        a.dados.qryConcatClientes.close();
        a.dados.qryConcatClientes.open();
        clientes += ms(t);

        t.start();
        a.dados.qryNfSaida.close();
        a.dados.qryNfSaida.setSql(printing::textoConsulta(printing::ConsultaDocumento::NfSaida));
        a.dados.qryNfSaida.setParam(QStringLiteral("codigo"), id);
        a.dados.qryNfSaida.setAfterOpen({});
        a.dados.qryNfSaida.open();
        documento += ms(t);
        t.start();
        a.dados.qryNfSaidaAfterOpen(a.dados.qryNfSaida);
        pagamentos += ms(t);

        t.start();
        a.relatorio.loadFromFile(relDir() + QStringLiteral("/nfSaidaGrande.fr3"));
        carga += ms(t);
        t.start();
        a.relatorio.prepare();
        preparo += ms(t);
        t.start();
        report::PdfOutput out(a.pasta.filePath(QStringLiteral("bench.pdf")));
        a.relatorio.print(out);
        pdf += ms(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = a.dados.qryNfSaida.rowCount();
    state.counters["pages"] = static_cast<double>(a.relatorio.preparedPages().size());
    state.counters["db_clients_ms"] = clientes / n;
    state.counters["db_document_ms"] = documento / n;
    state.counters["db_payments_ms"] = pagamentos / n;
    state.counters["own_load_ms"] = carga / n;
    state.counters["own_prepare_ms"] = preparo / n;
    state.counters["own_pdf_ms"] = pdf / n;
    a.dados.qryNfSaida.setAfterOpen([&a](db::DataSet& ds) { a.dados.qryNfSaidaAfterOpen(ds); });
}

// The same document through the original query text, whose receivable summary scans every receivable.
void BM_ConsultaOriginal(benchmark::State& state) {
    Ambiente& a = ambiente();
    db::DataSet q(a.tr);
    q.setSql(state.range(1) ? printing::textoConsulta(printing::ConsultaDocumento::NfSaida)
                            : QString::fromLatin1(printing::kSqlNfSaida));
    q.setParam(QStringLiteral("codigo"), static_cast<qint64>(state.range(0)));
    for (auto _ : state) {
        q.reopen();
        benchmark::DoNotOptimize(q.rowCount());
    }
    state.SetLabel(state.range(1) ? "driven from the links" : "original text");
}

// Marks the newest documents not printed, then runs one automatic pass.
void BM_PassagemAutomatica(benchmark::State& state) {
    Ambiente& a = ambiente();
    double reabrir = 0, imprimir = 0, total = 0;
    QElapsedTimer reabertura;
    QObject::connect(&a.lista, &db::DataSet::closed, [&] { reabertura.start(); });
    QObject::connect(&a.lista, &db::DataSet::opened, [&] {
        if (reabertura.isValid()) reabrir += ms(reabertura);
    });
    int impressos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::Statement s(a.tr);
        s.setSql(QStringLiteral("update tb_nfvenda set statusimp = 0 where id_nfvenda in (select first %1 id_nfvenda from "
                                "tb_nfvenda order by id_nfvenda desc)").arg(state.range(0)));
        s.execute();
        s.setSql(QStringLiteral("update tb_pedido_venda set statusimp = 0 where id_pedido in (select first %1 id_pedido from "
                                "tb_pedido_venda order by id_pedido desc)").arg(state.range(0)));
        s.execute();
        a.tr.commitRetaining();
        a.saida.gasto = 0;
        a.saida.paginas = 0;
        reabrir = 0;
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        a.impressao.Timer1Timer();
        total += ms(t);
        imprimir += a.saida.gasto;
        impressos = a.saida.paginas;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["printed"] = impressos;
    state.counters["list_reopen_ms"] = reabrir / n;
    state.counters["print_ms"] = imprimir / n;
    state.counters["status_and_queries_ms"] = (total - reabrir - imprimir) / n;
}

}  // namespace

int main(int argc, char** argv) {
    // Preparation measures text, which needs a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (benchDatabase().isEmpty()) {
        fprintf(stderr, "Set VESTREL_BENCH_DB to the database to measure (bench/run.sh does).\n");
        return 2;
    }
    // Document 1001 has 3 items and 1000 has 200 on the generated database; the fixture has neither,
    // and then the queries simply find one empty document.
    benchmark::RegisterBenchmark("print/document_to_pdf", BM_ImprimirDocumento)->Arg(1001)->Arg(1000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/sales_query", BM_ConsultaOriginal)
        ->Args({1001, 0})->Args({1001, 1})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/automatic_pass", BM_PassagemAutomatica)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
