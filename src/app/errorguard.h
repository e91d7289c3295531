#pragma once

#include <exception>
#include <utility>

namespace app {

class Prompts;

// Shows a failure the way the toolkit's default error handling did: a message box with the error's
// own text, an OK button, an error icon and an empty title.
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
