#pragma once

#include "report/inheritance.h"
#include "report/reporttemplate.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads the ".fr3" XML subset into a template. Unknown elements and attributes are skipped; a document
// that is not well-formed XML raises report::Error naming `sourceName` and the line. An inherited
// template reads its parents from the same folder (readFile) or through `parents` (readData).
class TemplateReader {
public:
    static ReportTemplate readFile(const QString& path);
    static ReportTemplate readData(const QByteArray& xml, const QString& sourceName, const ParentLoader& parents = {});
};

}  // namespace report
