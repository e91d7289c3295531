#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace report {

// The bytes of a parent template named by an inherited one ("Base.fr3", a file name without folders),
// or nullopt when there is no such template.
using ParentLoader = std::function<std::optional<QByteArray>(const QString& fileName)>;

// A template whose root is <inherited ParentReport="Base.fr3">: its parent (itself possibly inherited)
// with the child's changes applied, as the XML of one template. An element of the child whose Name
// matches one of the parent's changes only the attributes the child writes and gains the child's new
// sub-elements; an element with a new name is added where the child places it. Any other template
// comes back as it is. A missing parent or a loop raises report::Error naming the file.
QByteArray resolveInheritance(const QByteArray& xml, const QString& sourceName, const ParentLoader& parents);

}  // namespace report
