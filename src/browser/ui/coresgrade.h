#pragma once

#include <QColor>

class QPalette;
class QStyleOptionViewItem;

namespace browser {

// The colours of one cell of the document grid and the index grids.
struct CoresCelula {
    QColor fundo;
    QColor texto;
};

// The grids' colour rule, each step overriding the one before: odd rows white with black text, even
// rows the platform's button face with the grid's own text colour; a selected cell white with red
// text; a row of a marked document yellow with black text, its selected cell included.
// `numeroLinha` is the row's 1-based number in the grid's own data set.
CoresCelula coresCelula(int numeroLinha, bool selecionada, bool marcada, const QPalette& paleta);

// Gives a cell that the standard cell painting is about to draw the rule's colours. A grid without
// marks (the index grids) passes `marcada` false. The option's selected, focused and hovered states
// are spent here: left in, a style would cover the rule with its own highlight.
void aplicarCoresGrade(QStyleOptionViewItem& opcao, int numeroLinha, bool marcada = false);

}  // namespace browser
