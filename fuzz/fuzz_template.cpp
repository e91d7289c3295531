// Feeds arbitrary bytes to the template reader, and prepares whatever it accepts against a small data
// set: a damaged template must give an error or a report, never a crash or a hang.
#include "report/error.h"
#include "report/memorydatasource.h"
#include "report/reader.h"
#include "report/report.h"

#include <QGuiApplication>
#include <cstdint>

namespace {

report::MemoryDataSource* rows() {
    static report::MemoryDataSource* ds = [] {
        auto* s = new report::MemoryDataSource({"ID_NFVENDA", "NF_NUMERO", "PROD_SERV", "VLR_TOTAL"},
                                               QLocale(QLocale::Portuguese, QLocale::Brazil));
        for (int i = 0; i < 6; ++i) s->addRow({qint64(1 + i / 3), qint64(0), QString("Item %1").arg(i), 1.5 * i});
        return s;
    }();
    return ds;
}

// Preparing is linear in the rows asked for; keep each input's work small so the fuzzer explores.
bool smallEnough(const report::ReportTemplate& t) {
    int bands = 0;
    for (const auto& p : t.pages) {
        for (const auto& b : p->bands) {
            if (b->rowCount > 20 || ++bands > 60) return false;
            if (b->height < 0.5 && b->isDataBand()) return false;
        }
    }
    return t.pages.size() <= 4;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    report::ReportTemplate t;
    try {
        t = report::TemplateReader::readData(xml, QStringLiteral("fuzz.fr3"));
    } catch (const report::Error&) {
        return 0;
    }
    if (!smallEnough(t)) return 0;
    report::Report r;
    r.registerDataSource("ds", rows());
    // Round-trip through a file is not needed: hand the parsed template to a report directly.
    r.loadFromData(xml, QStringLiteral("fuzz.fr3"));
    r.prepare();
    return 0;
}
