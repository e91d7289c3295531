/*
 * Decides where the main window opens and keeps that place in a per-workstation INI file.
 * lugarInicial reasons in whole-frame rectangles: a client rectangle gets the frame margins added,
 * is tested and clamped against the screen's free area, and loses the margins again on the way
 * out. lerLugarJanela and gravarLugarJanela read and write the two JanelaPrincipal keys in the
 * file arquivoLugarJanela names.
 */
#include "app/lugarjanela.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace app {

namespace {

const QString kGeometria = QStringLiteral("JanelaPrincipal/Geometria");
const QString kMaximizada = QStringLiteral("JanelaPrincipal/Maximizada");

bool cabe(const QSize& quadro, const QRect& disponivel) {
    return quadro.width() <= disponivel.width() && quadro.height() <= disponivel.height();
}

}  // namespace

LugarJanela lugarInicial(const QRect& disponivel, const QSize& tamanho, const QMargins& moldura,
                         const std::optional<LugarJanela>& lembrado) {
    // The client area of a window whose frame exactly fills the free area; it is the normal size
    // given whenever the window opens maximised.
    const QRect cheia = disponivel.marginsRemoved(moldura);
    if (lembrado && lembrado->geometria.isValid()) {
        QRect quadro = lembrado->geometria.marginsAdded(moldura);
        if (cabe(quadro.size(), disponivel)) {
            // Another screen, or the same one smaller: the whole frame comes back inside it.
            quadro.moveLeft(qBound(disponivel.left(), quadro.left(), disponivel.right() - quadro.width() + 1));
            quadro.moveTop(qBound(disponivel.top(), quadro.top(), disponivel.bottom() - quadro.height() + 1));
            return {quadro.marginsRemoved(moldura), lembrado->maximizada};
        }
        // A remembered frame larger than this screen is dropped entirely, not shrunk: the window
        // opens maximised over the full free area.
        return {cheia, true};
    }
    // The designed size plus the frame: a 1280 x 760 client with kMolduraJanela becomes a 1296 x
    // 799 frame, which does not fit a free area less than 799 high.
    QRect quadro(QPoint(), tamanho.grownBy(moldura));
    if (!cabe(quadro.size(), disponivel)) return {cheia, true};
    quadro.moveCenter(disponivel.center());
    return {quadro.marginsRemoved(moldura), false};
}

std::optional<LugarJanela> lerLugarJanela(const QString& arquivo) {
    if (arquivo.isEmpty()) return std::nullopt;
    const QSettings s(arquivo, QSettings::IniFormat);
    const QRect geometria = s.value(kGeometria).toRect();
    // A missing or unreadable key converts to a null QRect, so a file without a saved place
    // behaves as a first start.
    if (!geometria.isValid()) return std::nullopt;
    return LugarJanela{geometria, s.value(kMaximizada, false).toBool()};
}

void gravarLugarJanela(const QString& arquivo, const LugarJanela& lugar) {
    if (arquivo.isEmpty()) return;
    QSettings s(arquivo, QSettings::IniFormat);
    s.setValue(kGeometria, lugar.geometria);
    s.setValue(kMaximizada, lugar.maximizada);
}

QString arquivoLugarJanela() {
    // AppConfigLocation is built from the application (and organisation) name set on the
    // QCoreApplication, so this path only means something once those are set.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("janela.ini"));
}

}  // namespace app
