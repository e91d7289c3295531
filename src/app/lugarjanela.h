#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

namespace app {

// Where the main window stands: its client area while not maximised, and whether it is maximised.
struct LugarJanela {
    QRect geometria;
    bool maximizada = false;

    bool operator==(const LugarJanela&) const = default;
};

// The frame a window manager puts around the client area, as Windows draws it at 100%: the title bar and
// the borders. The real one is only known once the window shows.
inline constexpr QMargins kMolduraJanela{8, 31, 8, 8};

// Where the main window opens on a screen whose area free of task bars is `disponivel`, with the frame
// `moldura` around its client area. As the operator left it last time on this workstation (`lembrado`)
// when that still fits the screen, moved inside it when only its position no longer does; otherwise at
// its designed client size `tamanho`, centred; and maximised when that does not fit either (a 1366 x 768
// screen), with a normal size that fits, so neither title bar nor status bar is ever out of reach.
LugarJanela lugarInicial(const QRect& disponivel, const QSize& tamanho, const QMargins& moldura,
                         const std::optional<LugarJanela>& lembrado);

// The place kept in `arquivo` (an INI file of the workstation's own, never norvo.ini, which the
// workstations share); nothing when it holds none.
std::optional<LugarJanela> lerLugarJanela(const QString& arquivo);
void gravarLugarJanela(const QString& arquivo, const LugarJanela& lugar);

// The workstation's file for it: in the user's configuration folder.
QString arquivoLugarJanela();

}  // namespace app
