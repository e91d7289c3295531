#pragma once

#include "report/datasource.h"
#include "report/error.h"
#include "report/output.h"
#include "report/preparedpages.h"
#include "report/reporttemplate.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace report {

// One report object: a loaded template, the data sets it may read, and its last prepared pages.
class Report {
public:
    Report();

    // Replaces the whole content. A missing file leaves the report empty and is no error; a file
    // that is not a readable template throws Error naming the file and the line, and leaves it empty.
    void loadFromFile(const QString& path);
    // The same from bytes already in memory (a resource); `sourceName` stands for the file in errors.
    void loadFromData(const QByteArray& xml, const QString& sourceName);
    void clear();
    QString fileName() const { return fileName_; }
    // The name a print job carries in the printer's queue ("Pedido 2003"); the template's file name
    // until the caller names it. Every load forgets it.
    void setDocumentName(const QString& name) { documentName_ = name; }
    QString documentName() const;
    // What a saved copy is named after ("Pedido 1005 Padaria Ipê"); the document name until the caller
    // names it. Every load forgets it.
    void setFileTitle(const QString& title) { fileTitle_ = title; }
    QString fileTitle() const { return fileTitle_.isEmpty() ? documentName() : fileTitle_; }
    // The template file the last load looked for and did not find; empty when it found its file.
    QString missingFile() const { return missingFile_; }

    // Sources stay registered across loads; the engine never closes them.
    void registerDataSource(const QString& name, DataSource* source);
    void unregisterDataSource(const QString& name);

    Page* findPage(const QString& name) const;
    Object* findObject(const QString& name) const;  // pages, bands and objects
    // Throws Error("Invalid class typecast") when the object exists but is not a text object.
    TextObject* findTextObject(const QString& name) const;
    std::vector<Page*> pages() const;

    void setFontSizeOfAllTextObjects(double points);

    // A variable's value is an expression; a value that is not a valid expression prints as itself.
    void setVariable(const QString& name, const QString& expression);
    QString variable(const QString& name) const;
    bool hasVariable(const QString& name) const;

    // Numbers and dates follow this locale; the workstation's by default.
    void setLocale(const QLocale& locale) { locale_ = locale; }
    QLocale locale() const { return locale_; }

    const PrintOptions& printOptions() const { return template_.printOptions; }
    void setPrinterName(const QString& name) { template_.printOptions.printer = name; }
    void setShowPrintDialog(bool on) { template_.printOptions.showDialog = on; }
    bool showPrintDialog() const { return template_.printOptions.showDialog; }
    bool previewModal() const { return template_.printOptions.modal; }
    // Silent: the engine shows no windows of its own; errors reach the caller as exceptions. Every load
    // switches it off again, so one straight print does not decide how the next report prints.
    void setSilent(bool on) { silent_ = on; }
    bool silent() const { return silent_; }

    // Builds the pages. Throws Error, and keeps no pages, when the report passes one of the bounds that no
    // real template reaches (pages, objects placed, the length of a text, memory); the text names it.
    void prepare();
    bool isPrepared() const { return prepared_; }
    const PreparedPages& preparedPages() const { return prepared; }
    // Errors in the template's expressions and objects it does not print, met by the last preparation;
    // they never stop a report.
    QStringList messages() const { return messages_; }
    // Everything the last preparation skipped or could not read, each once, in short texts for the
    // program's log and the preview's status line: the messages, fields that the data sets lack
    // ("fRelNfSaida.OBS_NF: no such field, read as Null"), scripts, handlers and settings not applied
    // ("Memo1: CharSpacing 2 is not applied"), and bounds that cut or stopped the report.
    QStringList diagnostics() const { return diagnostics_; }

    // Prepares when nothing is prepared yet, then writes the pages.
    void print(Output& output);

    const ReportTemplate& reportTemplate() const { return template_; }

private:
    ReportTemplate template_;
    QHash<QString, DataSource*> sources_;
    QLocale locale_;
    QString fileName_;
    QString documentName_;
    QString fileTitle_;
    QString missingFile_;
    PreparedPages prepared;
    QStringList messages_;
    QStringList diagnostics_;
    bool prepared_ = false;
    bool silent_ = false;
};

}  // namespace report
