#pragma once

#include "report/datasource.h"
#include "report/preparedpages.h"
#include "report/reporttemplate.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <memory>

namespace report {

// Turns a template and its data sets into prepared pages: bands in print order, rows of the data
// bands, groups, stretching, page breaks and the page footer on every sheet.
class LayoutEngine {
public:
    LayoutEngine(const ReportTemplate& tmpl, const QHash<QString, DataSource*>& sources, const QLocale& locale);
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Names of the registered data sets the template reads, in the order first met.
    QStringList usedDataSets() const;

    PreparedPages run();
    // Expression errors met while preparing and objects not printed, each once.
    QStringList messages() const;
    // The messages and, with them, whatever else the preparation skipped or could not read (a field
    // the data set lacks), each once, in the order met.
    QStringList diagnostics() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report
