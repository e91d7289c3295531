/*
 * Picks a grid cell's colours by the row's parity, selection and mark, then writes them into the
 * style option; aplicarCoresGrade reads the selected flag before clearing it, since coresCelula
 * needs it.
 */
#include "browser/ui/coresgrade.h"

#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace browser {

CoresCelula coresCelula(int numeroLinha, bool selecionada, bool marcada, const QPalette& paleta) {
    CoresCelula cores;
    // Row 3 gives 3 % 2 = 1, white; row 4 gives 0, button face.
    if (numeroLinha % 2 != 0) {
        cores = {Qt::white, Qt::black};
    } else {
        cores = {paleta.color(QPalette::Active, QPalette::Button), paleta.color(QPalette::Active, QPalette::Text)};
    }
    if (selecionada) cores = {Qt::white, QColor(255, 0, 0)};
    if (marcada) cores = {QColor(255, 255, 0), Qt::black};
    return cores;
}

void aplicarCoresGrade(QStyleOptionViewItem& opcao, int numeroLinha, bool marcada) {
    const bool selecionada = opcao.state.testFlag(QStyle::State_Selected);
    const CoresCelula cores = coresCelula(numeroLinha, selecionada, marcada, opcao.palette);
    // The selection was already read above; clearing it first would lose the red text.
    opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opcao.backgroundBrush = cores.fundo;
    // Every colour group: an inactive window must not fall back to the style's own text colour.
    opcao.palette.setColor(QPalette::Text, cores.texto);
    // Highlight colours match the rule's, so any leftover highlighting shows the same colours.
    opcao.palette.setColor(QPalette::HighlightedText, cores.texto);
    opcao.palette.setColor(QPalette::Highlight, cores.fundo);
}

}  // namespace browser
