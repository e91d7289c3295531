#pragma once

#include <QSet>
#include <QStringList>

namespace report {

// What a preparation has to say, each thing once: errors in the template's expressions and the objects
// it does not print (`errors`), and with them whatever else it skipped or could not read (`all`).
struct Notes {
    QStringList errors;
    QStringList all;

    void error(const QString& text) {
        if (add(text)) errors << text;
    }
    void notice(const QString& text) { add(text); }

private:
    QSet<QString> seen;

    bool add(const QString& text) {
        if (seen.contains(text)) return false;
        seen.insert(text);
        all << text;
        return true;
    }
};

}  // namespace report
