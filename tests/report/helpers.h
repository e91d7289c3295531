#pragma once

#include "report/memorydatasource.h"
#include "report/report.h"

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

namespace testing_report {

inline QLocale brazil() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// A template with one page of the given attributes and content.
QString reportXml(const QString& pageContent, const QString& pageAttributes = QString(),
                  const QString& rootContent = QString(), const QString& rootAttributes = QString());

// Writes templates into a temporary folder and loads them into a report that reads pt_BR.
class TemplateFiles {
public:
    TemplateFiles();
    QString write(const QString& fileName, const QByteArray& content);
    QString path(const QString& fileName) const;
    std::unique_ptr<report::Report> load(const QString& xml);

private:
    QTemporaryDir dir_;
    int counter_ = 0;
};

// Item rows of one or more documents, shaped like the program's sales query (header repeated per item).
std::unique_ptr<report::MemoryDataSource> documentRows(const QList<int>& itemsPerDocument);

QStringList texts(const report::PreparedPage& page);
QStringList allTexts(const report::PreparedPages& pages);
int pageOf(const report::PreparedPages& pages, const QString& text);  // -1 when absent

}  // namespace testing_report
