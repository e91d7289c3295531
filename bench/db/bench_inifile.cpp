// The settings store on a large settings file (50 MB by default, VESTREL_BENCH_INI_MB to change it): a
// long section of keys nobody reads between Norvo's section and the program's own at the end.
// Each benchmark times its floor and Vestrel's figure alternately in every iteration and reports both
// as counters with their ratio:
//   start - the reads and the unchanged write of a start, on a new store; floor: reading the file's
//           bytes once, the least any reader of the file must do;
//   print - the fourteen reads of the print dispatcher, on a store that has read the file before;
//           floor: fourteen looks at the file's status, the least that sees another program's change;
//   write - one changed value written; floor: the same bytes written through QSaveFile.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "db/inifile.h"
#include "smoke.h"

namespace {

const QString kConfig = QStringLiteral("Config");

const char* const kPrintKeys[] = {"ZR_MOD_Pedido",    "ZR_DUPLICA_PAGINA_PEDIDO",
                                  "ZR_MOD_TEL_CONT",  "ZR_MOSTTOTNFF",
                                  "ZR_MOSAPTOTAL",    "modorc",
                                  "leftmargin",       "rightmargin",
                                  "MAT_LEFT_MARGIN",  "MAT_RIGHT_MARGIN",
                                  "MAT_TOP_MARGIN",   "MAT_BOTTOM_MARGIN",
                                  "MAT_PAPER_HEIGHT", "MAT_FONT_SIZE"};

struct LargeFile {
    QTemporaryDir dir;
    QString path;

    LargeFile() : path(dir.filePath(QStringLiteral("norvo.ini"))) {
        const char* mb = std::getenv("VESTREL_BENCH_INI_MB");
        const qsizetype size = qsizetype(mb ? std::atoi(mb) : 50) * 1024 * 1024;
        QByteArray text = "[FB]\r\nDatabase=/dados/norvo.fdb\r\nUser=SYSDBA\r\nPassword=segredo\r\n\r\n[Historico]\r\n";
        for (int i = 0; text.size() < size; ++i)
            text += "registro" + QByteArray::number(i) + "=Pedido impresso por Jo\xE3o na esta\xE7\xE3o 3\r\n";
        text += "\r\n[Config]\r\nfiltro_index=0\r\nImp=0\r\nImpSelecao=0\r\n";
        for (const char* key : kPrintKeys) text += QByteArray(key) + "=10\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
        file.close();
        // Older than a tick of the file system's clock, as a settings file is between two starts.
        QThread::msleep(2500);
    }
};

LargeFile& largeFile() {
    static LargeFile file;
    return file;
}

double elapsedMs(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void report(benchmark::State& state, double floorMs, double oursMs) {
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floorMs / n;
    state.counters["vestrel_ms"] = oursMs / n;
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

void BM_Start(benchmark::State& state) {
    const LargeFile& f = largeFile();
    double floorMs = 0, oursMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(file.readAll().size());
        floorMs += elapsedMs(t);

        t.restart();
        db::IniFile ini(f.path);
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("FB"), QStringLiteral("Database"), {}));
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("FB"), QStringLiteral("User"), {}));
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("FB"), QStringLiteral("Password"), {}));
        ini.writeInteger(kConfig, QStringLiteral("filtro_index"),
                         ini.readString(kConfig, QStringLiteral("filtro_index"), {}).toLongLong());
        benchmark::DoNotOptimize(ini.readBool(kConfig, QStringLiteral("Imp"), false));
        benchmark::DoNotOptimize(ini.readBool(kConfig, QStringLiteral("ImpSelecao"), false));
        oursMs += elapsedMs(t);
    }
    report(state, floorMs, oursMs);
}

void BM_Print(benchmark::State& state) {
    const LargeFile& f = largeFile();
    db::IniFile ini(f.path);
    benchmark::DoNotOptimize(ini.readString(kConfig, QStringLiteral("modorc"), {}));
    const QByteArray name = QFile::encodeName(f.path);
    double floorMs = 0, oursMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (std::size_t i = 0; i < std::size(kPrintKeys); ++i) {
            struct stat st {};
            benchmark::DoNotOptimize(::stat(name.constData(), &st));
        }
        floorMs += elapsedMs(t);

        t.restart();
        for (const char* key : kPrintKeys) benchmark::DoNotOptimize(ini.readString(kConfig, QLatin1String(key), {}));
        oursMs += elapsedMs(t);
    }
    report(state, floorMs, oursMs);
}

void BM_Write(benchmark::State& state) {
    const LargeFile& f = largeFile();
    db::IniFile ini(f.path);
    QFile source(f.path);
    if (!source.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = source.readAll();
    const QString copy = QDir(f.dir.path()).filePath(QStringLiteral("copia.ini"));
    double floorMs = 0, oursMs = 0;
    int value = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QSaveFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) std::abort();
        floorMs += elapsedMs(t);

        t.restart();
        ini.writeInteger(kConfig, QStringLiteral("MAT_FONT_SIZE"), 8 + (++value % 2));
        oursMs += elapsedMs(t);
    }
    report(state, floorMs, oursMs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("ini/start", BM_Start)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::RegisterBenchmark("ini/print", BM_Print)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::RegisterBenchmark("ini/write", BM_Write)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<0, 3>);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
