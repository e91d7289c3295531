#pragma once

#include <exception>
#include <utility>

namespace app {

class Prompts;

// Shows a failure the way the toolkit's default error handling did: a message box with an OK button,
// an error icon and an empty title, holding the error's own text; a database failure reads in
// Portuguese, with what the command did or did not record when it says so (mensagens::FalhaBanco),
// and the client's own text below.
void showError(Prompts& prompts, const std::exception& error);
void showUnknownError(Prompts& prompts);

// Runs a handler so that no exception crosses the event loop: a failure ends the handler and is shown,
// and the window stays usable.
template <typename F>
void guard(Prompts& prompts, F&& body) {
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        showError(prompts, e);
    } catch (...) {
        showUnknownError(prompts);
    }
}

}  // namespace app
