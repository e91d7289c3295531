/*
 * Flattens a template that inherits from a parent template into one XML document.
 * resolveInheritance returns non-inheriting XML unchanged; otherwise resolve parses the child into
 * an Element tree, loads its parent through the ParentLoader and resolves it in turn, since a
 * parent may inherit too. merge then lays the child's attributes and elements over the parent's
 * tree, and write serialises the result. The chain of file names seen so far is shared down the
 * recursion to catch loops. Only elements and attributes are kept; text and other XML content are
 * dropped.
 */
#include "report/inheritance.h"

#include "report/error.h"

#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

namespace report {
namespace {

// Deeper than any template nests; keeps the recursive merge off the end of the stack.
constexpr int kMaxDepth = 64;
// A longer chain of parents is a loop that names its files differently.
constexpr int kMaxChain = 32;

struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    std::vector<Element> children;

    // An absent attribute reads as an empty string.
    QString attribute(QStringView key) const { return attributes.value(key.toString()).toString(); }
    // Replaces an attribute of the same qualified name in place, keeping its position, or adds it
    // at the end.
    void setAttribute(const QXmlStreamAttribute& a) {
        for (QXmlStreamAttribute& mine : attributes) {
            if (mine.qualifiedName() == a.qualifiedName()) {
                mine = a;
                return;
            }
        }
        attributes.append(a);
    }
};

bool isInherited(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    // Only the first start element decides: the document inherits when its root is named
    // "inherited".
    return r.readNextStartElement() && r.name() == QLatin1String("inherited");
}

Element parseTree(const QByteArray& xml, const QString& source) {
    QXmlStreamReader r(xml);
    Element root;
    // Pointers to the current element and its ancestors. Only the innermost one's children vector
    // grows, and the vectors holding the ancestors do not change while they are open, so these
    // pointers stay valid.
    std::vector<Element*> open;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (int(open.size()) >= kMaxDepth)
                throw Error(QStringLiteral("%1, line %2: elements nested too deeply").arg(source).arg(r.lineNumber()));
            // The first start element fills `root`; later ones become children of the innermost
            // open element.
            Element* e = &root;
            if (!open.empty()) {
                open.back()->children.emplace_back();
                e = &open.back()->children.back();
            }
            e->name = r.name().toString();
            e->attributes = r.attributes();
            open.push_back(e);
        } else if (r.isEndElement()) {
            if (!open.empty()) open.pop_back();
        }
    }
    // Malformed XML throws with the source name and line.
    if (r.hasError())
        throw Error(QStringLiteral("%1, line %2: %3").arg(source).arg(r.lineNumber()).arg(r.errorString()));
    return root;
}

// Depth-first in document order; the first element whose Name equals `name` in any case wins, and
// nothing is found below kMaxDepth.
Element* findNamed(Element& e, const QString& name, int depth = 0) {
    if (depth > kMaxDepth) return nullptr;
    if (e.attribute(u"Name").compare(name, Qt::CaseInsensitive) == 0) return &e;
    for (Element& c : e.children)
        if (Element* found = findNamed(c, name, depth + 1)) return found;
    return nullptr;
}

// The parent's element that a child's element changes: by Name among the siblings, then anywhere (names
// are unique in a template); unnamed elements by their tag, data set items by the data set they name.
Element* match(Element& into, const Element& c, Element& root) {
    const QString name = c.attribute(u"Name");
    if (!name.isEmpty()) {
        for (Element& s : into.children)
            if (s.attribute(u"Name").compare(name, Qt::CaseInsensitive) == 0) return &s;
        // A named element that is not among the siblings is matched wherever the parent's tree has
        // it, so its changes land in the parent's place for it.
        return findNamed(root, name);
    }
    if (c.name == QLatin1String("item")) {
        const QString dataSet =
            c.attribute(u"DataSetName").isEmpty() ? c.attribute(u"DataSet") : c.attribute(u"DataSetName");
        for (Element& s : into.children) {
            const QString other =
                s.attribute(u"DataSetName").isEmpty() ? s.attribute(u"DataSet") : s.attribute(u"DataSetName");
            // An item naming no data set matches nothing and is added as new.
            if (s.name == c.name && !dataSet.isEmpty() && other == dataSet) return &s;
        }
        return nullptr;
    }
    // An unnamed element changes the first unnamed sibling with the same tag.
    for (Element& s : into.children)
        if (s.name == c.name && s.attribute(u"Name").isEmpty()) return &s;
    return nullptr;
}

void merge(Element& into, const Element& child, Element& root, int depth = 0) {
    // Every child attribute overrides the parent's except ParentReport, so the merged result
    // carries no parent reference.
    for (const QXmlStreamAttribute& a : child.attributes)
        if (a.qualifiedName() != QLatin1String("ParentReport")) into.setAttribute(a);
    // Past the depth limit attributes still merge but child elements are ignored.
    if (depth > kMaxDepth) return;
    for (const Element& c : child.children) {
        // Matched elements merge recursively; unmatched ones are appended whole, with their
        // subtree, after the parent's children.
        if (Element* m = match(into, c, root))
            merge(*m, c, root, depth + 1);
        else
            into.children.push_back(c);
    }
}

// Writes each element with its attributes, then its children, recursively.
void write(QXmlStreamWriter& w, const Element& e) {
    w.writeStartElement(e.name);
    w.writeAttributes(e.attributes);
    for (const Element& c : e.children) write(w, c);
    w.writeEndElement();
}

// A parent is looked for in the child's own folder, by its file name alone.
QString parentFileName(const QString& reference) {
    // "..\templates\base.xml" becomes "base.xml".
    QString r = reference.trimmed();
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(r).fileName();
}

Element resolve(const QByteArray& xml, const QString& source, const ParentLoader& parents, QStringList& chain) {
    Element child = parseTree(xml, source);
    if (child.name != QLatin1String("inherited")) return child;
    const QString parentName = parentFileName(child.attribute(u"ParentReport"));
    if (parentName.isEmpty()) throw Error(QStringLiteral("%1: the inherited template names no parent").arg(source));
    // A name already in the chain, in any case, or a chain longer than kMaxChain counts as a loop;
    // the message lists the chain ending with the repeated name.
    if (chain.contains(parentName, Qt::CaseInsensitive) || chain.size() > kMaxChain)
        throw Error(QStringLiteral("%1: inherited templates form a loop (%2)")
                        .arg(source, (chain + QStringList{parentName}).join(QStringLiteral(" → "))));
    // Without a loader every parent is reported as not found.
    const std::optional<QByteArray> bytes = parents ? parents(parentName) : std::nullopt;
    if (!bytes) throw Error(QStringLiteral("%1: parent template %2 not found").arg(source, parentName));
    // Added before recursing so the parent's own parent is checked against it; the chain only
    // grows, as it follows a single line of parents.
    chain << parentName;
    Element parent = resolve(*bytes, parentName, parents, chain);
    // The merged root keeps the parent's element name with the child's attributes over its own, so
    // the result is no longer an "inherited" document.
    merge(parent, child, parent);
    return parent;
}

}  // namespace

QByteArray resolveInheritance(const QByteArray& xml, const QString& sourceName, const ParentLoader& parents) {
    if (!isInherited(xml)) return xml;
    // The chain starts with this file's own name, so a parent that names it back is a loop.
    QStringList chain{parentFileName(sourceName)};
    const Element merged = resolve(xml, sourceName, parents, chain);
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The merged tree is written as a new document; the input's formatting is not kept.
    w.writeStartDocument();
    write(w, merged);
    w.writeEndDocument();
    return out;
}

}  // namespace report
