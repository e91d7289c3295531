/*
 * Loads Qt's own "qtbase" translation for the current locale from Qt's translations folder, and
 * installs it on the application, which parents the translator.
 */
#include "app/traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QTranslator* carregarTraducoes(QCoreApplication& application) {
    auto* qtbase = new QTranslator(&application);
    if (!qtbase->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A failed load leaves nothing installed, so the translator is freed here rather than left
        // to its parent.
        delete qtbase;
        return nullptr;
    }
    QCoreApplication::installTranslator(qtbase);
    return qtbase;
}

}  // namespace app
