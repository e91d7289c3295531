#pragma once

#include "report/page.h"

#include <QStringList>
#include <utility>

namespace report {

struct PrintOptions {
    QString printer = QStringLiteral("Default");
    bool showDialog = true;
    bool modal = true;
};

struct Variable {
    QString name;
    QString value;  // an expression
};

// Everything a template file holds. Loading a file replaces all of it.
struct ReportTemplate {
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<Variable> variables;
    QStringList dataSetNames;
    PrintOptions printOptions;
    bool dotMatrixReport = false;
    // Objects of kinds the engine does not print (charts, cross-tabs, rich text...): name and class.
    std::vector<std::pair<QString, QString>> skippedObjects;
    // What the reader left out or cut from the objects it keeps (a script, a handler, a spacing, a row
    // count past the limit), each a short text that names the object.
    QStringList readerNotes;

    void clear() { *this = ReportTemplate(); }
};

}  // namespace report
