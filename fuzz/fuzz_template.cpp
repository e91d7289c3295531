// Feeds arbitrary bytes to the template reader, and prepares whatever it accepts against a small data
// set: a damaged template must give an error or a report, never a crash or a hang.
#include "report/error.h"
#include "report/layoutengine.h"
#include "report/memorydatasource.h"
#include "report/painter.h"
#include "report/reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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

// The parents an inherited input may name: a small template kept here, or the input itself (a loop).
const char* kParent = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.4.1">
  <TfrxReportPage Name="Page1" PaperWidth="80" PaperHeight="100" LeftMargin="2" RightMargin="2" TopMargin="2" BottomMargin="2">
    <TfrxReportTitle Name="Titulo" Left="0" Top="0" Width="280" Height="20">
      <TfrxMemoView Name="Loja" Left="0" Top="0" Width="200" Height="18" AllowHTMLTags="True" Text="&lt;b&gt;Loja&lt;/b&gt;"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Left="0" Top="40" Width="280" Height="20" DataSet="ds" DataSetName="ds">
      <TfrxMemoView Name="Item" Left="0" Top="0" Width="200" Height="18" Text="[ds.&#34;PROD_SERV&#34;]"/>
      <TfrxBarCodeView Name="Barra" Left="200" Top="0" Width="80" Height="18" BarType="bcCode128" DataSet="ds" DataField="PROD_SERV"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const report::ParentLoader parents = [&xml](const QString& name) -> std::optional<QByteArray> {
        if (name.compare(QLatin1String("base.fr3"), Qt::CaseInsensitive) == 0) return QByteArray(kParent);
        if (name.compare(QLatin1String("fuzz.fr3"), Qt::CaseInsensitive) == 0) return xml;
        return std::nullopt;
    };
    report::ReportTemplate t;
    try {
        t = report::TemplateReader::readData(xml, QStringLiteral("fuzz.fr3"), parents);
    } catch (const report::Error&) {
        return 0;
    }
    if (!smallEnough(t)) return 0;
    const QHash<QString, report::DataSource*> sources{{QStringLiteral("ds"), rows()}};
    report::LayoutEngine engine(t, sources, QLocale(QLocale::Portuguese, QLocale::Brazil));
    report::PreparedPages pages;
    try {
        pages = engine.run();
    } catch (const report::Error&) {
        return 0;  // a bound that no real template reaches
    }
    // Painted small: barcodes, style tags, pictures and frames go through the painter too.
    QImage image(60, 80, QImage::Format_RGB32);
    for (size_t i = 0; i < pages.size() && i < 3; ++i) {
        image.fill(Qt::white);
        QPainter painter(&image);
        report::paintPageScaled(painter, pages[i], 0.15);
    }
    return 0;
}
