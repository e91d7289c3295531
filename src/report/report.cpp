/*
 * Holds a template, its registered data sources and its last prepared pages. Loading clears all
 * but the sources and locale. prepare runs a LayoutEngine and keeps its pages, messages and
 * diagnostics, and print prepares only when needed. Name lookups ignore case.
 */
#include "report/report.h"

#include "report/layoutengine.h"
#include "report/reader.h"

#include <QFileInfo>

namespace report {
namespace {

// The visiting order is each page, its own objects, then each band followed by that band's
// objects. findObject returns the first match in this order.
template <typename F>
void forEachObject(const ReportTemplate& t, F&& f) {
    for (const auto& page : t.pages) {
        f(page.get());
        for (const auto& o : page->objects) f(o.get());
        for (const auto& band : page->bands) {
            f(band.get());
            for (const auto& o : band->objects) f(o.get());
        }
    }
}

}  // namespace

Report::Report() : locale_(QLocale::system()) {}

void Report::clear() {
    template_.clear();
    prepared.clear();
    messages_.clear();
    diagnostics_.clear();
    prepared_ = false;
    silent_ = false;
    fileName_.clear();
    documentName_.clear();
    fileTitle_.clear();
    missingFile_.clear();
}

QString Report::documentName() const {
    return documentName_.isEmpty() ? QFileInfo(fileName_).completeBaseName() : documentName_;
}

void Report::loadFromFile(const QString& path) {
    // clear runs first, so a missing file or a thrown read error leaves the report empty. It also
    // switches silent off and forgets the document name and file title.
    clear();
    if (!QFileInfo::exists(path)) {
        missingFile_ = path;
        return;
    }
    template_ = TemplateReader::readFile(path);
    // This is set only after readFile returns, so a read that throws leaves fileName empty.
    fileName_ = path;
}

void Report::loadFromData(const QByteArray& xml, const QString& sourceName) {
    clear();
    template_ = TemplateReader::readData(xml, sourceName);
    fileName_ = sourceName;
}

void Report::registerDataSource(const QString& name, DataSource* source) {
    sources_.insert(name, source);
}

void Report::unregisterDataSource(const QString& name) {
    sources_.remove(name);
}

Page* Report::findPage(const QString& name) const {
    for (const auto& p : template_.pages)
        if (p->name.compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

Object* Report::findObject(const QString& name) const {
    Object* found = nullptr;
    forEachObject(template_, [&](Object* o) {
        // The `!found` guard keeps the first match; later objects with the same name are ignored.
        if (!found && o->name.compare(name, Qt::CaseInsensitive) == 0) found = o;
    });
    return found;
}

TextObject* Report::findTextObject(const QString& name) const {
    Object* o = findObject(name);
    if (!o) return nullptr;
    if (o->kind() != ObjectKind::Text) throw Error(QStringLiteral("Invalid class typecast"));
    return static_cast<TextObject*>(o);
}

std::vector<Page*> Report::pages() const {
    std::vector<Page*> out;
    for (const auto& p : template_.pages) out.push_back(p.get());
    return out;
}

void Report::setFontSizeOfAllTextObjects(double points) {
    // Zero or negative sizes leave every font unchanged.
    if (points <= 0) return;
    forEachObject(template_, [points](Object* o) {
        if (o->kind() == ObjectKind::Text) static_cast<TextObject*>(o)->font.setPointSizeF(points);
    });
}

void Report::setVariable(const QString& name, const QString& expression) {
    for (auto& v : template_.variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = expression;
            return;
        }
    }
    // A name matching no variable, ignoring case, is appended as a new variable.
    template_.variables.push_back({name, expression});
}

QString Report::variable(const QString& name) const {
    for (const auto& v : template_.variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.value;
    return QString();
}

bool Report::hasVariable(const QString& name) const {
    for (const auto& v : template_.variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void Report::prepare() {
    // Cleared first, so a throwing run leaves isPrepared false and no stale pages.
    prepared.clear();
    prepared_ = false;
    LayoutEngine engine(template_, sources_, locale_);
    // Each data set the template uses gets aboutToRead before the run; names with no registered
    // source are skipped.
    for (const QString& name : engine.usedDataSets())
        if (DataSource* s = sources_.value(name)) s->aboutToRead();
    try {
        prepared = engine.run();
    } catch (const Error& e) {
        // A bound that no real template reaches: nothing half-prepared is kept to be printed.
        prepared.clear();
        const QString text = QStringLiteral("%1: %2").arg(QFileInfo(fileName_).fileName(), e.text());
        messages_ = engine.messages();
        // The error text, prefixed with the file's name (e.g. "order.fr3: ..."), is appended to
        // the engine's diagnostics and then rethrown.
        diagnostics_ = engine.diagnostics() << text;
        throw Error(text);
    }
    messages_ = engine.messages();
    diagnostics_ = engine.diagnostics();
    prepared_ = true;
}

void Report::print(Output& output) {
    // Prepared pages are reused by later prints until prepare runs again or a load clears them.
    if (!prepared_) prepare();
    output.write(prepared);
}

}  // namespace report
