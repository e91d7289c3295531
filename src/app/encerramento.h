#pragma once

#include <functional>

namespace app {

// The desktop logging out or the machine shutting down sends SIGTERM (a terminal, SIGINT): the program
// must then end at once, without asking "Deseja Sair?", and leave the database cleanly.
//
// Call first thing in main, before any thread exists: every thread the program starts (Qt's, the
// database client's) then leaves the two signals to one waiting thread, so no library's own handler
// can take them.
void reservarSinaisDeEncerramento();

// From then on a signal runs `fechar` on the user-interface thread (even inside a modal dialog) and
// ends the process. Should that thread be held up (a long query, the window still starting), the
// process ends anyway a little under a second after the signal.
void encerrarAoReceberSinal(std::function<void()> fechar);

}  // namespace app
