#pragma once

class QDateEdit;

namespace app {

// A date picker that takes typing after a click: the click selects the part of the date under the
// pointer (day, month or year), so the digits typed next replace it and run on into the parts after it,
// as they do after Tab. Left alone, a picker with a calendar button only puts the cursor between two
// digits of the part, where a typed digit finds no room.
void selecionarParteAoClicar(QDateEdit& seletor);

}  // namespace app
