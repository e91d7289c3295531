// A sales document of 1,000 items through the built-in layout: prepared and written to PDF, beside the
// floor of the same texts painted straight into a PDF with QPainter, in the same run.
#include "report/memorydatasource.h"
#include "report/painter.h"
#include "report/pdfoutput.h"
#include "report/report.h"
#include "report/textmetrics.h"
#include "smoke.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <ctime>

namespace {

// Every benchmark prepares this many item rows, so the page and text counters it reports grow with
// this value.
constexpr int kItems = 1000;
// Both data sources and the report take this locale, so dates and decimals in the prepared texts
// come out in Brazilian form.
const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

// Builds the data once and hands out reports bound to it. The reports hold pointers to items and
// shop, so the fixture must outlive them, which the static in fixture() provides.
struct Fixture {
    // The column order here must match the value order in each addRow below: twenty names and
    // twenty values.
    report::MemoryDataSource items{
        {"ID_NFVENDA", "NF_NUMERO",          "NF_MODELO", "DT_EMISSAO", "NOME1",    "DT_VENCTO", "DESCRICAO2",
         "DESCONTO",   "VLR_TOTALNOTAJUROS", "nomeCLi",   "cgc",        "residcli", "celcli",    "endcliente",
         "cidcliente", "ID_IDENTIFICADOR",   "PROD_SERV", "QTD_ITEM",   "VLR_UNIT", "VLR_TOTAL"},
        kBrazil};
    report::MemoryDataSource shop{{"NOME", "ENDERECO", "CIDADE", "COMERCIAL", "CELULAR", "CONTEUDO"}, kBrazil};
    // Each benchmark writes its PDFs into this temporary folder under its own file name,
    // overwriting that file on every iteration.
    QTemporaryDir dir;

    Fixture() {
        // Every row repeats the same invoice header. Only the identifier, product text, quantity
        // and unit price vary with i, and the total is quantity times price: for i = 8 the row has
        // M11, quantity 2 and unit price 20.34, so the total is 40.68.
        for (int i = 1; i <= kItems; ++i)
            items.addRow({qint64(90210),
                          qint64(0),
                          QString("55"),
                          QDate(2023, 12, 14),
                          QString("Carlos Vendedor"),
                          QDate(2024, 1, 14),
                          QString("30/60/90 dias"),
                          12.5,
                          123456.78,
                          QString("Maria das Dores Albuquerque"),
                          QString("123.456.789-09"),
                          QString("(11) 3333-4444"),
                          QString("(11) 99999-0000"),
                          QString("Rua das Flores, 10 - Jardim América"),
                          QString("Campinas - SP"),
                          qint64(100000 + i),
                          QString("Parafuso sextavado aço inox M%1 x 40 mm (cento)").arg(i % 24 + 3),
                          1.0 + i % 7,
                          12.34 + i % 100,
                          (1.0 + i % 7) * (12.34 + i % 100)});
        // One row only, holding the emitter's details that the template reads under the name
        // fRelDbEmitente.
        shop.addRow({QString("Ferragens Bela Vista"), QString("Av. Brasil, 100 - Centro"), QString("Campinas - SP"),
                     QString("(19)32221111"), QString("(19)988887777"), QString("Obrigado pela preferência!")});
    }

    // Each call gives a fresh report over the same shared data, so no benchmark sees another's
    // prepared pages. The template is read from the source tree.
    std::unique_ptr<report::Report> report() {
        auto r = std::make_unique<report::Report>();
        r->setLocale(kBrazil);
        r->registerDataSource("fRelNfSaida", &items);
        r->registerDataSource("fRelDbEmitente", &shop);
        r->loadFromFile(QStringLiteral(VESTREL_SOURCE_DIR "/rel/fRelPadrao.fr3"));
        return r;
    }
};

// Built on the first call, which comes after main has created QGuiApplication, and kept until
// exit, so the 1,000 rows are filled once for all benchmarks.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Called after the timing loop, so the counters show the size of the last prepared document beside
// its time.
void setPageCounters(benchmark::State& state, size_t pages, size_t texts) {
    state.counters["pages"] = double(pages);
    state.counters["texts"] = double(texts);
}

// Sums only the text items of every page.
size_t countTexts(const report::PreparedPages& pages) {
    size_t n = 0;
    for (const auto& p : pages) n += p.texts().size();
    return n;
}

// Times preparation alone, with no output. The template is loaded outside the loop, so loading is
// not measured.
void BM_Prepare(benchmark::State& state) {
    auto r = fixture().report();
    for (auto _ : state) {
        r->prepare();
        // Keeps the prepared result observable so the call to prepare() cannot be optimised away.
        benchmark::DoNotOptimize(r->preparedPages().data());
    }
    setPageCounters(state, r->preparedPages().size(), countTexts(r->preparedPages()));
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);

// What the program does: prepare the document and write it to a PDF file.
void BM_PrepareAndPdf(benchmark::State& state) {
    auto r = fixture().report();
    const QString path = fixture().dir.filePath("engine.pdf");
    for (auto _ : state) {
        r->prepare();
        // A new PdfOutput in every iteration, so opening and finishing the file is part of each
        // measured write.
        report::PdfOutput out(path);
        out.write(r->preparedPages());
    }
    setPageCounters(state, r->preparedPages().size(), countTexts(r->preparedPages()));
}
BENCHMARK(BM_PrepareAndPdf)->Unit(benchmark::kMillisecond);

// The floor: the same texts, already placed, painted with QPainter into a QPdfWriter. No template, no
// data, no expressions, no lines or frames.
class Floor {
public:
    // Copies each text's rect, string, font and flags once, so write() measures only the painting.
    // The paper size comes from the first page, so at least one prepared page is needed.
    explicit Floor(const report::PreparedPages& prepared) {
        for (const auto& p : prepared) {
            pages_.emplace_back();
            for (const auto* t : p.texts())
                pages_.back().push_back({t->rect, t->text, t->font, report::textFlags(t->alignment, t->wordWrap)});
        }
        paper_ = prepared.front().sizeMm;
    }

    void write(const QString& path) const {
        QPdfWriter writer(path);
        // With 1,200 dots per inch and the scale below, one painter unit is 1/96 inch; a rect at x
        // = 96 starts one inch from the page edge.
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(paper_, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.scale(1200 / 96.0, 1200 / 96.0);
        for (size_t i = 0; i < pages_.size(); ++i) {
            // The writer starts with one open page, so a new one is needed before every page
            // except the first.
            if (i > 0) writer.newPage();
            for (const Text& t : pages_[i]) {
                QFont f = t.font;
                // Divides by 1200/96 = 12.5 to undo the painter's scale: a 10 pt font is set as
                // 0.8 pt.
                f.setPointSizeF(t.font.pointSizeF() * 96.0 / 1200);
                painter.setFont(f);
                painter.drawText(t.rect, t.flags, t.text);
            }
        }
        painter.end();
    }
    size_t pages() const { return pages_.size(); }

private:
    // One placed text whose flags were already worked out by textFlags, so no alignment or wrap
    // decision is left for painting time.
    struct Text {
        QRectF rect;
        QString text;
        QFont font;
        int flags;
    };
    std::vector<std::vector<Text>> pages_;
    QSizeF paper_;
};

void BM_QPainterFloor(benchmark::State& state) {
    auto r = fixture().report();
    r->prepare();
    // Prepared and copied outside the loop, so only writing the PDF is timed.
    const Floor floor(r->preparedPages());
    const QString path = fixture().dir.filePath("floor.pdf");
    for (auto _ : state) floor.write(path);
    setPageCounters(state, floor.pages(), countTexts(r->preparedPages()));
}
BENCHMARK(BM_QPainterFloor)->Unit(benchmark::kMillisecond);

// CPU time of this thread: the machine is shared, and waiting for a core is not the engine's cost.
double cpuMs() {
    // Thread CPU time from POSIX clock_gettime, turned into milliseconds: 1 s plus 500,000,000 ns
    // gives 1,500 ms.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Both in each iteration, the order alternating, so they share the machine's load and caches; the
// counters give each one's processor time per iteration, their ratio, and how ours splits into
// preparing and writing.
void BM_PrepareAndPdfBesideFloor(benchmark::State& state) {
    auto r = fixture().report();
    r->prepare();
    const Floor floor(r->preparedPages());
    const QString ours = fixture().dir.filePath("pair-engine.pdf"), theirs = fixture().dir.filePath("pair-floor.pdf");
    // Sums over all iterations. prepare, write and floorMs are CPU milliseconds; the two wall sums
    // come from the one QElapsedTimer.
    double prepare = 0, write = 0, floorMs = 0, engineWall = 0, floorWall = 0;
    bool floorFirst = false;
    QElapsedTimer wall;
    // Restarts the shared wall timer, so it must never run between the engine's wall.start() and
    // its nsecsElapsed() read.
    auto runFloor = [&] {
        wall.start();
        const double t = cpuMs();
        floor.write(theirs);
        floorMs += cpuMs() - t;
        floorWall += double(wall.nsecsElapsed()) / 1e6;
    };
    for (auto _ : state) {
        // floorFirst starts false, so the first iteration runs the engine first, the second runs
        // the floor first, and so on.
        if (floorFirst) runFloor();
        wall.start();
        double t = cpuMs();
        r->prepare();
        prepare += cpuMs() - t;
        t = cpuMs();
        report::PdfOutput out(ours);
        out.write(r->preparedPages());
        write += cpuMs() - t;
        engineWall += double(wall.nsecsElapsed()) / 1e6;
        if (!floorFirst) runFloor();
        floorFirst = !floorFirst;
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = (prepare + write) / n;
    state.counters["prepare_ms"] = prepare / n;
    state.counters["pdf_ms"] = write / n;
    state.counters["floor_ms"] = floorMs / n;
    // Above 1 when the engine spends more processor time than the floor: 300 ms against 100 ms
    // gives 3.
    state.counters["ratio"] = (prepare + write) / floorMs;
    // The same on the wall clock, waits for a shared core included.
    state.counters["wall_ratio"] = engineWall / floorWall;
    setPageCounters(state, floor.pages(), countTexts(r->preparedPages()));
}
BENCHMARK(BM_PrepareAndPdfBesideFloor)->Unit(benchmark::kMillisecond)->Apply(benchsupport::runs<20, 5>);

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already set, so the run needs no display. The
    // application exists before any benchmark, because fonts and painting need it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
