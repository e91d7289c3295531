/*
 * Builds what the report tests feed in and reads back what they get out. This covers template XML
 * with one report page, template files loaded into reports set to pt_BR, rows shaped like the
 * sales query, and the texts of prepared pages in order.
 */
#include "helpers.h"

#include <QDate>
#include <QFile>

namespace testing_report {

QString reportXml(const QString& pageContent, const QString& pageAttributes, const QString& rootContent,
                  const QString& rootAttributes) {
    // %1 to %4 take, in order, the root attributes, the root content, the page attributes and the
    // page content.
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport Version="6.4.1" %1>
  %2
  <TfrxDataPage Name="Data" Height="1000" Width="1000"/>
  <TfrxReportPage Name="Page1" %3>
%4
  </TfrxReportPage>
</TfrxReport>
)")
        .arg(rootAttributes, rootContent, pageAttributes, pageContent);
}

TemplateFiles::TemplateFiles() = default;

QString TemplateFiles::write(const QString& fileName, const QByteArray& content) {
    QFile f(path(fileName));
    // If the file cannot be opened, nothing is written, but its path is still returned.
    if (f.open(QIODevice::WriteOnly)) f.write(content);
    return f.fileName();
}

QString TemplateFiles::path(const QString& fileName) const {
    return dir_.filePath(fileName);
}

std::unique_ptr<report::Report> TemplateFiles::load(const QString& xml) {
    auto r = std::make_unique<report::Report>();
    r->setLocale(brazil());
    // The counter gives each template its own name (t1.fr3, t2.fr3, ...), so loading another
    // template leaves the earlier files in place.
    r->loadFromFile(write(QStringLiteral("t%1.fr3").arg(++counter_), xml.toUtf8()));
    return r;
}

std::unique_ptr<report::MemoryDataSource> documentRows(const QList<int>& itemsPerDocument) {
    auto src = std::make_unique<report::MemoryDataSource>(
        QStringList{"ID_NFVENDA", "NF_NUMERO", "NOME", "PROD_SERV", "QTD_ITEM", "VLR_TOTAL", "DT_EMISSAO"}, brazil());
    // The counter is incremented before each document, so identifiers start at 101. Item i of a
    // document has quantity i and total 10.5 × i.
    int id = 100;
    for (int items : itemsPerDocument) {
        ++id;
        for (int i = 1; i <= items; ++i)
            src->addRow({qint64(id), qint64(0), QStringLiteral("Cliente %1").arg(id),
                         QStringLiteral("Item %1-%2").arg(id).arg(i), 1.0 * i, 10.5 * i, QDate(2023, 12, 14)});
    }
    return src;
}

QStringList texts(const report::PreparedPage& page) {
    QStringList out;
    for (const auto* t : page.texts()) out << t->text;
    return out;
}

QStringList allTexts(const report::PreparedPages& pages) {
    QStringList out;
    for (const auto& p : pages) out << texts(p);
    return out;
}

int pageOf(const report::PreparedPages& pages, const QString& text) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].findText(text)) return int(i);
    return -1;
}

}  // namespace testing_report
