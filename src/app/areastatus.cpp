/*
 * Keeps named text areas in a QStatusBar. mostrarNaBarra finds a label by object name among the
 * bar's direct children, creating and placing it on first call, then sets its text; textoNaBarra
 * reads it back. The name is the only link between calls.
 */
#include "app/areastatus.h"

#include <QLabel>
#include <QStatusBar>

namespace app {

QLabel* mostrarNaBarra(QStatusBar* barra, const QString& nome, const QString& texto, LadoStatus lado, int esticar) {
    auto* area = barra->findChild<QLabel*>(nome, Qt::FindDirectChildrenOnly);
    if (!area) {
        area = new QLabel(barra);
        area->setObjectName(nome);
        if (esticar > 0) area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (lado == LadoStatus::Direita) {
            barra->addPermanentWidget(area, esticar);
        } else {
            barra->addWidget(area, esticar);
        }
    }
    // A database's message comes in several lines; the bar has one.
    area->setText(QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    area->setToolTip(texto);
    area->setAccessibleName(area->text());
    return area;
}

QString textoNaBarra(const QStatusBar* barra, const QString& nome) {
    const auto* area = barra->findChild<QLabel*>(nome, Qt::FindDirectChildrenOnly);
    // A hidden area reads as empty, like a missing one.
    return area && area->isVisible() ? area->text() : QString();
}

}  // namespace app
